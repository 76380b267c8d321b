#pragma once

#include "platform/ui/layout/RectTransform.h"
#include "platform/ui/pointer/PointerEvent.h"

namespace platform {

/// Picks a value between two limits: a press moves the handle to the pointer, and a drag takes it along. Main thread.
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    /// The slider sets the anchors of both parts along its axis, so each travels the length of its parent.
    struct Parts {
        Ref<RectTransform> fill;    ///< Optional.
        Ref<RectTransform> handle;  ///< Optional.
        Axis axis = Horizontal;     ///< The value grows to the right, or upwards.
    };

    explicit Slider(Parts parts) : _parts(std::move(parts)) {}

    float Value() const { return _value; }
    /// From 0 at the minimum to 1 at the maximum.
    float NormalizedValue() const { return InverseLerp(_min, _max, _value); }
    /// Keeps the value within the limits, and raises `OnValueChanged` if that changes it.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    /// 0 and 1 at first. The value is moved inside new limits without `OnValueChanged`.
    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetRange(float min, float max);
    void SetMaxValue(float max) { SetRange(_min, max); }
    void SetWholeNumbers(bool wholeNumbers);

    /// Its own flag and those of its canvas groups. It can be set from code either way.
    bool IsInteractable() const;
    void SetInteractable(bool isInteractable) { _isInteractable = isInteractable; }

    /// The value that a press along this ray would set; absent when the ray points away.
    std::optional<float> ValueAt(const Ray& ray) const;

    void OnPointerDown(const PointerEvent& event) override { Follow(event); }
    void OnDrag(const PointerEvent& event) override { Follow(event); }
    bool DragsAtOnce() const override { return true; }

    Event<float> OnValueChanged;

protected:
    void OnAdded() override { PlaceParts(); }

private:
    float Allowed(float value) const;
    void Follow(const PointerEvent& event);
    void PlaceParts();

    Parts _parts;
    float _value = 0;
    float _min = 0;
    float _max = 1;
    bool _wholeNumbers = false;
    bool _isInteractable = true;
};

Tween TweenSliderValue(Slider& slider, float goal, float seconds);

}  // namespace platform
