/*
 * Reads input on demand: each question looks at the headset's current input state, mostly through
 * the groups of `ZorvixInputMap`, and keeps no copy of the answer. What this code does change
 * itself is the drag flag, which follows the drag events of `ActionManager`, and two deadlines
 * that time a repeated press of Back. Back arrives as an event, through the subscription made in
 * `SingletonAwake`, and is split by place: at home it may quit, elsewhere it may go home.
 */
#include "input/module/SourceInputManager.h"

#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "input/Context.h"
#include "input/devices/VrControllerManager.h"
#include "input/module/ZorvixInputMap.h"
#include "input/module/ZorvixInputMoudule.h"
#include "pcstream/PlayerAPIManager.h"
#include "platform/headset/Headset.h"
#include "platform/scene/Scene.h"
#include "playback/environment/SceneManager.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/InterfaceAnimation.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO {
namespace {

using namespace ZorvixInputMap;

constexpr double SecondPressSeconds = 3;
constexpr float StickThreshold = 0.1f;

const Buttons<ControllerButton>& ButtonsOf(Side side) {
    return Headset::Current().Controller(side).buttons;
}

// The hands answer through `VrControllerManager`, which can still be null; the check lets the
// other devices answer without it.
bool Trigger(Edge edge) {
    const auto* devices = VrControllerManager::Singleton();
    return OnGamepad(ZorvixTrigger, edge) || OnController(ZorvixTrigger, edge) ||
           (devices && devices->GetHandPointerPose(edge)) || OnKeyboard(ZorvixTrigger, edge);
}

bool Back(Edge edge) {
    return OnGamepad(ZorvixBack, edge) || OnController(ZorvixBack, edge);
}

// A stick that is pressed in, on either controller. The groups named after thumbsticks hold the
// four directions of a tilt instead.
bool StickClick(Edge edge) {
    return Has(ButtonsOf(Side::Left), ControllerButton::StickClick, edge) ||
           Has(ButtonsOf(Side::Right), ControllerButton::StickClick, edge);
}

}  // namespace

void SourceInputManager::SingletonAwake() {
    ActionManager::OnBackButtonDown.Subscribe(this, &SourceInputManager::OnBackButtonDown);
    ActionManager::OnBeginDrag.Subscribe(this, [this] { _isCustomDragging = true; });
    // `SetLaserRoot` raises this event too, so the flag also falls when the laser changes its
    // owner in the middle of a drag.
    ActionManager::OnEndDrag.Subscribe(this, [this] { _isCustomDragging = false; });

    Headset& headset = Headset::Current();
    headset.OnInputFocusLost.Subscribe(this, [] { LogHelper::Info("Input Focus Lost In Application"); });
    headset.OnInputFocusAcquired.Subscribe(this, [] { LogHelper::Info("Input Focus Acquired In Application"); });
}

bool SourceInputManager::GetTrigger() const {
    return Trigger(Edge::Held);
}

bool SourceInputManager::GetTriggerDown() const {
    return Trigger(Edge::Down);
}

bool SourceInputManager::GetTriggerUp() const {
    return Trigger(Edge::Up);
}

bool SourceInputManager::GetGripDown() const {
    return OnController(ZorvixGrip, Edge::Down);
}

bool SourceInputManager::GetGripUp() const {
    return OnController(ZorvixGrip, Edge::Up);
}

bool SourceInputManager::GetBackButtonDown() const {
    return Back(Edge::Down);
}

bool SourceInputManager::GetBackButtonUp() const {
    return Back(Edge::Up);
}

bool SourceInputManager::GetStickButton() const {
    // No gamepad is asked: the map gives the thumbstick inputs no gamepad button.
    return OnKeyboard(ZorvixThumbstick, Edge::Held) || GetLeftStickButton() || GetRightStickButton();
}

bool SourceInputManager::GetStickButtonUp() const {
    // One direction let go is enough, even if another is still held.
    return OnKeyboard(ZorvixThumbstick, Edge::Up) || OnController(ZorvixThumbstick, Edge::Up);
}

bool SourceInputManager::GetLeftStickButton() const {
    return OnController(ZorvixLeftThumbstick, Edge::Held);
}

bool SourceInputManager::GetRightStickButton() const {
    return OnController(ZorvixRightThumbstick, Edge::Held);
}

bool SourceInputManager::GetStartButtonUp() const {
    return OnController(std::array{ZorvixInputType::Start}, Edge::Up);
}

bool SourceInputManager::GetThumbStickButtonDown() const {
    return StickClick(Edge::Down);
}

bool SourceInputManager::GetThumbStickButtonUp() const {
    return StickClick(Edge::Up);
}

bool SourceInputManager::GetAnyLeftButtonDown() const {
    return ButtonsOf(Side::Left).AnyDown();
}

bool SourceInputManager::GetAnyRightButtonDown() const {
    return ButtonsOf(Side::Right).AnyDown();
}

Vector2 SourceInputManager::GetMousePosition() const {
    const ZorvixInputMoudule& module = input::Module();
    const InputState& state = Headset::Current().Input();
    // With no laser the result is zero, which `GetScrollDirection` turns into `None`.
    if (module.LaserRoot() == ZorvixInputMoudule::ControllerType::None) return {};
    // A gamepad's two sticks and its pad count as one, so the sum can be longer than a single
    // stick's full push.
    if (module.IsLaserOnHeadSet()) return state.gamepad.rightStick + state.gamepad.leftStick + state.gamepad.dpad;
    return state.controllers[module.LaserSide()].stick;
}

ScrollDirection SourceInputManager::GetScrollDirection() const {
    const Vector2 stick = GetMousePosition();
    const Vector2 push = glm::abs(stick);
    // The larger axis wins, and it must exceed the threshold: (0.5, -0.3) gives Right, (0.05, 0)
    // gives None. An exact diagonal such as (0.4, 0.4) also gives None, since neither axis is
    // strictly larger.
    if (push.x > std::max(push.y, StickThreshold)) return stick.x > 0 ? ScrollDirection::Right : ScrollDirection::Left;
    if (push.y > std::max(push.x, StickThreshold)) return stick.y > 0 ? ScrollDirection::Up : ScrollDirection::Down;
    return ScrollDirection::None;
}

bool SourceInputManager::OnBackButtonDown() {
    if (!input::IsAtHome()) {
        // Quitting and going home have a deadline each, so a first press of one kind can't confirm
        // the other.
        BackFromPlay();
    } else if (IsSecondPress(_canBackToLauncherUntil, "Tips ClickAgain to Exit"_term)) {
        Scene::RequestQuit();
    }
    // The press counts as taken even when `BackFromPlay` chose to ignore it.
    return true;
}

void SourceInputManager::BackFromPlay() {
    // Without a medium this is a PC's desktop, to which Back belongs while the laser is on it.
    if (!VideoPlayerCtrl::Singleton()->CurrentMediaFileInfo()) {
        if (!PlayerAPIManager::IsPlaying() || input::Module().IsGazeOnPlane()) return;
        if (!IsSecondPress(_canBackToHomeUntil, "Click again to exit."_term)) return;
    }
    // With a medium a single press gets here; a desktop needs the second press above.
    InterfaceAnimation::Singleton()->BackToHome(!SceneManager::Singleton()->IsPassthrough());
}

bool SourceInputManager::IsSecondPress(double& deadline, const Term& tip) {
    // The exchange spends the deadline whatever the outcome, so a confirmed press can't confirm
    // another. A press at 10 s sets the deadline to 13; one at 12.5 gives true and clears it,
    // while one at 14 would show the tip again and set it to 17.
    if (Clock::Now() < std::exchange(deadline, -1)) return true;
    deadline = Clock::Now() + SecondPressSeconds;
    TipsManager::Singleton()->ShowTips(tip, TipLevel::Normal);
    return false;
}

}  // namespace RidizuZO
