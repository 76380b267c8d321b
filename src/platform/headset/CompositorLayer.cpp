/*
 * Cuts an eye's destination to the shape and its source in proportion.
 */
#include "platform/headset/CompositorLayer.h"

namespace platform {

CompositorLayer::Regions CompositorLayer::RegionsFor(Eye eye) const {
    const Rect& from = source[size_t(eye)];
    const Rect& to = destination[size_t(eye)];
    const Vector2 min = glm::clamp(to.Min(), 0.0f, 1.0f);
    // Starting from min keeps a destination wholly outside from turning inside out.
    const Vector2 max = glm::clamp(to.Max(), min, Vector2(1));
    // A destination from -0.5 to 0.5 keeps 0 to 0.5, and a full source keeps 0.5 to 1.
    const auto inSource = [&](Vector2 point) { return from.Min() + (point - to.Min()) / to.Size() * from.Size(); };
    return {Rect::Between(inSource(min), inSource(max)), Rect::Between(min, max)};
}

}  // namespace platform
