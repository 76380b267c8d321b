#include "pcstream/panel/PlayerAPIInterfacePanelScript.h"

#include "foundation/settings/PlayerPrefsSetting.h"
#include "pcstream/PlayerAPILauncher.h"
#include "platform/core/Clock.h"
#include "playback/environment/SceneManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/widgets/SpriteButton.h"
#include "shell/widgets/ZorvixSlider.h"
#include "textentry/ZorVixKeyboardManager.h"

namespace RidizuZO {
namespace {

PlayerAPILauncher* Launcher() {
    return PlayerAPILauncher::Singleton();
}

void HidePanel() {
    if (InterfaceAnimation::Singleton()) InterfaceAnimation::Singleton()->SetIsPlayerAPIUIShow(false);
}

}  // namespace

void BuildStreamSettingsPage(SceneObject& page);

int PlayerAPIInterfacePanelScript::LitBars(int delay) {
    const int level = delay < 25 ? 3 : delay < 50 ? 2 : delay < 75 ? 1 : 0;
    return level + 1;
}

void PlayerAPIInterfacePanelScript::SetNetDelayIconStatusByDelay(int delay) {
    const int lit = LitBars(delay);
    for (int i = 0; i < std::ssize(_slots.netDelayIcons); ++i) {
        if (_slots.netDelayIcons[i]) _slots.netDelayIcons[i]->SetColor(i < lit ? enableColor : disableColor);
    }
}

void PlayerAPIInterfacePanelScript::Start() {
    hasShowControlTutorial = PlayerPrefsSetting::GetControlTutorialHasShow();
    auto bind = [](const Ref<SpriteButton>& button, auto action) {
        if (button) OnClick(*button, action);
    };
    bind(_slots.backToHomeButton, [this] { BackToHome(); });
    bind(_slots.switchScreenButton, [this] { SwitchScreen(); });
    bind(_slots.playerAPISettingButton, [this] { SetSettingPanelShow(!isSettingPanelShow()); });
    bind(_slots.switchControlButton, [this] { SwitchControl(); });
    bind(_slots.openKeyboardButton, [this] { SwitchKeyboard(); });
    bind(_slots.controlTutorialPanelOkButton, [this] {
        if (_slots.controlTutorialPanel) _slots.controlTutorialPanel->SetActive(false);
    });
}

void PlayerAPIInterfacePanelScript::OnEnable() {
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
        const int delay = Launcher() ? Launcher()->NetDelay() : 0;
        if (_slots.streamingDelayText) _slots.streamingDelayText->SetText(fmt::format("{}ms", delay));
        SetNetDelayIconStatusByDelay(delay);
        co_await platform::Delay(1);
    }
}

bool PlayerAPIInterfacePanelScript::isSettingPanelShow() const {
    return _settingPanel && _settingPanel->IsActiveSelf();
}

void PlayerAPIInterfacePanelScript::SetSettingPanelShow(bool show) {
    if (!_settingPanel && show) {
        _settingPanel = Object().AddChild("SettingPanel", BuildStreamSettingsPage);
    }
    if (_settingPanel) _settingPanel->SetActive(show);
    if (_slots.playerAPISettingButton) _slots.playerAPISettingButton->SetIsSelected(show);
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
    const bool on = PlayerAPILauncher::Control_status;
    if (on) HidePanel();
    if (_slots.switchControlButton) _slots.switchControlButton->SetIsSelected(on);
    DisableChildPanel();
    if (PlayerPrefsSetting::GetQuillcastControllerTutorialShow() == 0 && InterfaceAnimation::Singleton()) {
        InterfaceAnimation::Singleton()->ShowOrHideSettingRoot(true, SettingRootType::ControllerAndHandTutorials);
    }
}

void PlayerAPIInterfacePanelScript::SwitchKeyboard() {
    HidePanel();
    ZorVixKeyboardManager* keyboards = ZorVixKeyboardManager::Singleton();
    if (keyboards && keyboards->IsWinKeyBoardShow()) {
        keyboards->HideWinKeyboard(0.2f);
        if (_slots.openKeyboardButton) _slots.openKeyboardButton->SetIsSelected(false);
    } else if (Launcher()) {
        Launcher()->ShowZorvixKeyBoard();
        if (_slots.openKeyboardButton) _slots.openKeyboardButton->SetIsSelected(true);
    }
    DisableChildPanel();
}

void PlayerAPIInterfacePanelScript::JudgeNeedShowControlTutorial() {
    // The first enabling comes with the panel's making, before any stream shows it.
    if (++enableTime == 1 || !_slots.controlTutorialPanel) return;
    if (!hasShowControlTutorial) {
        _slots.controlTutorialPanel->SetActive(true);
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

void PlayerAPIVolumeButtonScript::Awake() {
    SpriteButtonBehaviour::Awake();
    _slider->OnValueChanged.Subscribe(this, &PlayerAPIVolumeButtonScript::OnValueChanged);
    _slider->SetMaxValue(100);
    _slider->SetWholeNumbers(true);
    _slider->SetValueWithoutNotify(static_cast<float>(PlayerPrefsSetting::GetStreamingVolumeSetting()));
    if (Launcher()) Launcher()->SetStreamVolume(static_cast<int>(_slider->Value()));
    RefreshIconState();
}

void PlayerAPIVolumeButtonScript::OnValueChanged(float value) {
    const double now = platform::Clock::Now();
    if (_lastChangedTime >= 0 && now - _lastChangedTime <= 0.2) {
        _slider->SetValueWithoutNotify(_lastChangedValue);
        return;
    }
    _lastChangedTime = now;
    _lastChangedValue = value;
    if (Launcher()) Launcher()->SetStreamVolume(static_cast<int>(value));
    RefreshIconState();
}

void PlayerAPIVolumeButtonScript::RefreshIconState() {
    _isVolumeOn = _slider->Value() != 0;
}

void PlayerAPIVolumeButtonScript::OnButtonClicked() {
    if (_spriteButton) _spriteButton->SetIsSelected(_isVolumeOn);
    _isVolumeOn = !_isVolumeOn;
    int volume = 0;
    if (_isVolumeOn) {
        const float value = _slider->Value() == 0 ? 1 : _slider->Value();
        _slider->SetValueWithoutNotify(value);
        volume = static_cast<int>(value);
    }
    if (Launcher()) Launcher()->SetStreamVolume(volume);
}

}  // namespace RidizuZO
