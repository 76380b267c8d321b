/*
 * Runs the bar for a PC stream: its buttons, delay display, two child panels, and the mute and
 * volume controls. `Start` ties the buttons to methods that pass the request to the launcher, the
 * keyboard manager or `InterfaceAnimation` and bring the selected states into line. `OnEnable`
 * resets the bar and starts the delay display. In the volume part the slider holds the level,
 * while `_isVolumeOn` can mute without moving it. Singletons are tested before use, since they may
 * be absent.
 */
#include "pcstream/panel/PlayerAPIInterfacePanelScript.h"

#include "foundation/settings/PlayerPrefsSetting.h"
#include "pcstream/PlayerAPILauncher.h"
#include "platform/core/Clock.h"
#include "platform/ui/pointer/PointerEvent.h"
#include "playback/environment/SceneManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/theme/Controls.h"
#include "shell/theme/Theme.h"
#include "shell/widgets/SpriteButton.h"
#include "shell/widgets/ZorvixSlider.h"
#include "textentry/ZorVixKeyboardManager.h"

namespace RidizuZO {
namespace {

PlayerAPILauncher* Launcher() {
    return PlayerAPILauncher::Singleton();
}

/// Takes the pointer's presses and clicks on a surface, and does nothing with them.
class ClickSink final : public Component, public platform::IPointerDownHandler, public platform::IPointerClickHandler {
    void OnPointerDown(const platform::PointerEvent&) override {}
    void OnPointerClick(const platform::PointerEvent&) override {}
};

void HidePanel() {
    if (InterfaceAnimation::Singleton()) InterfaceAnimation::Singleton()->SetIsPlayerAPIUIShow(false);
}

}  // namespace

// Below 25 gives 4 bars, 25 to 49 gives 3, 50 to 74 gives 2, and 75 or more gives 1, so one bar
// stays lit at the worst delay.
int PlayerAPIInterfacePanelScript::LitBars(int delay) {
    const int level = delay < 25 ? 3 : delay < 50 ? 2 : delay < 75 ? 1 : 0;
    return level + 1;
}

void PlayerAPIInterfacePanelScript::SetNetDelayIconStatusByDelay(int delay) {
    const int lit = LitBars(delay);
    for (int i = 0; i < netDelayIconCount; ++i) {
        if (_slots.netDelayIcons[i]) _slots.netDelayIcons[i]->SetColor(i < lit ? enableColor : disableColor);
    }
}

void PlayerAPIInterfacePanelScript::Awake() {
    panelButton = Object().Get<SpriteButton>();
    netDelayIconCount = static_cast<int>(_slots.netDelayIcons.size());
}

void PlayerAPIInterfacePanelScript::Start() {
    hasShowControlTutorial = PlayerPrefsSetting::GetControlTutorialHasShow();
    auto bind = [](const Ref<SpriteButton>& button, auto action) {
        if (button) OnClick(*button, action);
    };
    bind(_slots.backToHomeButton, [this] { BackToHome(); });
    bind(_slots.switchScreenButton, [this] { SwitchScreen(); });
    bind(_slots.switchSceneButton, [this] { ShowOrHideSwitchScene(); });
    bind(_slots.playerAPISettingButton, [this] { ShowOrHidePlayerAPISettingPanel(); });
    bind(panelButton, [this] { DisableChildPanel(); });
    bind(_slots.switchControlButton, [this] { SwitchControl(); });
    bind(_slots.openKeyboardButton, [this] { SwitchKeyboard(); });
    bind(_slots.controlTutorialPanelOkButton, [this] {
        if (_slots.controlTutorialPanel) _slots.controlTutorialPanel->SetActive(false);
    });
}

void PlayerAPIInterfacePanelScript::OnEnable() {
    // Builds nothing: hiding a child that was never shown leaves it null.
    DisableChildPanel();
    StartRoutine(Timer());
    const ZorVixKeyboardManager* keyboards = ZorVixKeyboardManager::Singleton();
    if (_slots.openKeyboardButton)
        _slots.openKeyboardButton->SetIsSelected(keyboards && keyboards->IsWinKeyBoardShow());
    if (_slots.switchControlButton) {
        _slots.switchControlButton->SetIsSelected(PlayerAPILauncher::Control_status && PlayerAPILauncher::High_status);
    }
    JudgeNeedShowControlTutorial();
}

Routine PlayerAPIInterfacePanelScript::Timer() {
    for (;;) {
        // Without a launcher the delay counts as 0, which shows "0ms" and lights four bars.
        const int delay = Launcher() ? Launcher()->NetDelay() : 0;
        if (_slots.streamingDelayText) _slots.streamingDelayText->SetText(fmt::format("{}ms", delay));
        SetNetDelayIconStatusByDelay(delay);
        co_await platform::Delay(1);
    }
}

bool PlayerAPIInterfacePanelScript::isSettingPanelShow() const {
    return _settingPanel && _settingPanel->IsActiveSelf();
}

bool PlayerAPIInterfacePanelScript::isSceneChoosePanelShow() const {
    return _sceneSelectPanel && _sceneSelectPanel->IsActiveSelf();
}

// Builds the child at its first showing and reuses it from then on. Hiding before that, or an
// empty template, gives back null, so callers must store the result and test it.
Ref<SceneObject> PlayerAPIInterfacePanelScript::ShowChild(Ref<SceneObject> child, const char* name, Template build,
                                                          bool show) {
    if (!child && show && build) {
        child = Object().AddChild(name, build);
        // Its bottom just over the panel's top, to which it is anchored.
        RectTransform& place = RectOf(*child);
        place.SetAnchoredY(place.Height() + theme::Gap);
        child->SetSiblingIndex(0);
        // Its own surface takes its clicks, which would otherwise reach the panel's and close it.
        child->Add<ClickSink>();
    }
    if (child) child->SetActive(show);
    return child;
}

// Showing one child hides the other and clears its button, so at most one is open. Hiding leaves
// the other alone, which is why `DisableChildPanel` calls both setters.
void PlayerAPIInterfacePanelScript::SetSettingPanelShow(bool show) {
    _settingPanel = ShowChild(_settingPanel, "SettingPanel", _slots.settingPanelPrefab, show);
    if (show && _sceneSelectPanel) _sceneSelectPanel->SetActive(false);
    if (_slots.playerAPISettingButton) _slots.playerAPISettingButton->SetIsSelected(show);
    if (show && _slots.switchSceneButton) _slots.switchSceneButton->SetIsSelected(false);
}

void PlayerAPIInterfacePanelScript::SetSceneChoosePanelShow(bool show) {
    _sceneSelectPanel = ShowChild(_sceneSelectPanel, "SceneSelectPanel", _slots.sceneSelectPrefab, show);
    if (show && _settingPanel) _settingPanel->SetActive(false);
    if (_slots.switchSceneButton) _slots.switchSceneButton->SetIsSelected(show);
    if (show && _slots.playerAPISettingButton) _slots.playerAPISettingButton->SetIsSelected(false);
}

void PlayerAPIInterfacePanelScript::DisableChildPanel() {
    SetSettingPanelShow(false);
    SetSceneChoosePanelShow(false);
}

void PlayerAPIInterfacePanelScript::BackToHome() {
    const bool passthrough = SceneManager::Singleton() && SceneManager::Singleton()->IsPassthrough();
    if (InterfaceAnimation::Singleton()) InterfaceAnimation::Singleton()->BackToHome(!passthrough);
}

void PlayerAPIInterfacePanelScript::SwitchScreen() {
    if (Launcher()) Launcher()->SwitchScreen();
    DisableChildPanel();
}

void PlayerAPIInterfacePanelScript::SwitchControl() {
    if (Launcher()) Launcher()->SwitchControl();
    // Read after the launcher's call, so the button shows the state which that call left.
    const bool on = PlayerAPILauncher::Control_status;
    if (on) HidePanel();
    if (_slots.switchControlButton) _slots.switchControlButton->SetIsSelected(on);
    DisableChildPanel();
    // Opens the tutorials whichever way control was switched, as long as the stored value is 0.
    if (PlayerPrefsSetting::GetQuillcastControllerTutorialShow() == 0 && InterfaceAnimation::Singleton()) {
        InterfaceAnimation::Singleton()->ShowOrHideSettingRoot(true, SettingRootType::ControllerAndHandTutorials);
    }
}

void PlayerAPIInterfacePanelScript::SwitchKeyboard() {
    HidePanel();
    ZorVixKeyboardManager* keyboards = ZorVixKeyboardManager::Singleton();
    // A visible keyboard is hidden even without a launcher, but showing one needs it. With
    // neither, the button keeps its state.
    if (keyboards && keyboards->IsWinKeyBoardShow()) {
        keyboards->HideWinKeyboard(0.2f);
        if (_slots.openKeyboardButton) _slots.openKeyboardButton->SetIsSelected(false);
    } else if (Launcher()) {
        Launcher()->ShowZorvixKeyBoard();
        if (_slots.openKeyboardButton) _slots.openKeyboardButton->SetIsSelected(true);
    }
    DisableChildPanel();
}

// The stored mark is written as soon as the tutorial opens, not when its OK button is pressed. A
// later enabling closes the tutorial if it is still up.
void PlayerAPIInterfacePanelScript::JudgeNeedShowControlTutorial() {
    // The first enabling comes with the panel's making, before any stream shows it.
    if (++enableTime == 1 || !_slots.controlTutorialPanel) return;
    if (!hasShowControlTutorial) {
        _slots.controlTutorialPanel->SetActive(true);
        // Its top just under the bar's bottom, to which it is anchored.
        RectTransform& place = RectOf(*_slots.controlTutorialPanel);
        place.SetAnchoredY(-(place.Height() + theme::Gap));
        PlayerPrefsSetting::SetControlTutorialHasShow();
        hasShowControlTutorial = true;
    } else if (_slots.controlTutorialPanel->IsActiveSelf()) {
        _slots.controlTutorialPanel->SetActive(false);
    }
}

// ---- Settings ----

void PCMuteSwitcher::GetSwitcherValue() {
    _switcherValue = PlayerPrefsSetting::GetStreamingPCMuteSetting() == 1 ? 1 : 0;
}

void PCMuteSwitcher::SetSwitcherValue() {
    GlobalSliderSwitcher::SetSwitcherValue();
    if (Launcher()) Launcher()->SetPCMute(_switcherValue);
}

int PlayerAPIVolumeButtonScript::GetPlayerAPIVolume() {
    return PlayerPrefsSetting::GetStreamingVolumeSetting();
}

void PlayerAPIVolumeButtonScript::SetPlayerAPIVolume(int volume) {
    if (Launcher()) Launcher()->SetStreamVolume(volume);
}

void PlayerAPIVolumeButtonScript::Awake() {
    SpriteButtonBehaviour::Awake();
    _slider->OnValueChanged.Subscribe(this, &PlayerAPIVolumeButtonScript::OnValueChanged);
    _slider->SetMaxValue(100);
    _slider->SetWholeNumbers(true);
    // Set silently, because the handler subscribed above would count this as a change and could
    // turn back the user's own that soon follows. The calls below do the handler's work instead.
    _slider->SetValueWithoutNotify(static_cast<float>(GetPlayerAPIVolume()));
    SetPlayerAPIVolume(static_cast<int>(_slider->Value()));
    RefreshIconState();
    ApplyVolumeImage();
}

void PlayerAPIVolumeButtonScript::OnValueChanged(float value) {
    const double now = platform::Clock::Now();
    // A change within 0.2 of the last accepted one is undone. After 40 at time 10.0, 55 at 10.1
    // puts the slider back to 40, and 60 at 10.3 is taken, since a refused change does not restart
    // the wait.
    if (_lastChangedTime >= 0 && now - _lastChangedTime <= 0.2) {
        _slider->SetValueWithoutNotify(_lastChangedValue);
        return;
    }
    _lastChangedTime = now;
    _lastChangedValue = value;
    SetPlayerAPIVolume(static_cast<int>(value));
    RefreshIconState();
    ApplyVolumeImage();
}

void PlayerAPIVolumeButtonScript::RefreshIconState() {
    // The slider decides here, so moving it off 0 also ends a mute.
    _isVolumeOn = _slider->Value() != 0;
    IconOf(Object()).SetSprite(_isVolumeOn ? "volume_up"_icon : "volume_off"_icon);
}

void PlayerAPIVolumeButtonScript::ApplyVolumeImage() {
    // Whole steps of 12: 100 and 96 both give 8 marks, 95 gives 7, and 11 gives none though the
    // sound is on. While muted the marks are disabled but still follow the slider.
    const int steps = static_cast<int>(_slider->Value()) / 12;
    for (int i = static_cast<int>(_volumeItemList.size()) - 1; i >= 0; --i) {
        if (!_volumeItemList[i]) continue;
        _volumeItemList[i]->SetDisabled(!_isVolumeOn);
        _volumeItemList[i]->SetIsSelected(i < steps);
    }
}

void PlayerAPIVolumeButtonScript::OnButtonClicked() {
    // Runs before the flip, so the button is selected when the click mutes.
    if (_spriteButton) _spriteButton->SetIsSelected(_isVolumeOn);
    _isVolumeOn = !_isVolumeOn;
    int volume = 0;
    if (_isVolumeOn) {
        // A mute sends 0 but leaves the slider, so 40 comes back as 40 at the next click. With the
        // slider at 0 there is no level to come back to, and 1 is used.
        const float value = _slider->Value() == 0 ? 1 : _slider->Value();
        _slider->SetValueWithoutNotify(value);
        volume = static_cast<int>(value);
    }
    SetPlayerAPIVolume(volume);
    // `RefreshIconState` would not do here: it takes `_isVolumeOn` from the slider, which would
    // undo a mute at 40.
    IconOf(Object()).SetSprite(_isVolumeOn ? "volume_up"_icon : "volume_off"_icon);
    ApplyVolumeImage();
}

void PlayerAPIVolumeButtonItemScript::OnButtonClicked() {
    const SceneObject* marks = Object().Parent();
    if (!marks) return;
    // Counted from the last sibling up: with 8 marks, the last gives 12, index 5 gives 36, and
    // index 0 gives 100, where 8 steps of 12 would reach only 96.
    const int n = static_cast<int>(marks->Children().size()) - Object().SiblingIndex();
    _slider->SetValue(n >= 8 ? 100.0F : static_cast<float>(n * 12));
}

}  // namespace RidizuZO
