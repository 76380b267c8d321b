/*
 * Turns pointer drags on a collider into a grab that is followed frame by frame until it ends.
 * OnBeginDrag lets OnSelect store the reticle's rotation, Update hands the turn since then to
 * RotateObject, and OnEndDrag or Drop ends it. Both endings go through the app-wide OnEndDrag
 * event, whose subscription calls OnDeselect, and that clears the flags.
 */
#include "input/drag/BaseScreenDragableObject.h"

#include "foundation/ActionManager.h"
#include "input/Context.h"
#include "input/module/ZorvixInputMoudule.h"
#include "input/pointer/ZorvixPointer.h"
#include "platform/scene/Collider.h"
#include "playback/screen/VideoTextureManager.h"

namespace RidizuZO {

BaseScreenDragableObject::BaseScreenDragableObject(SceneObject& childTrans, Collider& collider)
    : _childTrans(childTrans), _collider(collider) {}

void BaseScreenDragableObject::Awake() {
    const auto dropIf = [this](bool isOn) {
        if (isOn) Drop();
    };
    // The event reaches each subscribed object, so OnDeselect, with its overrides, also runs for a
    // drag that another object held.
    ActionManager::OnEndDrag.Subscribe(this, &BaseScreenDragableObject::OnDeselect);
    ActionManager::OnIsHomeInterfaceChange.Subscribe(this, dropIf);
    ActionManager::OnHandLock.Subscribe(this, dropIf);
    ActionManager::OnTextureAngleTypeChanged.Subscribe(this, &BaseScreenDragableObject::OnTextureTypeAngleChange);
    OnTextureTypeAngleChange(VideoTextureManager::Singleton()->CurTextureAngleType());
}

void BaseScreenDragableObject::OnTextureTypeAngleChange(TextureAngleType angleType) {
    Drop();
    SetEnabled(Serves(angleType));
    _collider->SetEnabled(Serves(angleType));
}

bool BaseScreenDragableObject::HeedsDrag() const {
    return !input::Module().IsIgnoreInputEvent();
}

void BaseScreenDragableObject::OnBeginDrag(const PointerEvent&) {
    if (!HeedsDrag()) return;
    _isDragging = true;
    // This moves the reticle to the screen's depth. The grab is measured after it, or the screen would jump.
    ActionManager::OnBeginDrag.Raise();
    OnSelect();
    input::HidePanels();
}

void BaseScreenDragableObject::OnEndDrag(const PointerEvent&) {
    ActionManager::OnEndDrag.Raise();
    ReportDrag();
}

void BaseScreenDragableObject::OnApplicationFocus(bool focused) {
    if (!focused) Drop();
}

void BaseScreenDragableObject::Drop() {
    // Raising the event clears _isDragging through OnDeselect, so a second call, as from OnDisable
    // after a loss of focus, does nothing.
    if (_isDragging) ActionManager::OnEndDrag.Raise();
}

void BaseScreenDragableObject::OnSelect() {
    _isSelected = true;
    _onSelectYawPitchRotation = CalculateControllerYawPinchRotation();
}

void BaseScreenDragableObject::OnDeselect() {
    _isSelected = _isDragging = false;
}

void BaseScreenDragableObject::Update() {
    if (!_isSelected) return;
    const Quaternion rotation = CalculateControllerYawPinchRotation();
    // The conjugate of a unit quaternion is its inverse: grabbed at yaw 10 and now at yaw 25, the
    // delta is a yaw of 15.
    RotateObject(rotation, rotation * glm::conjugate(_onSelectYawPitchRotation));
}

Quaternion BaseScreenDragableObject::CalculateControllerYawPinchRotation() {
    return {axis::Forward, Normalized(ZorvixPointer::Singleton()->Position() - input::Head().Position())};
}

}  // namespace RidizuZO
