/*
 * Runs the three tone sliders through one base class, to which each subclass gives its setting's
 * functions and the screen's method. A change by the user is applied and stored; one from outside
 * takes the same method but skips the setting.
 */
#include "controls/picture/ToneSliders.h"

#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/widgets/ZorvixSlider.h"

namespace RidizuZO {

void ToneSliderScript::Awake() {
    AdvancedSettingSliderControlScript::Awake();
    // Saturation passes no event, so the pointer is null there.
    if (_tone.onListenerValueChanged) {
        _tone.onListenerValueChanged->Subscribe(this, &ToneSliderScript::OnListenerValueChanged);
    }
}

void ToneSliderScript::OnValueChanged(float value) {
    AdvancedSettingSliderControlScript::OnValueChanged(value);
    // The entries run from 0 to 20 in ones, so a position is its own value and needs no ValueAt.
    std::invoke(_tone.apply, VideoTextureManager::Singleton(), value);
    _tone.store(value);
}

void ToneSliderScript::OnListenerValueChanged(float value) {
    // A notification would treat this as the user's change and store it.
    _slider->SetValueWithoutNotify(value);
    std::invoke(_tone.apply, VideoTextureManager::Singleton(), value);
}

SaturationSliderScript::SaturationSliderScript()
    : ToneSliderScript({PlayerPrefsSetting::GetSaturation, PlayerPrefsSetting::SetSaturation,
                        &VideoTextureManager::SetSaturation}) {}

LuminanceSliderScript::LuminanceSliderScript()
    : ToneSliderScript({PlayerPrefsSetting::GetLuminance, PlayerPrefsSetting::SetLuminance,
                        &VideoTextureManager::SetLuminance, &ActionManager::OnListenerLuminanceValueChanged}) {}

ContrastSliderScript::ContrastSliderScript()
    : ToneSliderScript({PlayerPrefsSetting::GetContrast, PlayerPrefsSetting::SetContrast,
                        &VideoTextureManager::SetContrast, &ActionManager::OnListenerContrastValueChanged}) {}

}  // namespace RidizuZO
