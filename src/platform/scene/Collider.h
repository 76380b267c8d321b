#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/scene/SceneObject.h"

namespace platform {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0;
    Vector3 point;
    Vector3 normal;  ///< On the side that the ray came from.
};

/// The nearest surface of an active, enabled collider along a ray of unit direction.
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                  LayerMask layers = ~LayerMask{Layer::IgnoreRaycast});

/// A shape in its object's space that rays can hit, from the outside and from the inside.
class Collider : public Component {
public:
    /// This collider alone, enabled or not.
    std::optional<RaycastHit> Raycast(const Ray& ray);

protected:
    struct LocalHit {
        float distance;
        Vector3 normal;
    };

    /// The ray's direction is scaled with the space, so that distances along it stay world distances.
    virtual std::optional<LocalHit> Intersect(const Ray& local) const = 0;

private:
    void OnEnable() final;
    void OnDisable() final;
};

class BoxCollider final : public Collider {
public:
    explicit BoxCollider(Vector3 size = Vector3(1), Vector3 center = {}) : size(size), center(center) {}

    Vector3 size;
    Vector3 center;

private:
    std::optional<LocalHit> Intersect(const Ray& local) const override;
};

class SphereCollider final : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f) : radius(radius) {}

    float radius;

private:
    std::optional<LocalHit> Intersect(const Ray& local) const override;
};

/// Tests every triangle, so keep it coarse.
class MeshCollider final : public Collider {
public:
    void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> triangles);

private:
    std::optional<LocalHit> Intersect(const Ray& local) const override;

    std::vector<Vector3> _vertices;
    std::vector<uint32_t> _triangles;
};

}  // namespace platform
