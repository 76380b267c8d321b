/*
 * A press starts a routine that waits out the hold time before its first step. The release steps
 * only if that wait was still running, so a long hold gets no extra step at its end.
 */
#include "controls/bases/AdvancedOffsetButton.h"

namespace RidizuZO {
namespace {

constexpr double RepeatSeconds = 0.06;
constexpr double HoldSeconds = 16 * RepeatSeconds;

}  // namespace

void AdvancedOffsetButton::OnEnable() {
    if (_type == ButtonType::Reset) SetText();
}

void AdvancedOffsetButton::OnButtonClicked() {
    if (_type != ButtonType::Reset) return;
    SetCurrentValue(GetDefaultValue());
    SetText();
}

void AdvancedOffsetButton::OnButtonDown() {
    if (_type != ButtonType::Reset) _press = StartRoutine(RepeatWhileHeld());
}

void AdvancedOffsetButton::OnButtonUp() {
    // False for the reset button, and after `OnDisable` has stopped the routine, so such a release
    // changes nothing.
    if (!_press.IsRunning()) return;
    _press.Stop();
    if (!_isRepeating) Step();
}

Routine AdvancedOffsetButton::RepeatWhileHeld() {
    _isRepeating = false;
    co_await Delay(HoldSeconds);
    _isRepeating = true;
    while (true) {
        Step();
        co_await Delay(RepeatSeconds);
    }
}

void AdvancedOffsetButton::Step() {
    const int value = GetCurrentValue();
    const int step = _type == ButtonType::Add ? GetIntervalValue() : -GetIntervalValue();
    // From 1950 with an interval of 100 and a maximum of 2000 this gives 2000; a further step
    // changes and stores nothing.
    const int next = std::clamp(value + step, GetMinValue(), GetMaxValue());
    if (next == value) return;
    SetCurrentValue(next);
    SetText();
}

}  // namespace RidizuZO
