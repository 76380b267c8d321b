/*
 * Turns aspects of the screen on and off. The toggle buttons share one path: a click or a reset
 * calls Switch, which calls SetOn if the state differs and then redraws the button, as do the
 * events for a new medium, layout, forced mono or frame lock. They keep no flag of their own,
 * since IsOn asks the record or the screen. The side by side switcher holds a value instead, and
 * loads it from the record.
 */
#include "controls/picture/ScreenSwitches.h"

#include "controls/CurrentMedia.h"
#include "foundation/ActionManager.h"
#include "playback/screen/VideoTextureManager.h"
#include "playback/subtitles/SubtitleUpdateScript.h"

namespace RidizuZO {
namespace {

VideoTextureManager& Screen() {
    return *VideoTextureManager::Singleton();
}

bool IsStereo() {
    return Screen().CurTextureDirection() != TextureDirection::Same;
}

}  // namespace

void ScreenToggleButton::Awake() {
    SpriteButtonWithTipBehaviour::Awake();
    ActionManager::OnCurrentMediaFileChanged.Subscribe(this, &ScreenToggleButton::Refresh);
    ActionManager::OnTextureDirectionChanged.Subscribe(this, &ScreenToggleButton::Refresh);
    ActionManager::OnForceMonoscopicChanged.Subscribe(this, &ScreenToggleButton::Refresh);
    ActionManager::OnLockFrameChanged.Subscribe(this, &ScreenToggleButton::Refresh);
}

void ScreenToggleButton::OnEnable() {
    SpriteButtonWithTipBehaviour::OnEnable();
    Refresh();
}

void ScreenToggleButton::Switch(bool isOn) {
    // A reset of a button that is already off thus stores nothing and leaves the screen alone.
    if (isOn != IsOn()) SetOn(isOn);
    Refresh();
}

void ScreenToggleButton::Refresh() {
    // An unusable button looks unselected although its choice remains in the record, and shows
    // that choice again once it is usable.
    _spriteButton->SetIsSelected(IsOn() && IsUsable());
    _spriteButton->SetDisabled(!IsUsable());
}

bool ExchangeEyeButton::IsOn() const {
    return CurrentMedia::Get(&MediaFields::ExchangeEye);
}

void ExchangeEyeButton::SetOn(bool isOn) {
    // IsOn reads the record, so the choice has to be stored before Switch redraws the button.
    CurrentMedia::Store(&MediaFields::ExchangeEye, DBMediaTableColumn::ExchangeEye, isOn);
    Screen().SetExchangeEyeTexture(isOn);
}

bool ExchangeEyeButton::IsUsable() const {
    return IsStereo() && !Screen().IsForceMonoscopic();
}

bool MonoscopicButton::IsOn() const {
    return CurrentMedia::Get(&MediaFields::Monoscopic);
}

void MonoscopicButton::SetOn(bool isOn) {
    CurrentMedia::Store(&MediaFields::Monoscopic, DBMediaTableColumn::Monoscopic, isOn);
    Screen().SetForceMonoscopic(isOn);
}

bool MonoscopicButton::IsUsable() const {
    // Forced mono does not count here, unlike for the exchange of eyes, or the user could not turn
    // it off again.
    return IsStereo();
}

bool CurveScreenButton::IsOn() const {
    return Screen().IsCurveScreen();
}

void CurveScreenButton::SetOn(bool isOn) {
    Screen().SetIsCurveScreen(isOn);
    // The scale of the subtitles takes the curve into account, so it is calculated again with the
    // new state.
    SubtitleUpdateScript::Singleton()->CalculateSubtitleScale(isOn);
}

void FrameLockerButton::Awake() {
    ScreenToggleButton::Awake();
    ActionManager::OnTextureAngleTypeChanged.Subscribe(this, [this] {
        // Goes through Switch, so a screen that is not locked is left alone.
        if (!CurrentMedia::IsFlat()) Reset();
    });
}

bool FrameLockerButton::IsOn() const {
    return Screen().IsFrameLock();
}

void FrameLockerButton::SetOn(bool isOn) {
    Screen().SetFrameLock(isOn);
}

void FullScreenSBSSwitcher::Awake() {
    AdvancedSliderSwitcher::Awake();
    ActionManager::OnTextureDirectionChanged.Subscribe(this, &FullScreenSBSSwitcher::OnTextureDirectionChanged);
    ActionManager::OnTextureAngleTypeChanged.Subscribe(this, &FullScreenSBSSwitcher::NeedShowButton);
    ActionManager::OnCurrentMediaFileChanged.Subscribe(this, [this] {
        // The choice of the new record replaces that of the last medium before it is shown.
        GetSwitcherValue();
        ShowSwitcherValue(false);
    });
    NeedShowButton();
}

void FullScreenSBSSwitcher::GetSwitcherValue() {
    _switcherValue = CurrentMedia::Get(&MediaFields::FullScreenSBS);
}

void FullScreenSBSSwitcher::SetSwitcherValue() {
    AdvancedSliderSwitcher::SetSwitcherValue();
    Screen().SetPlaneVideoFullScreenSbs(IsOn());
    CurrentMedia::Store(&MediaFields::FullScreenSBS, DBMediaTableColumn::FullScreenSBS, IsOn());
}

void FullScreenSBSSwitcher::OnTextureDirectionChanged(TextureDirection direction) {
    // A frame with one picture has no halves, so the mode is off whatever the record says. The
    // record is not changed, and its choice returns with a stereo layout.
    Screen().SetPlaneVideoFullScreenSbs(direction != TextureDirection::Same &&
                                        CurrentMedia::Get(&MediaFields::FullScreenSBS));
    NeedShowButton();
}

void FullScreenSBSSwitcher::NeedShowButton() {
    // Two separate conditions: a flat picture without stereo keeps the row with the switch
    // disabled, while a surrounding one hides the whole row through the parent.
    SetEnable(IsStereo());
    Object().Parent()->SetActive(CurrentMedia::IsFlat());
}

}  // namespace RidizuZO
