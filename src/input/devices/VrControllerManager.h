#pragma once

#include <deque>

#include "foundation/SceneSingleton.h"
#include "input/module/ZorvixInputMap.h"

namespace RidizuZO {

class FlexLaserVisual;
class PinchDrop;
class TrackedHand;
class ZorvixInputMoudule;

/// Shows the user's devices: the controllers or the hands, the laser, the drop between pinching fingers and the menus
/// on the palms. Its object stands for tracking space.
class VrControllerManager final : public SceneSingleton<VrControllerManager> {
public:
    /// What one side shows. All of it hangs from the anchor, which follows the controller or the wrist.
    struct Device {
        Ref<SceneObject> anchor;
        Ref<SceneObject> controller;
        Ref<TrackedHand> hand;
        Ref<SceneObject> handCanvas;
    };

    VrControllerManager(Sided<Device> devices, FlexLaserVisual& laser, PinchDrop& drop);

    /// For the input module, when the laser has a new owner. Each but the first sets the module's ray origin.
    void LaserSwitch2None();
    void LaserSwitch2LController() { LaserSwitch2Controller(Side::Left); }
    void LaserSwitch2RController() { LaserSwitch2Controller(Side::Right); }
    void LaserSwitch2LHand() { LaserSwitch2Hand(Side::Left); }
    void LaserSwitch2RHand() { LaserSwitch2Hand(Side::Right); }
    void LaserSwitch2HeadSet();

    /// Bends the laser to a point of a dragged object, given along its axes in metres, until the drag ends.
    void SetSelected(SceneObject* held, Vector3 reticlePointOffset);

    /// Locked hands are fainter.
    void SetHandLockMaterial(bool isLocked);

    /// Goes with every move of the camera rig.
    void SetControllerPosOffset(Vector3 position) { Object().SetPosition(position); }

    /// Whether the laser's hand pinches. A pinch that began with the drop hidden is none, but every one may end.
    bool GetHandPointerPose(ZorvixInputMap::Edge edge = ZorvixInputMap::Edge::Held) const;

    /// Devices show while there is something to point at; hands also while they move.
    bool NeedShowController() const;
    bool NeedShowController(Side side) const;
    bool NeedShowHand() const;
    bool NeedShowHand(Side side) const;
    bool NeedShowDrop() const;
    bool NeedShowHandCanvas(Side side) const;
    bool IsHandMoving() const;

private:
    struct HandPosition {
        double time;
        Sided<Vector3> positions;
    };

    void SingletonAwake() override;
    void Start() override;
    void Update() override;
    int UpdateOrder() const override { return -200; }  // The ray is in place before the input module casts it.
    void LateUpdate() override;

    void LaserSwitch2Controller(Side side);
    void LaserSwitch2Hand(Side side);
    void FollowControllers();
    void FollowHands();
    void RecordHandMotion();
    void PlaceDrop();
    void UpdateVisibility();
    void UpdateReticle();
    void UpdateLaser();
    Routine CheckOutOfScene();

    Sided<Device> _devices;
    Ref<FlexLaserVisual> _flexLaserVisual;
    Ref<PinchDrop> _drop;
    std::deque<HandPosition> _handPositions;
    Ref<SceneObject> _selectedObject;
    Vector3 _reticlePointOffset;
};

/// The template of the controller rig, a root object. It needs the input module and the reticle.
void BuildControllerRig(SceneObject& rig);

}  // namespace RidizuZO
