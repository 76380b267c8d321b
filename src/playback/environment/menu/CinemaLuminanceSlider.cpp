/*
 * Carries the brightness level from the settings to the slider, and from the slider to the
 * environment and back to the settings.
 */
#include "playback/environment/menu/CinemaLuminanceSlider.h"

#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"

namespace RidizuZO {

void CinemaLuminanceSlider::InitSliderValue() {
    SetUIValue(PlayerPrefsSetting::GetSceneBrightness());
}

void CinemaLuminanceSlider::OnValueChanged(float value) {
    BaseSliderControlScript::OnValueChanged(value);
    // The cast gives the whole number that ChangeBrightness uses as an index.
    ActionManager::OnBrightnessChanged.Raise(int(value));
    PlayerPrefsSetting::SetSceneBrightness(int(value));
}

}  // namespace RidizuZO
