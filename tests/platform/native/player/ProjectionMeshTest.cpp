/*
 * Wraps small meshes in MP4 and Matroska bytes and checks what the reader makes of them: the
 * stereo layout, the triangles, or no result for damaged input. Each vertex carries its own index
 * as y, so a triangle can be read back as three digits whatever else the reader does to the
 * vertices.
 */
#include "platform/native/player/mesh/ProjectionMesh.h"

#include <gmock/gmock.h>

#include "support/Files.h"
#include "support/MeshBytes.h"

namespace platform::spherical {
namespace {

using test::BigEndian;

/// Vertex i has y = i.
const std::vector<std::array<float, 5>> Vertices{
    {1, 0, -1, 0.25F, 0.5F}, {0, 1, -1, 0, 0}, {1, 2, -1, 0, 0}, {0, 3, -1, 0, 0}, {1, 4, -1, 0, 0}};
const std::string Triangle = test::MeshBox(Vertices, {{0, {0, 1, 2}}});

std::optional<MeshInfo> Read(const std::string& file) {
    return ReadProjectionMesh({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
}

/// The triangles with an area, when every three neighbours are one.
std::string Triangles(const MeshData& mesh) {
    std::string text;
    // The points form one strip in which separate triangles are joined by repeated vertices. A
    // window of three with a repeat, such as 0 2 2, has no area and is left out.
    for (std::size_t i = 2; i < mesh.ptList.size(); ++i) {
        const float a = mesh.ptList[i - 2].y, b = mesh.ptList[i - 1].y, c = mesh.ptList[i].y;
        if (a != b && b != c && a != c) text += fmt::format("{}{}{} ", a, b, c);
    }
    return text;
}

class ProjectionMesh : public testing::Test {
protected:
    std::string Mp4(const std::string& projection) const { return test::WithProjection(plain, projection, 1); }

    test::TempFolder folder;
    // Made anew for each test. The folder has to be declared above it, because this initializer
    // writes into it.
    std::string plain = test::ReadFile(test::Ffmpeg("-f lavfi -i color=s=16x16:d=0.1", folder / "plain.mp4"));
};

TEST_F(ProjectionMesh, EveryKindOfListBecomesTrianglesOfOneWinding) {
    // The number before the indices is the kind of list: 0 takes them three by three, 1 is a strip
    // and 2 a fan.
    const std::string left = test::MeshBox(Vertices, {{0, {4, 0, 2, 1, 3, 0}}, {1, {0, 1, 2, 3, 4}}});
    const std::string right = test::MeshBox(Vertices, {{2, {0, 1, 2, 3, 4}}});
    for (const bool deflates : {false, true}) {
        const auto file = folder / (deflates ? "packed.mp4" : "raw.mp4");
        test::WriteFile(file, Mp4(test::MeshProjection(left + right, deflates)));
        const auto mesh = GetGoogleVRMeshInfo(file);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->strereo3d_type, MeshInfo::TopBottom);
        ASSERT_EQ(mesh->vList.size(), 2);
        // The first two triangles are the separate ones, the rest the strip. A bare strip 0 1 2 3
        // 4 would read 012 123 234; its second triangle must come out as 213 to wind like its
        // neighbours.
        EXPECT_EQ(Triangles(mesh->vList[0]), "402 130 012 213 234 ");
        EXPECT_EQ(Triangles(mesh->vList[1]), "012 023 034 ");
        // Vertex 0 went in with x = 1 and u = 0.25. The reader mirrors it: x becomes -1 and u
        // becomes 1 - 0.25 = 0.75.
        EXPECT_EQ(mesh->vList[1].ptList[0], (MeshVertex{-1, 0, -1, 0.75F, 0.5F}));
    }
}

TEST_F(ProjectionMesh, MatroskaHoldsTheSameBytes) {
    const auto element = [](const std::string& id, const std::string& contents) {
        // The size always takes four bytes, the top one marking that length: three bytes of
        // contents are written as 10 00 00 03.
        return id + BigEndian(0x10000000 | contents.size(), 4) + contents;
    };
    const std::string projection = element("\x76\x71", "\x03") + element("\x76\x72", test::MeshProjection(Triangle));
    const std::string video = element("\xE0", element("\x53\xB8", "\x01") + element("\x76\x70", projection));
    // A track without a picture comes first, so the reader has to go on to the second one.
    const std::string tracks =
        element("\x16\x54\xAE\x6B", element("\xAE", element("\xE1", "")) + element("\xAE", video));
    // A size whose value bits are all ones means unknown, so the reader cannot use it to find
    // where the segment ends.
    const std::string segmentOfUnknownSize = "\x18\x53\x80\x67\x01" + std::string(7, '\xFF');

    const auto mesh = Read(element("\x1A\x45\xDF\xA3", "") + segmentOfUnknownSize + element("\xEC", "void") + tracks);
    ASSERT_TRUE(mesh);
    // A stereo value of 1 means left and right here, while the same 1 in the MP4 test gives top
    // and bottom.
    EXPECT_EQ(mesh->strereo3d_type, MeshInfo::LeftRight);
    EXPECT_EQ(Triangles(mesh->vList.at(0)), "012 ");
}

TEST_F(ProjectionMesh, TruncatedAndHostileBoxesGiveNone) {
    std::string altered = test::MeshProjection(Triangle);
    // One changed bit is enough for the checksum and the contents to disagree.
    altered[30] ^= 1;
    const std::map<std::string, std::string> projections{
        {"a wrong checksum", altered},
        {"no mesh", test::MeshProjection("")},
        {"no list", test::MeshProjection(test::MeshBox(Vertices, {}))},
        {"an index out of range", test::MeshProjection(test::MeshBox(Vertices, {{0, {0, 3, 5}}}))},
        {"not a number", test::MeshProjection(test::MeshBox({{NAN, 0, 0, 0, 0}}, {{0, {0, 0, 0}}}))},
        {"a huge count", test::MeshProjection(test::Box("mesh", BigEndian(0xFFFFFFFF, 4)))},
        {"a bomb", test::MeshProjection(Triangle + test::Box("free", std::string(20 << 20, '\0')), true)},
    };
    for (const auto& [fault, projection] : projections) EXPECT_FALSE(Read(Mp4(projection))) << fault;
    // Cuts the contents at every length short of the whole. Each piece gets a new header of the
    // right size, so the box is sound and only the mesh inside it breaks off.
    for (std::size_t size = 0; size + 8 < Triangle.size(); ++size) {
        EXPECT_FALSE(Read(Mp4(test::MeshProjection(test::Box("mesh", Triangle.substr(8, size)))))) << size;
    }
    EXPECT_FALSE(Read(plain));
    EXPECT_FALSE(GetGoogleVRMeshInfo(folder / "gone.mp4"));
}

}  // namespace
}  // namespace platform::spherical
