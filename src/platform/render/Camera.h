#pragma once

#include "platform/render/DrawContext.h"
#include "platform/scene/SceneObject.h"

namespace platform {

/// How far a view reaches to each side, as the tangent of the angle from straight ahead. Left and down are negative.
struct FieldOfView {
    float left = -1, right = 1, down = -1, up = 1;

    static FieldOfView Symmetric(float verticalDegrees, float aspect);

    /// The direction, in the eye's space, of a point of the picture: (0, 0) is its lower left and (1, 1) its upper
    /// right.
    Vector3 Direction(Vector2 point) const;
    /// The inverse, for a point of the eye's space.
    Vector2 Project(Vector3 point) const;
};

/// Looks along its object's z axis. Its object's scale does not count.
class Camera final : public Component {
public:
    /// The camera of the centre eye, which stands for the head. Null until there is a camera rig.
    static Camera* Main();
    void MakeMain();

    /// x and y run from 0 to 1 across the picture; z is the distance along the view, negative behind it.
    Vector3 WorldToViewportPoint(Vector3 world) const;

    /// Gives every renderer its `Prepare`. Once a frame, before any `Render`.
    static void PrepareFrame();
    /// Clears the viewport and draws what this camera sees.
    void Render(const Viewport& viewport, Eye eye) const;

    FieldOfView fieldOfView;
    float nearClip = 0.05f;
    float farClip = 2000;
    LayerMask layers = LayerMask::All();
    Color background = Color::Black();

private:
    Matrix4 ClipFromEye() const;
};

}  // namespace platform
