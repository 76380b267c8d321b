/*
 * Turns the surrounding picture by the reticle's turn since the last frame, for as long as it is
 * held. The base class calls RotateObject, which applies the turn in world space, keeps the angles
 * that suit the kind of picture, stores them with the texture manager and announces the tilt.
 * Selecting and deselecting also switch the dragging shade, if there is one.
 */
#include "input/drag/SpherePhysicsObject.h"

#include "foundation/ActionManager.h"
#include "input/Context.h"
#include "input/devices/VrControllerManager.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/widgets/DraggingShadeScript.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {

void SpherePhysicsObject::Update() {
    BaseScreenDragableObject::Update();
    Object().SetRotation(input::Head().Rotation());
}

void SpherePhysicsObject::OnSelect() {
    BaseScreenDragableObject::OnSelect();
    VrControllerManager::Singleton()->SetSelected(nullptr, {});
    if (auto* shade = DraggingShadeScript::Singleton()) shade->ShowDraggingShade(true);
}

void SpherePhysicsObject::OnDeselect() {
    BaseScreenDragableObject::OnDeselect();
    if (auto* shade = DraggingShadeScript::Singleton()) shade->ShowDraggingShade(false);
}

void SpherePhysicsObject::RotateObject(Quaternion yawPitchRotation, Quaternion yawPitchRotationDelta) {
    VideoTextureManager& screen = *VideoTextureManager::Singleton();
    const float pitch = _childTrans->LocalEulerAngles().x;
    const Quaternion parent = _childTrans->Parent()->Rotation();
    // The turn acts on the world rotation, and the parent's inverse brings the result back to the
    // local space in which it is set below.
    const Vector3 turned = EulerAngles(glm::conjugate(parent) * yawPitchRotationDelta * _childTrans->Rotation());

    // A dome is turned a quarter about y, so its roll is what the viewer sees as a tilt.
    const bool isDome = VideoTextureManager::IsPartialSpheres(screen.CurTextureAngleType());
    const Vector3 angles =
        isDome ? Vector3(pitch, turned.y, DeltaAngle(0, turned.z)) : Vector3(DeltaAngle(0, pitch), turned.y, 0);
    _childTrans->SetLocalEulerAngles(angles);
    (isDome ? screen.VR180MeshRotationByDrag : screen.VR360MeshRotationByDrag) = angles;

    VideoTextureManager::Tilt2DValue = isDome ? -angles.z : -angles.x;
    ActionManager::OnTiltChangedByDrag.Raise(VideoTextureManager::Tilt2DValue);
    // The next delta starts from here. If the grab stayed the reference, a reticle going from 0 to
    // 5 to 10 would add 5 and then 10, and turn the picture by 15.
    _onSelectYawPitchRotation = yawPitchRotation;
}

void SpherePhysicsObject::ReportDrag() const {
    ZorvixEventTrackManager::UploadVRDragEvent(_onSelectYawPitchRotation.y);
}

}  // namespace RidizuZO
