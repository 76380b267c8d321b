#include "input/pointer/ZorvixCameraRig.h"

namespace RidizuZO {

// The centre eye's anchor, which shares their parent.
Pose ZorvixCameraRig::TrackingFromEye(const Pose& trackingFromHead, const EyeView& /*view*/) const {
    return trackingFromHead;
}

void BuildCameraRig(SceneObject& rig) {
    rig.Add<ZorvixCameraRig>();
}

}  // namespace RidizuZO
