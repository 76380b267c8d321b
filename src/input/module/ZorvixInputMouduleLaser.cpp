/*
 * Decides which device owns the laser and when hands are ignored. An owner that can no longer
 * point is replaced by the first device in a fixed order that can, and a press on another device
 * takes the laser over. Each change goes through `SetLaserRoot`, which ends what the old owner was
 * doing before it tells `VrControllerManager`. The hand lock is worked by the left hand's menu
 * gesture.
 */
#include "input/module/ZorvixInputMoudule.h"

#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "input/Context.h"
#include "input/devices/VrControllerManager.h"
#include "platform/headset/Headset.h"

namespace RidizuZO {
namespace {

using enum ZorvixInputMoudule::ControllerType;

// `None` can never point, so the search for an owner goes on each frame until one is found.
// `HeadSet` always can, and therefore keeps the laser until something else takes it.
bool CanPoint(ZorvixInputMoudule::ControllerType device) {
    const Side side = device == LTouch || device == LHand ? Side::Left : Side::Right;
    const ControllerState& controller = Headset::Current().Controller(side);
    const HandState& hand = Headset::Current().Hand(side);
    // A controller needs only its orientation tracked, not its position.
    if (device == LTouch || device == RTouch) return controller.connected && controller.orientationTracked;
    if (device == LHand || device == RHand) return hand.connected && hand.tracked;
    return device == HeadSet;
}

bool IsMenuGesture() {
    return Headset::Current().Hand(Side::Left).status & HandState::MenuPressed;
}

}  // namespace

bool ZorvixInputMoudule::IsLaserOnLeftController() const {
    return _laserRoot == LTouch || _laserRoot == LHand;
}

bool ZorvixInputMoudule::IsLaserOnRightController() const {
    return _laserRoot == RTouch || _laserRoot == RHand;
}

void ZorvixInputMoudule::SetLaserRoot(ControllerType owner) {
    if (owner == _laserRoot) return;
    // The drag and the press belong to the old ray, so both end before the ray moves to another
    // device.
    ActionManager::OnEndDrag.Raise();
    _dispatcher.Cancel();

    VrControllerManager& devices = *VrControllerManager::Singleton();
    switch (owner) {
        case None: devices.LaserSwitch2None(); break;
        case LTouch: devices.LaserSwitch2LController(); break;
        case RTouch: devices.LaserSwitch2RController(); break;
        case LHand: devices.LaserSwitch2LHand(); break;
        case RHand: devices.LaserSwitch2RHand(); break;
        case HeadSet: devices.LaserSwitch2HeadSet(); break;
    }
    // Set before `LaserSide` is asked below, which reads it. Without a side, as for `None` and
    // `HeadSet`, scrolling stays with the last one.
    _laserRoot = owner;
    if (owner != None && owner != HeadSet) _scrollSide = LaserSide();
}

void ZorvixInputMoudule::SwitchLaser() {
    if (!CanPoint(_laserRoot)) {
        // Controllers come before hands and right before left. `HeadSet` is not in the list, so it
        // is never chosen here.
        constexpr std::array Preferred{RTouch, LTouch, RHand, LHand};
        const auto next = std::ranges::find_if(Preferred, CanPoint);
        SetLaserRoot(next == Preferred.end() ? None : *next);
    }
    TakeLaserByPress();
}

void ZorvixInputMoudule::TakeLaserByPress() {
    const InputState& state = Headset::Current().Input();
    if (!IsHandsActive()) {
        if (state.controllers.left.buttons.AnyDown()) SetLaserRoot(LTouch);
        // When both controllers are pressed in the same frame, the right one ends up with the
        // laser.
        if (state.controllers.right.buttons.AnyDown()) SetLaserRoot(RTouch);
        return;
    }
    // A hand that shows its palm can't take the laser by pinching.
    if (state.hands.left.buttons.AnyDown() && !CaculateIsHandsPalmup(Side::Left)) SetLaserRoot(LHand);
    if (state.hands.right.buttons.AnyDown() && !CaculateIsHandsPalmup(Side::Right)) SetLaserRoot(RHand);
}

bool ZorvixInputMoudule::IsUsingHand() const {
    const InputState& state = Headset::Current().Input();
    // A single connected controller is enough to make this false.
    return (state.hands.left.connected || state.hands.right.connected) && !state.controllers.left.connected &&
           !state.controllers.right.connected;
}

bool ZorvixInputMoudule::IsHandsActive() const {
    return IsUsingHand() && PlayerPrefsSetting::GetEnableHandTracking();
}

bool ZorvixInputMoudule::IsHandsPalmup() const {
    // The owner is checked first because `LaserSide` answers Right even when no hand or controller
    // has the laser.
    return IsHandsActive() && (IsLaserOnLeftController() || IsLaserOnRightController()) &&
           CaculateIsHandsPalmup(LaserSide());
}

bool ZorvixInputMoudule::CaculateIsHandsPalmup(Side side) {
    const HandState& hand = Headset::Current().Hand(side);
    const float palmUpRoll = side == Side::Left ? 0 : 180;
    // The difference is the shorter way round, so angles may wrap. A right hand rolled to 200 is
    // 20 away from 180 and counts as palm up; at 80 it is 100 away and does not.
    return hand.tracked && std::abs(DeltaAngle(palmUpRoll, EulerAngles(hand.pose.rotation).z)) < 90;
}

bool ZorvixInputMoudule::IsIgnoreInputEvent() const {
    // Applies to hands alone; with a controller connected, neither the lock nor a palm stops
    // input.
    return IsUsingHand() && (!IsHandsActive() || IsHandsPalmup() || _isLocked);
}

void ZorvixInputMoudule::SetIsLocked(bool isLocked) {
    // `UpdateHandLock` calls this every frame at home, so an unchanged value must not raise the
    // event again.
    if (std::exchange(_isLocked, isLocked) == isLocked) return;
    ActionManager::OnHandLock.Raise(isLocked);
    VrControllerManager::Singleton()->SetHandLockMaterial(isLocked);
}

void ZorvixInputMoudule::UpdateHandLock() {
    if (input::IsAtHome()) return SetIsLocked(false);
    if (!IsMenuGesture() || !VrControllerManager::Singleton()->NeedShowHand(Side::Left)) return;
    if (_isLocked) {
        StartRoutine(UnLockHand());
    } else {
        SetIsLocked(true);
    }
}

Routine ZorvixInputMoudule::UnLockHand() {
    // Unlocking waits for the gesture to end, since `UpdateHandLock` would otherwise see it in the
    // next frame and lock the hands again.
    co_await Until([] { return !IsMenuGesture(); });
    SetIsLocked(false);
}

}  // namespace RidizuZO
