/*
 * Keeps a value and a size, both clamped to 0 to 1, and shows them by the anchors of a handle. The
 * handle's low end lies at the value times the track it leaves free, and dragging inverts that
 * formula.
 */
#include "platform/ui/controls/Scrollbar.h"

#include <utility>

#include "platform/ui/controls/Track.h"
#include "platform/ui/graphics/CanvasGroup.h"

namespace platform {
namespace {

constexpr float ShortestHandle = 0.1f;

}  // namespace

void Scrollbar::SetValue(float value) {
    const float before = _value;
    SetValueWithoutNotify(value);
    if (_value != before) OnValueChanged.Raise(_value);
}

// The handle is placed when it is added and after each change, so a value that stays leaves it where it is.
void Scrollbar::SetValueWithoutNotify(float value) {
    const float before = std::exchange(_value, Clamp01(value));
    if (before != _value) PlaceHandle();
}

void Scrollbar::SetSize(float size) {
    const float before = std::exchange(_size, Clamp01(size));
    if (before != _size) PlaceHandle();
}

void Scrollbar::OnPointerDown(const PointerEvent& event) {
    const std::optional<float> along = track::PointedAt(*_parts.handle, _parts.axis, event.ray);
    if (!along) return;
    // With size 0.25 and value 1 the handle starts at 0.75, so a press at 0.8 gives a grip of
    // 0.05, which is on the handle and moves nothing.
    _grip = *along - _value * (1 - HandleLength());
    if (_grip >= 0 && _grip <= HandleLength()) return;
    // A press beside the handle grips its middle, and goes through OnDrag so that the same
    // conditions apply.
    _grip = HandleLength() / 2;
    Scrollbar::OnDrag(event);
}

void Scrollbar::OnDrag(const PointerEvent& event) {
    const std::optional<float> along = track::PointedAt(*_parts.handle, _parts.axis, event.ray);
    // A size below 1 also keeps the divisor below above zero.
    if (along && _size < 1 && CanvasGroup::AllowsInteraction(Object())) {
        SetValue((*along - _grip) / (1 - HandleLength()));
    }
}

float Scrollbar::HandleLength() const {
    return std::max(_size, ShortestHandle);
}

void Scrollbar::PlaceHandle() {
    const float from = _value * (1 - HandleLength());
    track::Span(*_parts.handle, _parts.axis, from, from + HandleLength());
}

}  // namespace platform
