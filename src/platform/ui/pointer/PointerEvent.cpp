/*
 * Solves for z = 0 after moving the ray into the object's space, and gives nothing when the plane
 * is parallel to the ray or behind it.
 */
#include "platform/ui/pointer/PointerEvent.h"

namespace platform {

std::optional<Vector2> PointOnPlane(const SceneObject& object, const Ray& ray) {
    const Matrix4 localFromWorld = object.LocalFromWorld();
    const Ray local{localFromWorld * Vector4(ray.origin, 1), localFromWorld * Vector4(ray.direction, 0)};
    const float distance = -local.origin.z / local.direction.z;
    if (!std::isfinite(distance) || distance <= 0) return std::nullopt;
    return Vector2(local.At(distance));
}

}  // namespace platform
