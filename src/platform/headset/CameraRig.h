#pragma once

#include <array>

#include "platform/render/Camera.h"

namespace platform {

struct EyeView;

/// Puts the headset into the scene. Below its object it builds "TrackingSpace", and in that "CenterEyeAnchor" with the
/// main camera, and "LeftEyeAnchor" and "RightEyeAnchor" with the cameras that draw. Each of those sees every layer but
/// the other eye's. Without a rig the headset shows black.
class CameraRig : public Component {
public:
    /// The newest, or null.
    static CameraRig* Current();

    SceneObject& TrackingSpace() const { return *_trackingSpace; }
    SceneObject& CenterEyeAnchor() const { return _center->Object(); }
    SceneObject& EyeAnchor(Eye eye) const { return EyeCamera(eye).Object(); }
    Camera& EyeCamera(Eye eye) const { return *_eyes[size_t(eye)]; }

    /// Moves the anchors to the head and the eyes. It runs before each frame's update.
    void UpdateAnchors();

protected:
    void OnAdded() override;

    /// Where an eye's camera stands in tracking space: by default, where the eye is. Each anchor is set once a frame,
    /// so that one that stays put asks for no redraw.
    virtual Pose TrackingFromEye(const Pose& trackingFromHead, const EyeView& view) const;

private:
    Ref<SceneObject> _trackingSpace;
    Ref<Camera> _center;
    std::array<Ref<Camera>, 2> _eyes;
};

}  // namespace platform
