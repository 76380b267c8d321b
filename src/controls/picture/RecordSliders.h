#pragma once

#include "controls/bases/AdvancedSettingSliderControlScript.h"

// Sliders whose values belong to the medium. The screen applies a record's values by itself when it opens, so these
// only show them, and apply and store what the user changes.

namespace RidizuZO {

/// How near a picture that surrounds the viewer is. Hidden for a flat one.
class ZoomSliderScript final : public AdvancedSettingSliderControlScript {
public:
    ZoomSliderScript() : AdvancedSettingSliderControlScript(Steps(-10, 10)) {}

private:
    void Awake() override;
    void Refresh() override;
    void OnValueChanged(float value) override;
    void CheckShowState();
    void OnScrollScaleScreen(float depth);
};

/// The roll of the picture, in quarter turns.
class RotateSliderScript final : public AdvancedSettingSliderControlScript {
public:
    RotateSliderScript() : AdvancedSettingSliderControlScript(Steps(-270, 270, 90)) {}

private:
    void Refresh() override;
    void OnValueChanged(float value) override;
};

/// The height of the picture. That of the flat screen is the exception: it is kept for each environment.
class HeightSliderScript final : public AdvancedSettingSliderControlScript {
public:
    HeightSliderScript() : AdvancedSettingSliderControlScript(Steps(-10, 10)) {}

private:
    void Awake() override;
    void Refresh() override;
    void OnValueChanged(float value) override;
    void CheckShowState();
};

/// How far apart the two pictures of a stereo medium are. Depth shows while it is dragged.
class Offset3DSliderScript final : public AdvancedSettingSliderControlScript {
public:
    Offset3DSliderScript() : AdvancedSettingSliderControlScript(Steps(-10, 10, 1, 10)) {}

private:
    void Awake() override;
    void Refresh() override;
    void OnValueChanged(float value) override;
    void HandleDrag(bool endDrag) override;
};

}  // namespace RidizuZO
