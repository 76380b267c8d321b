#pragma once

#include <string>
#include <vector>

#include "foundation/SceneSingleton.h"

namespace RidizuZO {

class FindFriendFrameItem;
class PopupAnimation;
class SpriteButton;

/// The pop-up in which the user types, on the VR keyboard, the four-digit PIN that a PC shows while it pairs with this
/// headset. Typing the fourth digit sends the code at once; a wrong code empties the frames. Its buttons are
/// "QuillcastPinResend" (a new PIN, which also brings the keyboard back) and "QuillcastPinCancel". While it has the VR
/// keyboard it also holds a real keyboard, as a focused text field does: its digits and Backspace type as the VR keys
/// do, Escape cancels, and none of its keys reach the head controls. Main thread.
class QuillcastEnterPinScript final : public SceneSingleton<QuillcastEnterPinScript> {
public:
    struct Slots {
        Ref<SpriteButton> sureButton;
        Ref<SpriteButton> cancelButton;
        Ref<SpriteButton> spriteButton;  ///< The panel's own surface.
        Ref<SceneObject> sureText;
        Ref<SceneObject> loadingImage;
        std::vector<Ref<FindFriendFrameItem>> enterPinFrameItemList;
    };
    explicit QuillcastEnterPinScript(Slots slots) : _slots(std::move(slots)) {}

    /// Makes the panel on first use, as "QuillcastPinUI" beside the interface, and opens it.
    static void Show();

    void ShowQuillcastPinUI();
    /// After a wrong code: empty frames, typing from the first.
    void ClearPin();
    void OnCancel();

    /// The keyboard's keys, while the panel has it.
    void OnVRKeyboardButtonDown(const std::string& key);
    void OnBackspaceKeyClick();

    std::string GetInputID() const;
    void ShowLoadingImage(bool show);
    int CurrentInputIndex() const { return _currentInputIndex; }

private:
    void SingletonAwake() override;
    void Update() override;
    void OnDisable() override;

    void ActivateInputField(int index);
    void ShowKeyboard();
    void AddKeyboardEvent();
    void RemoveKeyboardEvent();
    void DeactivateInputMode();
    void OnKey(std::u16string key);
    void OnSubmit();
    void ResendCode();
    void SetSureButtonStatus();
    bool OnBackButtonDown();
    /// Takes the real keyboard's presses while no text field has the focus, and lets them go when the panel does.
    void TakeDesktopKeys();
    void ReleaseDesktopKeys();

    Slots _slots;
    Ref<PopupAnimation> _popupAnimation;
    bool _isLoading = false;
    bool _hasKeyboard = false;
    bool _holdsBack = false;
    bool _holdsDesktopKeys = false;
    int _currentInputIndex = -1;
};

}  // namespace RidizuZO
