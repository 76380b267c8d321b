#pragma once

#include "foundation/Prelude.h"
#include "platform/headset/CameraRig.h"

namespace RidizuZO {

/// The app's camera rig. Both eyes look from the centre eye, so that all depth comes from the picture itself.
class ZorvixCameraRig final : public CameraRig {
protected:
    Pose TrackingFromEye(const Pose& trackingFromHead, const EyeView& view) const override;
};

/// The template of the camera rig, a root object.
void BuildCameraRig(SceneObject& rig);

}  // namespace RidizuZO
