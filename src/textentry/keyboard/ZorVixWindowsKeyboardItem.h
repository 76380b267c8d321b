#pragma once

#include <vector>

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"
#include "textentry/keyboard/WindowsKeyName.h"

namespace platform {
class CanvasGroup;
}

namespace RidizuZO {

class SpriteButton;
class VRKeyboardButton;

/// A whole PC keyboard for a streamed PC. It types nothing itself: each key goes out through
/// `ZorVixKeyboardManager` as a Windows virtual-key code with its press and release, and the keyboard keeps Caps Lock,
/// Scroll Lock and the latched Shift, Ctrl, Win and Alt. Hiding it releases every modifier. Main thread.
class ZorVixWindowsKeyboardItem final : public Component {
public:
    using KeyName = WindowsKeyName;

    /// The virtual-key code that a key sends; 0 for the locks, which travel only as flags.
    static int VirtualKey(KeyName key);
    /// The plain and the shifted label of a key that Shift changes; empty for any other.
    static std::string_view NormalLabel(KeyName key);
    static std::string_view ShiftedLabel(KeyName key);

    void ShowKeyboard(Vector3 position, Vector3 angles, float seconds);
    void HideKeyboard(float seconds);
    bool IsShown() const;
    void SetAxisGeneratedPos(Vector3 position, Vector3 angles);

    bool IsCapsLock() const { return isCapsLock; }
    bool IsScrollLock() const { return isScrollLock; }
    bool IsShiftDown() const { return isShiftDown; }
    bool IsCtrlDown() const { return isCtrlDown; }
    bool IsWinDown() const { return isWinDown; }
    bool IsAltDown() const { return isAltDown; }
    void SetCapsLock(bool value);
    void SetScrollLock(bool value);
    void SetShiftDown(bool value);
    void SetCtrlDown(bool value);
    void SetWinDown(bool value);
    void SetAltDown(bool value);
    void ResetKeyStatus();

private:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    bool OnBackButtonClick();

    void HandleKeyBoardButtonDown(const std::string& value, VRKeyboardButton* key);
    void HandleKeyBoardButtonUp(const std::string& value, VRKeyboardButton* key);
    void HandleKeyBoardButtonClick(const std::string& value, VRKeyboardButton* key);
    void Relabel(bool lettersOnly, bool shifted);
    void ShowLatched(KeyName key, bool latched);

    bool isCapsLock = false;
    bool isScrollLock = false;
    bool isShiftDown = false;
    bool isCtrlDown = false;
    bool isWinDown = false;
    bool isAltDown = false;
    std::vector<Ref<VRKeyboardButton>> _keyboardButtons;
    Ref<CanvasGroup> _keyboardCanvas;
    Tween _keyboardTweener;
    Vector3 _defalutPosition;
    Vector3 _defalutRotation;
};

}  // namespace RidizuZO
