/*
 * Moves the anchors of controllers or hands to their tracked poses, then places and shows what
 * goes with them: drop, reticle and laser. Update does the moving, ahead of the input module, and
 * LateUpdate adapts the visuals to what came of the input. The input module decides whether hands
 * are active and which side owns the laser, and this class in turn hands it the transform from
 * which the ray starts. A drag reaches the laser through SetSelected and is let go when the drag
 * ends.
 */
#include "input/devices/VrControllerManager.h"

#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "input/Context.h"
#include "input/devices/ControllerModel.h"
#include "input/devices/FlexLaserVisual.h"
#include "input/devices/PinchDrop.h"
#include "input/devices/TrackedHand.h"
#include "input/module/ZorvixInputMoudule.h"
#include "input/pointer/ZorvixPointer.h"
#include "platform/headset/Headset.h"

namespace RidizuZO {
namespace {

using ControllerType = ZorvixInputMoudule::ControllerType;

constexpr float AnchorSmoothing = 0.3f;  // The share of the way that an anchor goes in a frame.
constexpr float MinPinchDistance = 0.01f;
constexpr float MaxPinchDistance = 0.05f;
constexpr float DropLead = 0.03f;
constexpr float LaserShare = 0.2f;  // Of the way to the reticle.
constexpr float SceneRadius = 8;
constexpr double OutOfSceneCheckSeconds = 3;

// Covers a share of the remaining way, so repeated calls ease towards the goal: at 0.3, three
// frames leave 0.7 * 0.7 * 0.7, about a third of it. A share of 1 jumps there.
void Approach(SceneObject& anchor, const Pose& goal, float share) {
    anchor.SetLocalPose(
        {Lerp(anchor.LocalPosition(), goal.position, share), Lerp(anchor.LocalRotation(), goal.rotation, share)});
}

// Controllers go before hands and right before left. With nothing connected the answer is still
// LHand.
ControllerType FirstLaserOwner(const InputState& state) {
    if (state.controllers.right.connected) return ControllerType::RTouch;
    if (state.controllers.left.connected) return ControllerType::LTouch;
    return state.hands.right.connected ? ControllerType::RHand : ControllerType::LHand;
}

}  // namespace

VrControllerManager::VrControllerManager(Sided<Device> devices, FlexLaserVisual& laser, PinchDrop& drop)
    : _devices(std::move(devices)), _flexLaserVisual(laser), _drop(drop) {}

void VrControllerManager::SingletonAwake() {
    ActionManager::OnEndDrag.Subscribe(this, [this] { SetSelected(nullptr, {}); });
}

void VrControllerManager::Start() {
    const InputState& state = Headset::Current().Input();
    input::Module().SetLaserRoot(FirstLaserOwner(state));
    // Sets the anchors outright; through Approach they would be seen gliding in from where the rig
    // was built.
    for (Side side : BothSides) _devices[side].anchor->SetLocalPose(state.controllers[side].pose);
    StartRoutine(CheckOutOfScene());
}

void VrControllerManager::Update() {
    if (input::Module().IsHandsActive()) {
        FollowHands();
        RecordHandMotion();
    } else {
        FollowControllers();
    }
}

void VrControllerManager::LateUpdate() {
    // The drop comes first, because a dragging hand's laser starts from it in UpdateLaser.
    PlaceDrop();
    UpdateVisibility();
    UpdateReticle();
    UpdateLaser();
}

void VrControllerManager::LaserSwitch2None() {
    _flexLaserVisual->Object().SetActive(false);
}

void VrControllerManager::LaserSwitch2Controller(Side side) {
    input::Module().SetRayTransform(*_devices[side].controller);
}

void VrControllerManager::LaserSwitch2Hand(Side side) {
    input::Module().SetRayTransform(_devices[side].hand->PointerPose());
}

// The ray then starts at the user's eyes, where a beam would have nothing to leave from.
void VrControllerManager::LaserSwitch2HeadSet() {
    LaserSwitch2None();
    input::Module().SetRayTransform(input::Head());
}

void VrControllerManager::SetSelected(SceneObject* held, Vector3 reticlePointOffset) {
    _selectedObject = held;
    _reticlePointOffset = reticlePointOffset;
}

void VrControllerManager::SetHandLockMaterial(bool isLocked) {
    for (Side side : BothSides) _devices[side].hand->SetLocked(isLocked);
}

void VrControllerManager::FollowControllers() {
    for (Side side : BothSides) {
        const ControllerState& controller = Headset::Current().Controller(side);
        // A controller that is not connected leaves its anchor where it was last. A cursor must
        // not lag behind, so it takes its pose at once.
        if (controller.connected)
            Approach(*_devices[side].anchor, controller.pose, controller.isCursor ? 1 : AnchorSmoothing);
    }
}

void VrControllerManager::FollowHands() {
    for (Side side : BothSides) {
        TrackedHand& hand = *_devices[side].hand;
        // The pointer is taken over unsmoothed and checks its own validity. Only the wrist is
        // eased, and it rests while the hand is not tracked.
        hand.Follow();
        if (hand.State().tracked) Approach(*_devices[side].anchor, hand.State().pose, AnchorSmoothing);
    }
}

void VrControllerManager::PlaceDrop() {
    if (!input::Module().IsHandsActive()) return;
    const TrackedHand& hand = *_devices[input::Module().LaserSide()].hand;
    const Vector3 between = (hand.BonePosition(HandBone::ThumbTip) + hand.BonePosition(HandBone::IndexTip)) / 2.0f;
    // Floats 3 cm ahead of the middle between the two fingertips, in the direction in which the
    // hand points.
    _drop->Object().SetWorldPose({between + hand.PointerPose().Forward() * DropLead, hand.PointerPose().Rotation()});
}

void VrControllerManager::UpdateReticle() {
    ZorvixPointer& reticle = *ZorvixPointer::Singleton();
    if (!input::Module().IsHandsActive()) return reticle.ShowForController();

    const TrackedHand& hand = *_devices[input::Module().LaserSide()].hand;
    const float gap = glm::distance(hand.BonePosition(HandBone::ThumbTip), hand.BonePosition(HandBone::IndexTip));
    // A gap of 1 cm counts as closed and 5 cm as open, so 3 cm gives (0.03 - 0.01) / (0.05 - 0.01)
    // = 0.5.
    const float openness = InverseLerp(MinPinchDistance, MaxPinchDistance, gap);
    // Whether it is a pinch is not read from the gap: fingers may touch without a pinch that
    // counts, and the drop is then narrow but still gray.
    const bool isPinched = GetHandPointerPose();
    isPinched ? reticle.ShowForController() : reticle.ShowForHand(openness);
    _drop->Show(openness, isPinched);
}

void VrControllerManager::UpdateLaser() {
    const ZorvixInputMoudule& module = input::Module();
    // With the laser on neither side, SetActive below must not be reached, or it could bring back
    // the beam that LaserSwitch2None has hidden.
    if (!module.IsLaserOnLeftController() && !module.IsLaserOnRightController()) return;

    // A hand has its drop in place of a laser, except while it drags.
    const Device& device = _devices[module.LaserSide()];
    SceneObject& laser = _flexLaserVisual->Object();
    const bool isHand = module.IsHandsActive();
    laser.SetActive(isHand ? input::IsCustomDragging() : device.controller->IsActive());
    laser.SetPosition(isHand ? _drop->Object().Position() : device.controller->TransformPoint(ControllerMuzzle));

    // The straight part ends a fifth of the way from the anchor to the reticle: 1 m out for a
    // reticle at 5 m.
    _flexLaserVisual->SetReticlePoint(
        Lerp(device.anchor->Position(), ZorvixPointer::Singleton()->Position(), LaserShare));
    // Comes after the laser's position and reticle point are set, since the curve is made from
    // both.
    _flexLaserVisual->UpdateVisual(_selectedObject.Get(), _reticlePointOffset);
}

// Runs on without an end and only reports: every 3 seconds it logs an error if the head is more
// than 8 m from the world's origin, and it moves nothing.
Routine VrControllerManager::CheckOutOfScene() {
    for (;;) {
        co_await Delay(OutOfSceneCheckSeconds);
        const Vector3 head = input::Head().Position();
        if (glm::length(head) <= SceneRadius) continue;
        LogHelper::Error("Out Of Scene. distance from zero is {},current camera position is ({:.2f}, {:.2f}, {:.2f})",
                         glm::length(head), head.x, head.y, head.z);
    }
}

}  // namespace RidizuZO
