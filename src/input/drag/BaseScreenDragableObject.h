#pragma once

#include "foundation/Prelude.h"
#include "platform/ui/pointer/PointerEvent.h"

namespace platform {
class Collider;
}

namespace RidizuZO {

/// Lets the laser grab the picture by a collider and turn it, as the reticle turns when seen from the head.
class BaseScreenDragableObject : public Component,
                                 public IBeginDragHandler,
                                 public IDragHandler,
                                 public IEndDragHandler {
protected:
    /// `childTrans` is what turns.
    BaseScreenDragableObject(SceneObject& childTrans, Collider& collider);

    /// Whether this is the object to grab for such a picture.
    virtual bool Serves(TextureAngleType angleType) const = 0;
    /// A drag that is not heeded does not even hide the panels.
    virtual bool HeedsDrag() const;
    /// An override that does not call this one refuses the grab.
    virtual void OnSelect();
    /// At the end of every drag, whatever it held.
    virtual void OnDeselect();
    /// In each frame while it is held. The delta is the turn since `_onSelectYawPitchRotation`.
    virtual void RotateObject(Quaternion yawPitchRotation, Quaternion yawPitchRotationDelta) = 0;
    /// When the user has let go.
    virtual void ReportDrag() const = 0;

    void Awake() override;
    void Update() override;

    /// The shortest turn from straight ahead to the reticle.
    static Quaternion CalculateControllerYawPinchRotation();

    Ref<SceneObject> _childTrans;
    Quaternion _onSelectYawPitchRotation;

private:
    void OnBeginDrag(const PointerEvent&) final;
    void OnDrag(const PointerEvent&) final {}
    void OnEndDrag(const PointerEvent&) final;
    void OnDisable() final { Drop(); }
    void OnApplicationFocus(bool focused) final;

    void OnTextureTypeAngleChange(TextureAngleType angleType);
    /// Ends the drag for the whole app, if it began here.
    void Drop();

    Ref<Collider> _collider;
    bool _isDragging = false;  // Also when the grab was refused.
    bool _isSelected = false;
};

}  // namespace RidizuZO
