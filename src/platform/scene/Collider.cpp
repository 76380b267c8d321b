/*
 * Answers ray queries against the colliders that are enabled at the moment. `OnEnable` and
 * `OnDisable` keep a shared list of them, and the free `Raycast` walks it for the nearest hit. A
 * collider moves the ray into its object's space, lets the shape's `Intersect` find a distance and
 * a normal there, and turns the normal back to world space.
 */
#include "platform/scene/Collider.h"

#include <cmath>

namespace platform {
namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

std::vector<Collider*> enabledColliders;

/// Of the two places where a ray crosses a convex shape, the first that lies ahead.
std::optional<float> FirstAhead(float enter, float leave) {
    // Crossings at 4 and 6 give 4. At -1 and 2 the ray starts inside, which gives 2. At -6 and -4
    // the shape lies behind.
    if (enter > leave || leave < 0) return std::nullopt;
    return enter >= 0 ? enter : leave;
}

}  // namespace

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, LayerMask layers) {
    std::optional<RaycastHit> nearest;
    for (Collider* collider : enabledColliders) {
        if (!layers.Contains(collider->Object().GetLayer())) continue;
        const auto hit = collider->Raycast(ray);
        // A hit at exactly `maxDistance` counts, and of two equal distances the collider enabled
        // later wins.
        if (hit && hit->distance <= (nearest ? nearest->distance : maxDistance)) nearest = hit;
    }
    return nearest;
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray) {
    const Matrix4 localFromWorld = Object().LocalFromWorld();
    // The direction must not be normalized here: in an object scaled by 2 it becomes 0.5 long, so
    // a surface 3 local units away is still found at world distance 6.
    const auto hit = Intersect({localFromWorld * Vector4(ray.origin, 1), localFromWorld * Vector4(ray.direction, 0)});
    if (!hit || !std::isfinite(hit->distance)) return std::nullopt;

    // The transpose of the inverse matrix keeps normals perpendicular to their surface under
    // uneven scale.
    const Vector3 normal = Normalized(glm::transpose(glm::mat3(localFromWorld)) * hit->normal);
    return RaycastHit{this, hit->distance, ray.At(hit->distance),
                      glm::dot(normal, ray.direction) > 0 ? -normal : normal};
}

void Collider::OnEnable() {
    enabledColliders.push_back(this);
}

void Collider::OnDisable() {
    std::erase(enabledColliders, this);
}

std::optional<Collider::LocalHit> BoxCollider::Intersect(const Ray& local) const {
    LocalHit enter{-Infinity}, leave{Infinity};
    for (int axis = 0; axis < 3; ++axis) {
        const float offset = center[axis] - local.origin[axis];
        const float half = size[axis] / 2;
        // A ray parallel to this pair of faces would divide by zero. It misses if it runs outside
        // them; otherwise they set no limit.
        if (local.direction[axis] == 0) {
            if (std::abs(offset) > half) return std::nullopt;
            continue;
        }
        const auto [near, far] =
            std::minmax({(offset - half) / local.direction[axis], (offset + half) / local.direction[axis]});
        Vector3 normal;
        normal[axis] = 1;
        // The ray is in the box only while it is between all three pairs of faces, so the latest
        // entry and the earliest exit count.
        if (near > enter.distance) enter = {near, normal};
        if (far < leave.distance) leave = {far, normal};
    }
    const auto distance = FirstAhead(enter.distance, leave.distance);
    if (!distance) return std::nullopt;
    return *distance == enter.distance ? enter : leave;
}

std::optional<Collider::LocalHit> SphereCollider::Intersect(const Ray& local) const {
    const float speedSquared = glm::dot(local.direction, local.direction);
    const float middle = -glm::dot(local.origin, local.direction) / speedSquared;
    const Vector3 closest = local.At(middle);
    const float depthSquared = radius * radius - glm::dot(closest, closest);
    if (depthSquared < 0) return std::nullopt;

    const float half = std::sqrt(depthSquared / speedSquared);
    const auto distance = FirstAhead(middle - half, middle + half);
    if (!distance) return std::nullopt;
    // The sphere is centred on the local origin, so the hit point serves as its normal;
    // `Collider::Raycast` normalizes it.
    return LocalHit{*distance, local.At(*distance)};
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> triangles) {
    _vertices = std::move(vertices);
    _triangles = std::move(triangles);
}

std::optional<Collider::LocalHit> MeshCollider::Intersect(const Ray& local) const {
    constexpr float Overlap = 1e-5f;  // So that no ray slips between two triangles.
    std::optional<LocalHit> nearest;
    for (size_t i = 0; i + 2 < _triangles.size(); i += 3) {
        const Vector3 corner = _vertices[_triangles[i]];
        const Vector3 a = _vertices[_triangles[i + 1]] - corner;
        const Vector3 b = _vertices[_triangles[i + 2]] - corner;
        const Vector3 normal = glm::cross(a, b);
        const float facing = -glm::dot(local.direction, normal);
        // Zero for a ray parallel to the triangle, and also for a triangle without area.
        if (facing == 0) continue;

        const Vector3 offset = local.origin - corner;
        const Vector3 swept = glm::cross(offset, local.direction);
        // `u` and `v` are the hit's position along the edges `a` and `b`. Dividing by the signed
        // `facing` lets both sides of a triangle be hit.
        const float u = glm::dot(b, swept) / facing;
        const float v = -glm::dot(a, swept) / facing;
        const float distance = glm::dot(offset, normal) / facing;
        const bool inside = u >= -Overlap && v >= -Overlap && u + v <= 1 + Overlap;
        if (inside && distance >= 0 && (!nearest || distance < nearest->distance))
            nearest = {distance, glm::normalize(normal)};
    }
    return nearest;
}

}  // namespace platform
