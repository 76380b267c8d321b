/*
 * Decides which controllers, hands, palm menus and pinch drop are shown, from the state of the
 * headset, the input module and the shell. UpdateVisibility asks one predicate per object, and the
 * predicates build on one another: a side's answer adds its own tracking to an answer that both
 * sides share. Hands also hide when they rest, which IsHandMoving reads from the history that
 * RecordHandMotion keeps.
 */
#include "input/devices/VrControllerManager.h"

#include "input/Context.h"
#include "input/devices/PinchDrop.h"
#include "input/devices/TrackedHand.h"
#include "input/handmenu/MainHandUIActionListener.h"
#include "input/module/ZorvixInputMoudule.h"
#include "pcstream/PlayerAPILauncher.h"
#include "platform/headset/Headset.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {
namespace {

// Hands that go less than this far in this time are at rest.
constexpr float HandMoveDistance = 0.2f;
constexpr double HandMoveTime = 2;

bool IsThereSomethingToPointAt() {
    const InterfaceAnimation& shell = *InterfaceAnimation::Singleton();
    return shell.IsInHomeInterface() || shell.IsPlayUIShow() || shell.IsSettingsRootShow || input::IsCustomDragging();
}

bool IsSecondLevelOpen(const VrControllerManager::Device& device) {
    return device.handCanvas->Require<MainHandUIActionListener>().IsSecondLevelOpen();
}

}  // namespace

void VrControllerManager::UpdateVisibility() {
    for (Side side : BothSides) {
        const Device& device = _devices[side];
        device.controller->SetActive(NeedShowController(side) && !Headset::Current().Controller(side).isCursor);
        device.hand->SetEnabled(NeedShowHand(side));
        device.handCanvas->SetActive(NeedShowHandCanvas(side));
        // An empty history counts as movement, so a hand held still to use the menu does not
        // vanish, and the rest time starts anew once the menu closes.
        if (device.handCanvas->IsActive()) _handPositions.clear();
    }
    // The custom drag is tested here and not in NeedShowDrop, which GetHandPointerPose also asks:
    // the drop disappears while the pinch goes on counting.
    _drop->SetEnabled(NeedShowDrop() && !input::IsCustomDragging());
}

bool VrControllerManager::NeedShowController() const {
    return !input::Module().IsHandsActive() && Headset::Current().Input().hasInputFocus &&
           (IsThereSomethingToPointAt() || PlayerAPILauncher::NeedShowControllerWhenPlaying());
}

bool VrControllerManager::NeedShowController(Side side) const {
    const ZorvixInputMoudule& module = input::Module();
    const ControllerState& controller = Headset::Current().Controller(side);
    const bool hasLaser = side == Side::Left ? module.IsLaserOnLeftController() : module.IsLaserOnRightController();
    return controller.connected && (controller.positionTracked || hasLaser) && !module.IsLaserOnHeadSet() &&
           NeedShowController();
}

bool VrControllerManager::NeedShowHand() const {
    return input::Module().IsHandsActive() && (IsThereSomethingToPointAt() || IsHandMoving());
}

bool VrControllerManager::NeedShowHand(Side side) const {
    const HandState& hand = Headset::Current().Hand(side);
    return hand.tracked && hand.highConfidence && NeedShowHand();
}

bool VrControllerManager::NeedShowDrop() const {
    const ZorvixInputMoudule& module = input::Module();
    const Side side = module.LaserSide();
    const HandState& hand = Headset::Current().Hand(side);
    return NeedShowHand(side) && !module.IsLocked() && !module.IsHandsPalmup() && hand.pointerValid &&
           !(hand.status & HandState::SystemGesture) && !IsSecondLevelOpen(_devices[Opposite(side)]);
}

// The pointer's validity decides between menu and drop: the menu needs it invalid and the drop
// needs it valid, so one hand does not call for both.
bool VrControllerManager::NeedShowHandCanvas(Side side) const {
    return !input::IsAtHome() && NeedShowHand(side) && !Headset::Current().Hand(side).pointerValid &&
           !IsSecondLevelOpen(_devices[Opposite(side)]);
}

// A release asks less than a press, so a pinch that has begun can still end after the pointer
// turned invalid or the hands were locked.
bool VrControllerManager::GetHandPointerPose(ZorvixInputMap::Edge edge) const {
    const Side side = input::Module().LaserSide();
    return ZorvixInputMap::Has(Headset::Current().Hand(side).buttons, ControllerButton::Trigger, edge) &&
           (edge == ZorvixInputMap::Edge::Up ? NeedShowHand(side) : NeedShowDrop());
}

void VrControllerManager::RecordHandMotion() {
    if (GetHandPointerPose()) return _handPositions.clear();

    const double now = Clock::Now();
    // The oldest sample goes only if the next one is also older than the limit, so the window
    // still spans it. With samples at 0, 0.5, 1, 1.5, 2 and 2.5 s, the call at 2.6 s drops the
    // first and leaves 0.5 to 2.6.
    if (_handPositions.size() >= 2 && _handPositions.back().time - _handPositions[0].time > HandMoveTime &&
        now - _handPositions[1].time > HandMoveTime) {
        _handPositions.pop_front();
    }
    _handPositions.push_back({now, {_devices.left.anchor->LocalPosition(), _devices.right.anchor->LocalPosition()}});
}

bool VrControllerManager::IsHandMoving() const {
    // Too short a history is no proof of rest, so the hands show.
    if (_handPositions.empty() || _handPositions.back().time - _handPositions[0].time < HandMoveTime) return true;
    return std::ranges::any_of(BothSides, [this](Side side) {
        // This sums the path and not the net shift: 0.15 out and 0.15 back make 0.3, which is
        // movement. One moving hand keeps both in view.
        float path = 0;
        for (size_t i = 1; i < _handPositions.size(); ++i) {
            path += glm::distance(_handPositions[i - 1].positions[side], _handPositions[i].positions[side]);
        }
        return path > HandMoveDistance;
    });
}

}  // namespace RidizuZO
