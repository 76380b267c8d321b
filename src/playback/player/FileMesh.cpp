/*
 * Replaces the stock domes with the meshes that a media file brings along for its own projection.
 * `GetGoogleVRData` has a pool thread read and convert them while a coroutine waits, then queues
 * the change to the scene on the UI thread. If the file has no usable mesh, or another one is
 * current by then, the domes stay as they are.
 */
#include "playback/player/FileMesh.h"

#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/jobs/CoroutineManager.h"
#include "platform/core/ThreadPool.h"
#include "platform/render/MeshRenderer.h"
#include "playback/player/VideoPlayerCtrl.h"

namespace RidizuZO {
namespace {

/// Both eyes' meshes, ready for the domes.
struct OwnMeshes {
    std::uint32_t stereoType = spherical::MeshInfo::Mono;
    std::shared_ptr<Mesh> left;
    std::shared_ptr<Mesh> right;
};

// A fan of four points gives 0, 1, 2 and 0, 2, 3. Fewer than three points, or a type beyond `Fan`,
// give no indices, and `HasExtent` then turns the mesh down. `i + 2 < count` is used because
// `count - 2` would wrap round for small counts.
std::vector<std::uint32_t> Triangulate(std::uint32_t indexType, std::uint32_t count) {
    std::vector<std::uint32_t> indices;
    for (std::uint32_t i = 0; i + 2 < count && indexType <= spherical::MeshData::Fan; ++i) {
        const bool isTurned = indexType == spherical::MeshData::Strip && i > 0 && i % 2 == 0;
        const std::uint32_t first = indexType == spherical::MeshData::Fan ? 0 : i;
        indices.insert(indices.end(), {first, isTurned ? i + 2 : i + 1, isTurned ? i + 1 : i + 2});
    }
    return indices;
}

// The cross products are added at full length, which is twice the triangle's area, so larger
// triangles weigh more in a shared vertex. Normals are cleared first, as `CreateGoogleMesh` may
// call this twice.
void RecalculateNormals(MeshData& mesh) {
    for (Vertex& vertex : mesh.vertices) vertex.normal = {};
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const auto corner = [&](int n) -> Vertex& { return mesh.vertices[mesh.indices[i + n]]; };
        const Vector3 normal =
            glm::cross(corner(1).position - corner(0).position, corner(2).position - corner(0).position);
        for (int n = 0; n < 3; ++n) corner(n).normal += normal;
    }
    for (Vertex& vertex : mesh.vertices) vertex.normal = Normalized(vertex.normal);
}

// `PutOnDome` divides by the size of the bounds, so a mesh that is flat along one axis cannot be
// used.
bool HasExtent(const Mesh& mesh) {
    constexpr float Least = 1e-6F;
    return !mesh.Data().indices.empty() && glm::all(glm::greaterThan(mesh.GetBounds().Size(), Vector3(Least)));
}

// Copies the points, as the player's lists are released when `ReadOwnMeshes` returns.
spherical::MeshData SetMeshData(const ZorvixMeshData& list) {
    spherical::MeshData data{.indexType = list.indexType};
    for (const auto& [x, y, z, u, v] : std::span(list.ptList, list.pointCount)) data.ptList.push_back({x, y, z, u, v});
    return data;
}

/// Absent when the stock dome has to stay. Blocks.
std::optional<OwnMeshes> ReadOwnMeshes(const std::string& url) {
    // Gives the player's lists back on every way out, the early returns included.
    struct Lent {
        ZorvixMeshInfo info{};
        ~Lent() { ZorvixPlayerReleaseGoogleVRMeshInfo(&info); }
    } lent;
    if (ZorvixPlayerGetGoogleVRMeshInfo(url.c_str(), &lent.info) != 0) return std::nullopt;
    if (lent.info.vlist_count == 0) {
        LogHelper::Error("SetMeshData data.vlist_count == 0");
        return std::nullopt;
    }
    const std::span lists(lent.info.vList, lent.info.vlist_count);
    // With a single list, front and back are the same, and both eyes get the same shape.
    const OwnMeshes meshes{lent.info.strereo3d_type, Mesh::Create(CreateGoogleMesh(SetMeshData(lists.front()))),
                           Mesh::Create(CreateGoogleMesh(SetMeshData(lists.back())))};
    return HasExtent(*meshes.left) && HasExtent(*meshes.right) ? std::optional(meshes) : std::nullopt;
}

// Takes the address by value, since the coroutine outlives the call that started it.
Job<std::optional<OwnMeshes>> ReadOwnMeshesJob(std::string url) {
    auto reading = ThreadPool::Shared().Run([url] { return ReadOwnMeshes(url); });
    co_await CM::WaitUntil([&] { return IsReady(reading); });
    co_return reading.get();
}

void PutOnDome(SceneObject& dome, const OwnMeshes& meshes, bool isLeft, Vector3 normalBoundSize) {
    auto& renderer = dome.Require<MeshRenderer>();
    renderer.mesh = isLeft ? meshes.left : meshes.right;
    // Fits the mesh to the given size axis by axis, with half the depth: bounds of 1, 1, 1 and a
    // wanted size of 2, 2, 2 give a scale of 2, 2, 1.
    dome.SetLocalScale(normalBoundSize / renderer.mesh->GetBounds().Size() * Vector3(1, 1, 0.5F));
    dome.SetLocalEulerAngles({0, 90, 0});

    // Any other stereo type leaves both eyes the whole picture. For the right eye of a left-right
    // one, u from 0 to 1 becomes 0.5 to 1.
    Rect part{0, 0, 1, 1};
    if (meshes.stereoType == spherical::MeshInfo::LeftRight) part = {isLeft ? 0 : 0.5F, 0, 0.5F, 1};
    if (meshes.stereoType == spherical::MeshInfo::TopBottom) part = {0, isLeft ? 0.5F : 0, 1, 0.5F};
    renderer.material->SetTextureScale("_MainTex", part.Size());
    renderer.material->SetTextureOffset("_MainTex", part.Min());
}

}  // namespace

MeshData CreateGoogleMesh(const spherical::MeshData& list) {
    LogHelper::Debug("VideoPlayerCtrl CreateGoogleMesh");
    MeshData mesh{.indices = Triangulate(list.indexType, list.ptList.size())};
    for (const auto& [x, y, z, u, v] : list.ptList) mesh.vertices.push_back({.position = {x, y, z}, .uv = {1 - u, v}});
    RecalculateNormals(mesh);

    // Compares where the mesh lies from the origin with where it faces. Points around (0, 0, 2)
    // with normals that sum to (0, 0, -4) give -8, so each triangle is turned over and the mesh
    // faces away from the origin.
    Vertex sum;
    for (const Vertex& vertex : mesh.vertices) {
        sum.position += vertex.position;
        sum.normal += vertex.normal;
    }
    if (glm::dot(sum.position, sum.normal) < 0) {
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
        RecalculateNormals(mesh);
    }
    LogHelper::Debug("VideoPlayerCtrl CreateGoogleMesh complete");
    return mesh;
}

void VideoPlayerCtrl::GetGoogleVRData(const std::string& url, Ref<SceneObject> leftDome, Ref<SceneObject> rightDome,
                                      Vector3 normalBoundSize) {
    // Captures copies, because it runs after this method has returned.
    const auto deliver = [=](std::optional<OwnMeshes> meshes) {
        if (!meshes) return;
        UIThread::Singleton()->Enqueue([=] {
            // The user may have opened something else during the reading; its domes must not get
            // this file's meshes.
            if (!Singleton()->IsCurrent(url)) return;
            PutOnDome(*leftDome, *meshes, true, normalBoundSize);
            PutOnDome(*rightDome, *meshes, false, normalBoundSize);
        });
    };
    CoroutineManager::StartCoroutine(ReadOwnMeshesJob(url),
                                     {.onSucceed = deliver, .priority = CoroutinePriority::GetVideoMeta});
}

}  // namespace RidizuZO
