/*
 * Runs the entry of a four-digit PIN, from opening the panel to asking for the pairing. Show
 * builds the panel once and calls ShowQuillcastPinUI, which brings up the VR keyboard and
 * subscribes to its keys. Update feeds desktop key presses into the same handlers, so both sources
 * share one path: each digit moves _currentInputIndex, the last filled frame or -1 for none, and
 * the fourth one submits. OnCancel undoes all of it, and _hasKeyboard, _holdsDesktopKeys and
 * _holdsBack record what has to be given back.
 */
#include "pcstream/pin/QuillcastEnterPinScript.h"

#include "foundation/ActionManager.h"
#include "foundation/helpers/SceneObjects.h"
#include "pcstream/PlayerAPIManager.h"
#include "pcstream/pin/FindFriendFrameItem.h"
#include "pcstream/pin/QuillcastPinTemplate.h"
#include "platform/core/Utf8.h"
#include "platform/headset/Headset.h"
#include "shell/InterfaceAnimation.h"
#include "shell/widgets/PopupAnimation.h"
#include "shell/widgets/SpriteButton.h"
#include "shell/widgets/SpriteButtonBehaviour.h"
#include "textentry/ZorVixKeyboardManager.h"
#include "textentry/field/ZorVixInputField.h"
#include "textentry/keyboard/ZorVixKeyboardItem.h"

namespace RidizuZO {

void QuillcastEnterPinScript::Show() {
    // Kept between calls, so the panel is built once. If there is no InterfaceAnimation yet,
    // nothing is built and a later call tries again.
    static Ref<PopupAnimation> panel;
    if (!panel && InterfaceAnimation::Singleton()) {
        SceneObject& canvas = *InterfaceAnimation::Singleton()->Object().Parent();
        panel = canvas.AddChild("QuillcastPinUI", BuildQuillcastPinUI).Require<PopupAnimation>();
    }
    if (!panel) return;
    // The script wakes with its object, the first time that the panel opens.
    if (!panel->Object().IsActive()) panel->PopAnimation();
    if (Singleton()) Singleton()->ShowQuillcastPinUI();
}

void QuillcastEnterPinScript::SingletonAwake() {
    _popupAnimation = Object().Require<PopupAnimation>();
    if (_slots.sureButton) OnClick(*_slots.sureButton, [this] { ResendCode(); });
    if (_slots.cancelButton) OnClick(*_slots.cancelButton, [this] { OnCancel(); });
    if (_slots.spriteButton) OnClick(*_slots.spriteButton, [this] { ShowKeyboard(); });
}

void QuillcastEnterPinScript::ShowKeyboard() {
    ZorVixKeyboardManager* keyboards = ZorVixKeyboardManager::Singleton();
    if (!keyboards) return;
    const auto pose = HelperScript::CalculateKeyboardTransformByInterfaceDirRootTrans(3.7f, -1.015f);
    keyboards->ShowKeyboard(pose.position, pose.angles, 0.2f);
    // A PIN is four digits.
    if (ZorVixKeyboardItem* text = keyboards->TextKeyboard()) text->ChangeToDigits();
}

void QuillcastEnterPinScript::AddKeyboardEvent() {
    // Set before the manager is looked up, so desktop keys work even when there is no VR keyboard.
    _hasKeyboard = true;
    ZorVixKeyboardManager* keyboards = ZorVixKeyboardManager::Singleton();
    if (!keyboards) return;
    // Drops whatever an earlier user of the keyboard subscribed, so digits don't also land there.
    // It also keeps a second call from subscribing these handlers twice.
    keyboards->RemoveAllEvent();
    keyboards->OnVRKeyboardButtonClick.Subscribe(this, &QuillcastEnterPinScript::OnKey);
    keyboards->OnBackspaceKeyClick.Subscribe(this, &QuillcastEnterPinScript::OnBackspaceKeyClick);
}

void QuillcastEnterPinScript::RemoveKeyboardEvent() {
    _hasKeyboard = false;
    // Done before the early return, so the desktop keys are given back even without a keyboard
    // manager.
    ReleaseDesktopKeys();
    ZorVixKeyboardManager* keyboards = ZorVixKeyboardManager::Singleton();
    if (!keyboards) return;
    keyboards->OnVRKeyboardButtonClick.Unsubscribe(this, &QuillcastEnterPinScript::OnKey);
    keyboards->OnBackspaceKeyClick.Unsubscribe(this, &QuillcastEnterPinScript::OnBackspaceKeyClick);
}

void QuillcastEnterPinScript::DeactivateInputMode() {
    if (ZorVixKeyboardManager::Singleton()) ZorVixKeyboardManager::Singleton()->HideKeyboard(0.2f);
    RemoveKeyboardEvent();
}

void QuillcastEnterPinScript::OnKey(std::u16string key) {
    OnVRKeyboardButtonDown(platform::utf8::FromUtf16(key));
}

void QuillcastEnterPinScript::Update() {
    if (_hasKeyboard) TakeDesktopKeys();
    if (_isLoading && _slots.loadingImage) {
        SceneObject& spinner = *_slots.loadingImage;
        // Two degrees a frame, so a full turn takes 180 frames.
        spinner.SetLocalEulerAngles(spinner.LocalEulerAngles() + Vector3(0, 0, -2));
    }
}

// Covers the panel being hidden without OnCancel: Update no longer runs then, and the text focus
// would stay claimed. _hasKeyboard is left alone, so Update takes the keys again if the panel
// comes back.
void QuillcastEnterPinScript::OnDisable() {
    ReleaseDesktopKeys();
}

void QuillcastEnterPinScript::TakeDesktopKeys() {
    if (!platform::Headset::IsPresent()) return;
    platform::Headset& headset = platform::Headset::Current();
    // A field that has the focus, such as the one that was typed in before the panel opened, keeps its keys.
    if (ZorVixInputField::Focused()) {
        // Only the flag is dropped. The headset's text focus now belongs to that field, so it must
        // not be switched off here.
        _holdsDesktopKeys = false;
        return;
    }
    if (!_holdsDesktopKeys) {
        // The result is thrown away on purpose: these presses were made before the panel took the
        // keys, and must not end up in the PIN.
        headset.TakeKeyPresses();
        headset.SetTextFieldFocused(true);
        _holdsDesktopKeys = true;
    }
    for (const platform::KeyPress& press : headset.TakeKeyPresses()) {
        if (!_holdsDesktopKeys) break;  // Cancelled by an earlier press.
        if (press.control || press.alt) continue;
        // The same road as the VR keyboard's keys: a PIN is four digits, and nothing else types into it.
        if (press.character >= u'0' && press.character <= u'9') {
            OnVRKeyboardButtonDown(std::string(1, char(press.character)));
        } else if (press.key == platform::Key::Backspace) {
            OnBackspaceKeyClick();
        } else if (press.key == platform::Key::Escape) {
            OnCancel();
        }
    }
}

void QuillcastEnterPinScript::ReleaseDesktopKeys() {
    // Clears the flag and tests its old value in one step, so a second call, as when a cancel also
    // disables the panel, does nothing.
    if (!std::exchange(_holdsDesktopKeys, false)) return;
    if (platform::Headset::IsPresent() && !ZorVixInputField::Focused()) {
        platform::Headset::Current().SetTextFieldFocused(false);
    }
}

void QuillcastEnterPinScript::ShowQuillcastPinUI() {
    if (!Object().IsActive()) _popupAnimation->PopAnimation();
    // With nothing typed the index is -1, and the first frame is lit instead.
    ActivateInputField(std::max(_currentInputIndex, 0));
    // Showing the panel while it is already open must not subscribe a second time, as OnCancel
    // unsubscribes once.
    if (!_holdsBack) {
        ActionManager::OnBackButtonDown.Subscribe(this, &QuillcastEnterPinScript::OnBackButtonDown);
        _holdsBack = true;
    }
    ShowKeyboard();
    AddKeyboardEvent();
    ShowLoadingImage(false);
}

// Lights one frame and puts the others at rest. An index without a frame, such as -1, leaves them
// all at rest.
void QuillcastEnterPinScript::ActivateInputField(int index) {
    for (int i = 0; i < std::ssize(_slots.enterPinFrameItemList); ++i) {
        if (const auto& frame = _slots.enterPinFrameItemList[i]) frame->SetInputStatus(i == index);
    }
}

void QuillcastEnterPinScript::OnVRKeyboardButtonDown(const std::string& key) {
    const int frames = static_cast<int>(_slots.enterPinFrameItemList.size());
    if (!_hasKeyboard || frames == 0 || _currentInputIndex >= frames) return;
    // The index moves first, then the frame is filled: from -1 the first digit goes into frame 0.
    // At the last frame it stays put, so a fifth digit replaces the fourth and submits again.
    _currentInputIndex = std::min(_currentInputIndex + 1, frames - 1);
    _slots.enterPinFrameItemList[_currentInputIndex]->SetInputFieldText(key);
    ActivateInputField(_currentInputIndex);
    SetSureButtonStatus();
    if (_currentInputIndex == 3) OnSubmit();
}

void QuillcastEnterPinScript::OnBackspaceKeyClick() {
    if (!_hasKeyboard || _currentInputIndex == -1) return;
    // Empties the last filled frame before stepping back: after "12" the index is 1, so frame 1 is
    // emptied and frame 0 becomes the lit one.
    _slots.enterPinFrameItemList[_currentInputIndex]->SetInputFieldText("");
    --_currentInputIndex;
    ActivateInputField(_currentInputIndex);
    SetSureButtonStatus();
}

void QuillcastEnterPinScript::OnSubmit() {
    const std::string code = GetInputID();
    // The size is in bytes, which equals the number of digits, as each takes one byte in UTF-8. A
    // code with an empty frame is too short and isn't sent.
    if (code.size() > 3 && PlayerAPIManager::Singleton()) PlayerAPIManager::Singleton()->RequestPair(code);
}

std::string QuillcastEnterPinScript::GetInputID() const {
    std::string code;
    for (const auto& frame : _slots.enterPinFrameItemList) {
        if (frame) code += frame->Text();
    }
    return code;
}

void QuillcastEnterPinScript::ResendCode() {
    PlayerAPIManager* pairing = PlayerAPIManager::Singleton();
    if (!pairing || !pairing->currentDevice) return;
    // Loading also disables the button, so a second press can't ask again until the loading look
    // is taken away.
    ShowLoadingImage(true);
    pairing->CheckAuth(pairing->currentDevice);
}

void QuillcastEnterPinScript::ClearPin() {
    _currentInputIndex = -1;
    ActivateInputField(0);
    for (const auto& frame : _slots.enterPinFrameItemList) {
        if (frame) frame->SetInputFieldText("");
    }
    // Must follow the clearing, because the button's state is worked out from the texts in the
    // frames.
    SetSureButtonStatus();
}

void QuillcastEnterPinScript::OnCancel() {
    // Input is cut off first, so no key can fill a frame while the rest is being reset.
    DeactivateInputMode();
    if (_holdsBack) {
        ActionManager::OnBackButtonDown.Unsubscribe(this, &QuillcastEnterPinScript::OnBackButtonDown);
        _holdsBack = false;
    }
    for (const auto& frame : _slots.enterPinFrameItemList) {
        if (!frame) continue;
        frame->SetInputStatus(false);
        frame->SetInputFieldText("");
    }
    _currentInputIndex = -1;
    ShowLoadingImage(false);
    _popupAnimation->UnPopAnimation();
}

void QuillcastEnterPinScript::SetSureButtonStatus() {
    // The button can be pressed with zero to three digits entered, and not with a full PIN or
    // during loading.
    if (_slots.sureButton) _slots.sureButton->SetDisabled(_isLoading || GetInputID().size() == 4);
}

void QuillcastEnterPinScript::ShowLoadingImage(bool show) {
    if (_slots.sureText) _slots.sureText->SetActive(!show);
    if (_slots.loadingImage) _slots.loadingImage->SetActive(show);
    // Set before the button is refreshed, since SetSureButtonStatus reads it.
    _isLoading = show;
    SetSureButtonStatus();
}

bool QuillcastEnterPinScript::OnBackButtonDown() {
    OnCancel();
    return true;
}

}  // namespace RidizuZO
