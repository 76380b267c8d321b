#pragma once

#include "platform/ui/layout/RectTransform.h"
#include "platform/ui/pointer/PointerEvent.h"

/// What sliders and scrollbars share: a part that travels along its parent, from 0 at one end to 1 at the other.
namespace platform::track {

/// Makes the part cover a stretch of its parent.
inline void Span(RectTransform& part, Axis axis, float from, float to) {
    Vector2 min = part.AnchorMin();
    Vector2 max = part.AnchorMax();
    min[axis] = from;
    max[axis] = to;
    part.SetAnchors(min, max);
}

/// How far along the part's parent a ray points, which may be beyond either end.
inline std::optional<float> PointedAt(const RectTransform& part, Axis axis, const Ray& ray) {
    SceneObject& parent = *part.Object().Parent();
    const Rect rect = RectOf(parent).LocalRect();
    const std::optional<Vector2> point = PointOnPlane(parent, ray);
    if (!point || rect.Size()[axis] <= 0) return std::nullopt;
    return (*point - rect.Min())[axis] / rect.Size()[axis];
}

}  // namespace platform::track
