/*
 * The slider moves over list positions, not over the values themselves. `SetValue` and both step
 * buttons go through the slider's change event, where subclasses apply the entry. `SetUIValue`
 * bypasses that event and so has to refresh the text itself. `Awake` must have run before any of
 * these, since it finds the slider and the text.
 */
#include "controls/bases/BaseSliderControlScript.h"

#include "controls/CurrentMedia.h"
#include "controls/bases/RowLook.h"
#include "controls/transport/GuestRefusal.h"
#include "shell/theme/Controls.h"

namespace RidizuZO {

// Counts in integers and divides last, so no rounding error builds up: `Steps(5, 20, 5, 10)` gives
// 0.5, 1, 1.5 and 2. `step` must be above 0 or the loop does not end, and `last` is included only
// if whole steps reach it.
std::vector<float> BaseSliderControlScript::Steps(int first, int last, int step, int divisor) {
    std::vector<float> values;
    for (int value = first; value <= last; value += step) values.push_back(float(value) / float(divisor));
    return values;
}

void BaseSliderControlScript::Awake() {
    const SceneObject& row = SliderRowObject();
    row.Find("Add")->Require<SpriteButton>().OnButtonClicked.Subscribe(this,
                                                                       &BaseSliderControlScript::OnAddButtonClicked);
    row.Find("Sub")->Require<SpriteButton>().OnButtonClicked.Subscribe(this,
                                                                       &BaseSliderControlScript::OnSubButtonClicked);
    _text = row.Find("Value")->Require<Text>();
    _slider = Object().Require<ZorvixSlider>();
    _slider->OnValueChanged.Subscribe(this, &BaseSliderControlScript::OnValueChanged);
    // Sets the range before `InitSliderValue` picks a position in it.
    SetValueList(_valueList);
    InitSliderValue();
}

void BaseSliderControlScript::SetValueList(std::vector<float> valueList) {
    _valueList = std::move(valueList);
    // Five entries give positions 0 to 4. The list must not be empty, as the unsigned size less 1
    // would wrap around.
    _slider->SetMaxValue(float(_valueList.size() - 1));
    // The same position may now stand for another entry, so the text is written even if the slider
    // did not move.
    ShowEntry();
}

void BaseSliderControlScript::SetValue(int index) {
    _slider->SetValue(float(index));
}

void BaseSliderControlScript::SetUIValue(int index) {
    _slider->SetValueWithoutNotify(float(index));
    ShowEntry();
}

void BaseSliderControlScript::OnValueChanged(float) {
    ShowEntry();
}

void BaseSliderControlScript::ShowEntry() {
    _text->SetText(fmt::to_string(ValueAt(_slider->Value())));
}

void BaseSliderControlScript::OnAddButtonClicked() {
    SetValue(int(_slider->Value()) + 1);
}

void BaseSliderControlScript::OnSubButtonClicked() {
    SetValue(int(_slider->Value()) - 1);
}

int BaseSliderControlScript::GetIndexByValue(float value) const {
    const auto distance = [value](float entry) { return std::abs(entry - value); };
    // With entries 0.5, 1 and 1.5, a value of 1.2 is nearest to 1 and gives position 1.
    return int(std::ranges::min_element(_valueList, {}, distance) - _valueList.begin());
}

void BaseSliderControlScript::SetInteractable(bool isInteractable) {
    const SceneObject& row = SliderRowObject();
    _slider->SetInteractable(isInteractable);
    // A track that tells a room guest why it does not move still takes the guest's press, to say so.
    const bool tellsGuest = Object().Get<GuestRefusal>() && CurrentMedia::IsRoomGuest();
    Object().Find("Background")->Require<Image>().SetRaycastTarget(isInteractable || tellsGuest);
    for (SpriteButton* button : {Object().Find("Handle Slide Area/Handle")->Get<SpriteButton>(),
                                 row.Find("Add")->Get<SpriteButton>(), row.Find("Sub")->Get<SpriteButton>()}) {
        button->SetDisabled(!isInteractable);
    }
    SetRowLook(row, isInteractable);
    _text->SetColor(isInteractable ? theme::TextBright : theme::TextDisabled);
}

}  // namespace RidizuZO
