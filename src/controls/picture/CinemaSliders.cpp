/*
 * Ties two sliders of the cinema to the settings. Each shows its stored level, and on a change
 * stores the new one and raises an event for the scene to follow.
 */
#include "controls/picture/CinemaSliders.h"

#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "playback/environment/SceneManager.h"

namespace RidizuZO {

void SeatHeightSlider::Awake() {
    BaseSliderControlScript::Awake();
    ActionManager::OnCurrentSceneChanged.Subscribe(this, &SeatHeightSlider::OnCurrentSceneChanged);
}

void SeatHeightSlider::InitSliderValue() {
    SetUIValue(PlayerPrefsSetting::GetSeatHeight());
}

void SeatHeightSlider::OnValueChanged(float value) {
    BaseSliderControlScript::OnValueChanged(value);
    PlayerPrefsSetting::SetSeatHeight(int(value));
    // The seat type itself is unchanged. The height is stored first, so a listener that reads the
    // setting gets the new one.
    ActionManager::OnSeatTypeChanged.Raise(SceneManager::Singleton()->CurrentSeatType());
}

void SeatHeightSlider::OnCurrentSceneChanged() {
    SetInteractable(!SceneManager::Singleton()->ScreenCanChange());
}

void ReflectedLightSlider::InitSliderValue() {
    SetUIValue(PlayerPrefsSetting::GetReflectedLight());
}

void ReflectedLightSlider::OnValueChanged(float value) {
    BaseSliderControlScript::OnValueChanged(value);
    // The level travels with the event, since the setting still holds the old one at this point.
    ActionManager::OnReflectedlightChanged.Raise(int(value));
    PlayerPrefsSetting::SetReflectedLights(int(value));
}

}  // namespace RidizuZO
