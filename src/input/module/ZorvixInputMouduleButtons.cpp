/*
 * Turns the answers of `SourceInputManager` into events: clicks, Back and scrolling, plus a few
 * flags for others to read. `JudageButtonState` must run once a frame, because the counts and
 * times kept between calls are how a double click or a long press is recognised. It runs before
 * the frame's pointing, so what it knows of the canvas is from the frame before.
 */
#include "input/module/ZorvixInputMoudule.h"

#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "input/devices/VrControllerManager.h"
#include "input/module/SourceInputManager.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {
namespace {

constexpr double ClickWindow = 0.3;
/// A press of Back is long when it is released after the first time, or still held after the second.
constexpr double LongPress = 0.75;
constexpr double LongHold = 1.0;

const SourceInputManager& Source() {
    return *SourceInputManager::Singleton();
}

}  // namespace

void ZorvixInputMoudule::JudageButtonState() {
    const bool isAnyDown = Source().GetAnyLeftButtonDown() || Source().GetAnyRightButtonDown();
    if (isAnyDown && VrControllerManager::Singleton()->NeedShowHand() && !_isGazeOnCanvas) {
        ActionManager::OnAudioPlay.Raise(AudioType::ButtonClick);
    }

    // Both hands share this flag, so a release by either clears it.
    if (Source().GetGripDown()) _isGripButtonDown = true;
    if (Source().GetGripUp()) _isGripButtonDown = false;

    CountClicks();
    HandleBack();
    HandleStick();

    _isStartButtonUp = Source().GetStartButtonUp();
    _isThumbStickUp = Source().GetThumbStickButtonUp();
}

// A click waits for the window to pass, in case a second follows. Released at 0.1 s, it is raised
// once 0.4 s has gone by; a second release at 0.35 s raises the double click at once. A press held
// beyond 0.3 s is dropped from the count, so its later release finds no partner and is no click.
void ZorvixInputMoudule::CountClicks() {
    const double now = Clock::Now();
    if (Source().GetTriggerDown()) {
        ++_curDownCount;
        _lastEdgeTime = now;
    }
    if (Source().GetTriggerUp()) {
        if (const Trackable* taker = OnTriggerUp.Raise()) {
            LogHelper::Info("OnTriggerUp Invoke method, Target = {}", taker->Describe());
        }
        ++_curUpCount;
        _lastEdgeTime = now;
        // The latest release decides for the whole count.
        _isLastPressOnUI = _lastFrameIsGazeOnCanvas;
    }
    // Without presses the smaller count is 0, so the release that ends a drag is not a click.
    if (Source().IsCustomDragging()) _curDownCount = 0;

    const int clicks = std::min(_curDownCount, _curUpCount);
    if (clicks < 2 && now - _lastEdgeTime <= ClickWindow) return;
    _curDownCount = _curUpCount = 0;
    if (clicks == 0 || _isLastPressOnUI) return;
    (clicks == 1 ? ActionManager::OnClick : ActionManager::OnDoubleClick).Raise();
}

void ZorvixInputMoudule::HandleBack() {
    const BackButtonState state = GetBackButtonState();
    if (state == BackButtonState::LongPress) ActionManager::OnBackButtonLongClick.Raise();
    // `CannotHideUI` holds back the short press alone; a long one has already been raised.
    if (state != BackButtonState::ShortPress || InterfaceAnimation::Singleton()->CannotHideUI) return;

    if (const Trackable* taker = ActionManager::OnBackButtonDown.Raise()) {
        LogHelper::Info("BackButton Invoke method, Target = {}", taker->Describe());
    }
}

// Spends the press it reports, so it may be asked only once a frame.
ZorvixInputMoudule::BackButtonState ZorvixInputMoudule::GetBackButtonState() {
    if (Source().GetBackButtonDown()) {
        _initialDownTime = Clock::Now();
        return BackButtonState::None;
    }
    if (!_initialDownTime) return BackButtonState::None;

    const double held = Clock::Now() - *_initialDownTime;
    // Let go after 0.5 s it is short, after 0.8 s long. Held past 1 s it is long without a
    // release, and the later release is ignored because the time has been reset.
    if (!Source().GetBackButtonUp() && held <= LongHold) return BackButtonState::None;
    _initialDownTime.reset();
    return held < LongPress ? BackButtonState::ShortPress : BackButtonState::LongPress;
}

void ZorvixInputMoudule::HandleStick() {
    if (Source().GetStickButtonUp()) {
        // The end is raised once, and only if a scroll had begun.
        if (std::exchange(_isCustomScrolling, false)) ActionManager::OnScrollEnd.Raise();
    } else if (Source().GetStickButton()) {
        _isCustomScrolling = true;
        // Raised in every frame of the push, and the direction may be `None`.
        ActionManager::OnScroll.Raise(Source().GetScrollDirection());
    }
}

}  // namespace RidizuZO
