#pragma once

#include "controls/bases/BaseSliderControlScript.h"

// Two sliders of the scene menu. Each has the levels 0 to 4, and keeps its own in the settings.

namespace RidizuZO {

/// Usable only where there are seats.
class SeatHeightSlider final : public BaseSliderControlScript {
public:
    SeatHeightSlider() : BaseSliderControlScript(Steps(0, 4)) {}

private:
    void Awake() override;
    void OnEnable() override { OnCurrentSceneChanged(); }
    void InitSliderValue() override;
    void OnValueChanged(float value) override;
    void OnCurrentSceneChanged();
};

/// How much light the screen casts into the room.
class ReflectedLightSlider final : public BaseSliderControlScript {
public:
    ReflectedLightSlider() : BaseSliderControlScript(Steps(0, 4)) {}

private:
    void InitSliderValue() override;
    void OnValueChanged(float value) override;
};

}  // namespace RidizuZO
