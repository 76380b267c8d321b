#pragma once

#include "controls/bases/BaseSliderControlScript.h"

namespace RidizuZO {

/// How bright the environment's own lights are, from 0 to 4. It keeps the level in the settings.
class CinemaLuminanceSlider final : public BaseSliderControlScript {
public:
    CinemaLuminanceSlider() : BaseSliderControlScript(Steps(0, 4)) {}

private:
    void InitSliderValue() override;
    void OnValueChanged(float value) override;
};

}  // namespace RidizuZO
