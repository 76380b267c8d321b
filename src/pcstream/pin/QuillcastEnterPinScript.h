#pragma once

#include <string>
#include <vector>

#include "foundation/SceneSingleton.h"

namespace RidizuZO {

class FindFriendFrameItem;
class PopupAnimation;
class SpriteButton;

/// The pop-up in which the user types the four-digit PIN that a PC shows while it pairs with this headset. Typing
/// the fourth digit sends the code at once; a wrong code empties the frames. Its keys are "PinKey0" to "PinKey9" and
/// "PinBackSpace"; its buttons "QuillcastPinResend" (a new PIN) and "QuillcastPinCancel". Main thread.
class QuillcastEnterPinScript final : public SceneSingleton<QuillcastEnterPinScript> {
public:
    struct Slots {
        Ref<SpriteButton> sureButton;
        Ref<SpriteButton> cancelButton;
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

    void ActivateInputField(int index);
    void AddKeyboardEvent() { _hasKeyboard = true; }
    void RemoveKeyboardEvent() { _hasKeyboard = false; }
    void DeactivateInputMode() { RemoveKeyboardEvent(); }
    void OnSubmit();
    void ResendCode();
    void SetSureButtonStatus();
    bool OnBackButtonDown();

    Slots _slots;
    Ref<PopupAnimation> _popupAnimation;
    bool _isLoading = false;
    bool _hasKeyboard = false;
    bool _holdsBack = false;
    int _currentInputIndex = -1;
};

}  // namespace RidizuZO
