/*
 * Runs an on/off switch drawn as a slider between 0 and 1. A click flips the value through
 * `SetSwitcherValue`, which a subclass extends to store it, and then slides the handle. `OnEnable`
 * reads the value back and places the handle without animation.
 */
#include "shell/widgets/SliderSwitcher.h"

#include "platform/ui/controls/Slider.h"
#include "platform/ui/graphics/Graphic.h"
#include "shell/theme/Theme.h"

namespace RidizuZO {
namespace {

constexpr float SlideSeconds = 0.3f;

Graphic* GraphicOf(SceneObject* object) {
    return object ? object->Get<Graphic>() : nullptr;
}

}  // namespace

void SliderSwitcher::SetEnable(bool isEnable) {
    // A switch may be greyed out before it is first shown, when `Awake` has not yet found the
    // parts.
    if (!IsAwake()) FindParts();
    // Only the icon is optional.
    if (!_fill || !_label || !_handle) return;
    if (_icon) _icon->SetColor(isEnable ? theme::IconColor : theme::TextDisabled);
    _label->SetColor(isEnable ? theme::TextColor : theme::TextDisabled);
    _fill->SetActive(isEnable);
    _handle->SetActive(isEnable);
    _slider->SetInteractable(isEnable);
}

void SliderSwitcher::Awake() {
    SpriteButtonBehaviour::Awake();
    FindParts();
}

void SliderSwitcher::OnEnable() {
    GetSwitcherValue();
    ShowSwitcherValue(false);
}

void SliderSwitcher::OnButtonClicked() {
    // The slider's interactable flag, set by `SetEnable`, doubles as the enabled state of the
    // switch.
    if (!_slider->IsInteractable()) return;
    SetSwitcherValue();
    ShowSwitcherValue(true);
}

void SliderSwitcher::SetSwitcherValue() {
    _switcherValue = IsOn() ? 0 : 1;
}

void SliderSwitcher::ShowSwitcherValue(bool needAnimation) {
    if (!_slider) return;  // Not yet shown, or destroyed by what it switched.
    // An earlier slide would go on pulling the handle towards the old value.
    _sliderTweener.Kill();
    if (needAnimation) {
        _sliderTweener = TweenSliderValue(*_slider, _switcherValue, SlideSeconds);
    } else {
        _slider->SetValue(_switcherValue);
    }
}

void SliderSwitcher::FindParts() {
    _slider = Object().GetInChildren<Slider>();
    _icon = GraphicOf(Object().Parent()->Find("Icon"));
    _label = GraphicOf(Object().Parent()->Find("Text"));
    _fill = Object().Find("Slider/Fill Area/Fill");
    _handle = Object().Find("Slider/Handle Slide Area/Handle");
}

}  // namespace RidizuZO
