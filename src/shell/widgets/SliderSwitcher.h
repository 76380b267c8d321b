#pragma once

#include "shell/widgets/SpriteButtonBehaviour.h"

namespace platform {
class Graphic;
class Slider;
}  // namespace platform

namespace RidizuZO {

/// The behaviour of an on/off switch, on an object made by `Switch`. A subclass says where the value lives:
///
///     void GetSwitcherValue() override { _switcherValue = PlayerPrefsSetting::GetContinueWatch(); }
///     void SetSwitcherValue() override {
///         SliderSwitcher::SetSwitcherValue();
///         PlayerPrefsSetting::SetContinueWatch(IsOn());
///     }
class SliderSwitcher : public SpriteButtonBehaviour {
public:
    bool IsOn() const { return _switcherValue != 0; }

    /// Greys the switch and its row out, so that it ignores clicks, or restores them. The value stays.
    virtual void SetEnable(bool isEnable);

protected:
    void Awake() override;
    /// Shows the stored state at once.
    void OnEnable() override;
    void OnButtonClicked() override;

    /// Reads the state into `_switcherValue`.
    virtual void GetSwitcherValue() = 0;
    /// Flips `_switcherValue`. An override calls this, then applies and stores the new state.
    virtual void SetSwitcherValue();

    /// Moves the handle to `_switcherValue`.
    void ShowSwitcherValue(bool needAnimation);

    /// 0 is off and 1 is on.
    float _switcherValue = 0;
    Ref<Slider> _slider;

private:
    void FindParts();

    Ref<Graphic> _icon;
    Ref<Graphic> _label;
    Ref<SceneObject> _fill;
    Ref<SceneObject> _handle;
    Tween _sliderTweener;
};

}  // namespace RidizuZO
