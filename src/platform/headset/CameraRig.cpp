/*
 * Keeps a centre camera and one camera per eye in step with the head. OnAdded builds the anchors
 * and subscribes UpdateAnchors to the headset's input, so the headset must exist before a rig is
 * added.
 */
#include "platform/headset/CameraRig.h"

#include "platform/headset/Headset.h"

namespace platform {
namespace {

Ref<CameraRig> current;

}  // namespace

CameraRig* CameraRig::Current() {
    return current.Get();
}

void CameraRig::OnAdded() {
    _trackingSpace = Object().AddChild("TrackingSpace");
    _center = _trackingSpace->AddChild("CenterEyeAnchor").Add<Camera>();
    _eyes = {_trackingSpace->AddChild("LeftEyeAnchor").Add<Camera>(),
             _trackingSpace->AddChild("RightEyeAnchor").Add<Camera>()};
    EyeCamera(Eye::Left).layers = ~LayerMask{Layer::RightEye};
    EyeCamera(Eye::Right).layers = ~LayerMask{Layer::LeftEye};
    _center->MakeMain();
    current = this;

    Headset::Current().OnInputRead.Subscribe(this, &CameraRig::UpdateAnchors);
    // Places the anchors at once, without waiting for the next input.
    UpdateAnchors();
}

Pose CameraRig::TrackingFromEye(const Pose& trackingFromHead, const EyeView& view) const {
    // With an unturned head at (0, 1.6, 0) and an eye at (-0.03, 0, 0) from it, the eye stands at
    // (-0.03, 1.6, 0).
    return trackingFromHead * view.headFromEye;
}

void CameraRig::UpdateAnchors() {
    const Headset& headset = Headset::Current();
    const Pose& trackingFromHead = headset.Input().head;
    CenterEyeAnchor().SetLocalPose(trackingFromHead);

    const std::span<const EyeView> views = headset.Eyes();
    for (const EyeView& view : views) {
        Camera& camera = EyeCamera(view.eye);
        camera.Object().SetLocalPose(TrackingFromEye(trackingFromHead, view));
        camera.fieldOfView = view.fieldOfView;
        // Set on each update, so a switch of passthrough takes effect without a new rig.
        camera.background = headset.Settings().passthrough ? Color::Clear() : Color::Black();
    }

    // The centre eye sees what either eye does.
    _center->fieldOfView = views.front().fieldOfView;
    // Relies on the left eye being first in the list and the right eye last.
    _center->fieldOfView.right = views.back().fieldOfView.right;
}

}  // namespace platform
