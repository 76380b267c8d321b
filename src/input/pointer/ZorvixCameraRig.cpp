#include "input/pointer/ZorvixCameraRig.h"

namespace RidizuZO {

void ZorvixCameraRig::UpdateAnchors() {
    CameraRig::UpdateAnchors();
    for (Eye eye : {Eye::Left, Eye::Right}) EyeAnchor(eye).SetWorldPose(CenterEyeAnchor().WorldPose());
}

void BuildCameraRig(SceneObject& rig) {
    rig.Add<ZorvixCameraRig>();
}

}  // namespace RidizuZO
