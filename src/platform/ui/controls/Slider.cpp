/*
 * Keeps a value within limits and shows it by the anchors of an optional fill and handle. Presses
 * and drags both go through Follow, which turns the pointer's ray into an allowed value and sets
 * it with notification; changes of range or rounding refit the value silently.
 */
#include "platform/ui/controls/Slider.h"

#include "platform/ui/controls/Track.h"
#include "platform/ui/graphics/CanvasGroup.h"

namespace platform {

void Slider::SetValue(float value) {
    const float before = _value;
    SetValueWithoutNotify(value);
    if (_value != before) OnValueChanged.Raise(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    // NaN would pass through the clamp, and as it differs from itself, SetValue would raise the
    // event every time.
    if (std::isnan(value)) return;
    _value = Allowed(value);
    PlaceParts();
}

void Slider::SetRange(float min, float max) {
    _min = min;
    // A maximum below the minimum collapses the range to the minimum, since std::clamp needs
    // ordered limits.
    _max = std::max(min, max);
    SetValueWithoutNotify(_value);
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    _wholeNumbers = wholeNumbers;
    SetValueWithoutNotify(_value);
}

bool Slider::IsInteractable() const {
    return _isInteractable && CanvasGroup::AllowsInteraction(Object());
}

std::optional<float> Slider::ValueAt(const Ray& ray) const {
    const Ref<RectTransform>& part = _parts.handle ? _parts.handle : _parts.fill;
    const std::optional<float> along = part ? track::PointedAt(*part, _parts.axis, ray) : std::nullopt;
    if (!along) return std::nullopt;
    return Allowed(Lerp(_min, _max, *along));
}

float Slider::Allowed(float value) const {
    // The limits win over rounding: with whole numbers and a maximum of 2.5, 2.6 rounds to 3 and
    // ends as 2.5.
    return std::clamp(_wholeNumbers ? std::round(value) : value, _min, _max);
}

void Slider::Follow(const PointerEvent& event) {
    if (const auto value = ValueAt(event.ray); value && IsInteractable()) SetValue(*value);
}

void Slider::PlaceParts() {
    const float along = NormalizedValue();
    if (_parts.fill) track::Span(*_parts.fill, _parts.axis, 0, along);
    if (_parts.handle) track::Span(*_parts.handle, _parts.axis, along, along);
}

Tween TweenSliderValue(Slider& slider, float goal, float seconds) {
    // Steps through SetValue, so listeners hear of each change on the way.
    return TweenValue(
        slider, "value", [&slider] { return slider.Value(); }, [&slider](float value) { slider.SetValue(value); }, goal,
        seconds);
}

}  // namespace platform
