#pragma once

#include "shell/theme/Controls.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {

/// One of the three buttons of a stepper over a whole-number setting. Plus and minus step once when they are released,
/// and repeat when they are held for a second. The third shows the value and restores the default.
class AdvancedOffsetButton : public SpriteButtonBehaviour {
public:
    enum class ButtonType { Add, Sub, Reset };

    AdvancedOffsetButton(ButtonType type, Text& text) : _text(text), _type(type) {}

protected:
    virtual int GetCurrentValue() = 0;
    virtual int GetMaxValue() = 0;
    virtual int GetMinValue() = 0;
    virtual int GetDefaultValue() = 0;
    virtual int GetIntervalValue() = 0;
    /// Writes the current value into `_text`.
    virtual void SetText() = 0;
    /// Applies and stores the value. `SetText` follows.
    virtual void SetCurrentValue(int value) = 0;

    Ref<Text> _text;

private:
    void OnEnable() override;
    void OnDisable() override { _press.Stop(); }
    void OnButtonDown() override;
    void OnButtonUp() override;
    void OnButtonClicked() override;

    Routine RepeatWhileHeld();
    void Step();

    ButtonType _type;
    RoutineHandle _press;
    bool _isRepeating = false;
};

/// Adds the buttons NAME + "Sub", "Reset" and "Add" to a `SettingRow`, each with a `Stepper`.
template <std::derived_from<AdvancedOffsetButton> Stepper>
void AddStepper(SceneObject& row, const std::string& name) {
    using enum AdvancedOffsetButton::ButtonType;
    const Place step{.size = {theme::TargetSmall}};
    const ButtonLook stepLook{.style = ButtonStyle::Filled, .repeats = true};
    auto& sub = IconButton(row, name + "Sub", theme::icons::Subtract, step, stepLook);
    auto& reset =
        TextButton(row, name + "Reset", {}, {.size = {144, theme::TargetSmall}}, {.style = ButtonStyle::Ghost});
    auto& add = IconButton(row, name + "Add", theme::icons::Add, step, stepLook);
    sub.Object().Add<Stepper>(Sub, CaptionOf(reset));
    reset.Object().Add<Stepper>(Reset, CaptionOf(reset));
    add.Object().Add<Stepper>(Add, CaptionOf(reset));
}

}  // namespace RidizuZO
