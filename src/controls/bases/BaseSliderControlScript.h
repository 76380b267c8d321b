#pragma once

#include <vector>

#include "controls/bases/IResetInterface.h"
#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class Text;
}

namespace RidizuZO {

class ZorvixSlider;

/// A slider whose positions stand for the entries of a list, with a minus and a plus button and the entry as text.
/// It goes on the slider of a `SliderRow`:
///
///     SliderRow(page, "Seat", "chair"_icon, "Seat Height"_term).slider.Object().Add<SeatHeightSlider>();
class BaseSliderControlScript : public Component, public IResetInterface {
public:
    /// Moves to the middle position.
    void Reset() override { SetValue(Middle()); }

    /// Moves the slider, and `OnValueChanged` follows if that is a change. Both keep the position within the list.
    void SetValue(int index);
    /// Only shows the position.
    void SetUIValue(int index);

protected:
    /// The list has at least one entry.
    explicit BaseSliderControlScript(std::vector<float> valueList) : _valueList(std::move(valueList)) {}

    /// The list `first`, `first + step` ... `last`, each divided by `divisor`.
    static std::vector<float> Steps(int first, int last, int step = 1, int divisor = 1);

    /// An override calls this first.
    void Awake() override;
    /// Takes the first position; by default the middle one.
    virtual void InitSliderValue() { SetUIValue(Middle()); }
    /// Shows the entry at a position. An override calls this first, then applies and stores it.
    virtual void OnValueChanged(float value);

    int Middle() const { return int(_valueList.size()) / 2; }
    float ValueAt(float position) const { return _valueList.at(size_t(position)); }
    /// The position of the nearest entry; of two, the lower.
    int GetIndexByValue(float value) const;
    void SetValueList(std::vector<float> valueList);

    SceneObject& SliderRowObject() const { return *Object().Parent(); }
    /// Greys the row out, so that it ignores the pointer, or restores it.
    void SetInteractable(bool isInteractable);

    std::vector<float> _valueList;
    Ref<ZorvixSlider> _slider;

private:
    void OnAddButtonClicked();
    void OnSubButtonClicked();
    void ShowEntry();

    Ref<Text> _text;
};

}  // namespace RidizuZO
