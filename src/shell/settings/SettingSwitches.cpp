/*
 * What the switches do beyond reading and storing a value. The three Apply methods pass a setting
 * that StoredSwitcher has just stored on to the manager that uses it. Mirroring, passthrough and
 * the debug overlay read their state from the live object instead of the preferences.
 */
#include "shell/settings/SettingSwitches.h"

#include "foundation/LogHelper.h"
#include "media/thumbnails/VideoInfoToolManager.h"
#include "platform/headset/Headset.h"
#include "playback/environment/SceneManager.h"
#include "playback/environment/ScreenFadeScript.h"
#include "playback/layers/OverlayLayerManager.h"
#include "shell/settings/FPSCounterScript.h"
#include "shell/widgets/AudioManager.h"
#include "shell/widgets/TipsManager.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {
namespace {

void SetMirroring(bool isOn) {
    Headset::Current().Settings().mirroring = isOn;
    PlayerPrefsSetting::SetScreenMirroring(isOn);
    TipsManager::Singleton()->ShowTips(isOn ? "Tips_MirrorTurnedOn"_term : "Tips_MirrorTurnedOff"_term,
                                       TipLevel::Normal);
}

// The setting changes between the two fades, after a further half second, so the change itself is
// hidden from view.
Routine SwitchMirroringOff() {
    co_await ScreenFadeScript::Singleton()->FadeOut();
    co_await Delay(0.5);
    SetMirroring(false);
    co_await ScreenFadeScript::Singleton()->FadeIn();
}

}  // namespace

void OverlaySwitcher::Apply(bool isOn) {
    OverlayLayerManager::Singleton()->SetUseOverlay(isOn);
}

void ShowThumbnailSwitcher::Apply(bool isOn) {
    VideoInfoToolManager::Singleton()->IsAllowGetTumbnail = isOn;
}

void AudioEffectSwitcher::Apply(bool isOn) {
    AudioManager::Singleton()->EnableAudio = isOn;
}

// Mirroring stays set in the headset until the fade-out is over. Counting a running switch-off as
// off keeps a refresh in that time from turning the switch back on.
void ScreenMirroring::GetSwitcherValue() {
    _switcherValue = Headset::Current().Settings().mirroring && !_switchingOff.IsRunning();
}

void ScreenMirroring::SetSwitcherValue() {
    // A press during the fade is dropped before the base is called, so no second routine can start
    // and the switch keeps its state.
    if (_switchingOff.IsRunning()) return;
    GlobalSliderSwitcher::SetSwitcherValue();
    if (IsOn()) return SetMirroring(true);
    // Not a routine of this switch: closing the panel would end it, and leave the view black.
    _switchingOff = ScreenFadeScript::Singleton()->StartRoutine(SwitchMirroringOff());
}

void PassThroughSwitcher::Awake() {
    GlobalSliderSwitcher::Awake();
    // The same Refresh serves a second event, so the switch follows passthrough when a button
    // elsewhere toggles it.
    ActionManager::OnPassThroughChanged.Subscribe(this, &PassThroughSwitcher::Refresh);
}

void PassThroughSwitcher::GetSwitcherValue() {
    _switcherValue = SceneManager::Singleton()->IsPassthrough();
}

void PassThroughSwitcher::SetSwitcherValue() {
    GlobalSliderSwitcher::SetSwitcherValue();
    SceneManager::Singleton()->SetPassthrough(IsOn());
}

void ShowFPSSwitcher::SetSwitcherValue() {
    GlobalSliderSwitcher::SetSwitcherValue();
    // Built on first use and kept; later presses only show or hide it. Until then the switch reads
    // as off.
    if (!_overlay) _overlay = Instantiate({"DebugInfo", BuildDebugInfo});
    _overlay->SetActive(IsOn());
    ZorvixEventTrackManager::IsDebugInfoShow = IsOn();
    LogHelper::Debug("ShowDebugInfo Canvas");
}

}  // namespace RidizuZO
