#pragma once

#include <span>

#include "platform/render/DrawContext.h"
#include "platform/scene/SceneObject.h"

namespace platform {

/// Where a renderer comes in a pass: by queue, then by sorting order, then by distance from the eye. That is near to
/// far below `queue::Transparent`, and far to near from there on.
struct DrawOrder {
    int queue = queue::Opaque;
    int sortingOrder = 0;
    /// The point of the world whose distance counts.
    Vector3 center;
};

/// A component that the cameras draw while it is active and enabled, if they see its object's layer.
class Renderer : public Component {
public:
    /// Those that are active and enabled, oldest first.
    static std::span<Renderer* const> All();

    /// Once a frame, after `LateUpdate` and before any eye is drawn: the place to rebuild meshes and to draw into
    /// targets. None of these three may enable, disable or destroy a renderer.
    virtual void Prepare() {}
    virtual DrawOrder Order() const = 0;
    /// Once for each eye.
    virtual void Draw(DrawContext& context) = 0;

protected:
    /// An override calls these.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
