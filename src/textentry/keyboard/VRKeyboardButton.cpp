/*
 * Turns the pointer events of one key into keyboard events that carry the key's label text, so a
 * keyboard can tell its keys apart by that text alone. The label and the icon are looked up among
 * the child objects; where a key has both, the label is switched off but keeps its text, which
 * stays readable through Value. A press also starts a short vibration.
 */
#include "textentry/keyboard/VRKeyboardButton.h"

#include "input/module/ZorvixInputMoudule.h"
#include "platform/headset/Headset.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "shell/widgets/Gaze.h"

namespace RidizuZO {

void VRKeyboardButton::Awake() {
    SpriteButtonBehaviour::Awake();
    FindParts();
    if (_label) _label->SetEnabled(!_icon);
}

void VRKeyboardButton::FindParts() {
    SceneObject* image = Object().Find("Image");
    _icon = image ? image->Get<Image>() : nullptr;
    _label = Object().GetInChildren<Text>();
}

std::string VRKeyboardButton::Value() const {
    return _label ? _label->GetText() : std::string();
}

void VRKeyboardButton::SetKeyText(const std::string& value, bool ignoreIcon) {
    // Looked up again here, so a value can be set on a key whose Awake has not run yet.
    FindParts();
    if (!_label) return;
    _label->SetText(value);
    _label->SetEnabled(!_icon || ignoreIcon);
    if (_icon) _icon->SetEnabled(!ignoreIcon);
}

void VRKeyboardButton::OnButtonUp() {
    if (OnVRKeyboardButtonUp.HasSubscribers()) OnVRKeyboardButtonUp.Raise(Value(), this);
}

void VRKeyboardButton::OnButtonDown() {
    // A second tick started over a running one would have its vibration cut short by the first
    // one's stop.
    if (!_tick.IsRunning()) _tick = StartRoutine(Tick());
    if (OnVRKeyboardButtonDown.HasSubscribers()) OnVRKeyboardButtonDown.Raise(Value(), this);
}

platform::Routine VRKeyboardButton::Tick() {
    // A key is felt as a tick lighter than a button's pulse, in the hand that points.
    if (!Headset::IsPresent()) co_return;
    const ZorvixInputMoudule* input = CurrentInputModule();
    const Side side = input ? input->LaserSide() : Side::Right;
    Headset::Current().SetVibration(side, 0, 0.35f);
    co_await platform::NextFrame();
    Headset::Current().SetVibration(side, 0, 0);
}

void VRKeyboardButton::OnButtonExited() {
    if (OnVRKeyboardButtonExit.HasSubscribers()) OnVRKeyboardButtonExit.Raise();
}

void VRKeyboardButton::OnButtonEntered() {
    if (OnVRKeyboardButtonEnter.HasSubscribers()) OnVRKeyboardButtonEnter.Raise(Value(), isReferenceKey);
}

void VRKeyboardButton::OnButtonClicked() {
    if (OnVRKeyboardButtonClicked.HasSubscribers()) OnVRKeyboardButtonClicked.Raise(Value(), this);
}

}  // namespace RidizuZO
