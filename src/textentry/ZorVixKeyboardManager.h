#pragma once

#include <string>

#include "foundation/SceneSingleton.h"
#include "platform/scene/SceneObject.h"

namespace RidizuZO {

class ZorVixKeyboardItem;
class ZorVixWindowsKeyboardItem;

/// The hub of the VR keyboards: it owns the text keyboard and the PC-key keyboard, shows and hides them, and carries
/// their key events to the panel that listens. Main thread.
///
/// One panel listens at a time: a panel calls `RemoveAllEvent` and then subscribes, which silently detaches the one
/// before. Every `OnVRKeyboardButtonClick` carries exactly one UTF-16 unit, so an emoji comes as two, and the
/// keyboard's Enter never reaches a field: it comes as `OnEnterKeyClick`.
///
///     auto& keyboards = *ZorVixKeyboardManager::Singleton();
///     const auto pose = HelperScript::CalculateKeyboardTransformByInterfaceDirRootTrans(3.7f, -1.015f);
///     keyboards.ShowKeyboard(pose.position, pose.angles, 0.2f);
///     keyboards.RemoveAllEvent();
///     keyboards.OnVRKeyboardButtonClick.Subscribe(this, &LoginPanel::Type);
class ZorVixKeyboardManager final : public SceneSingleton<ZorVixKeyboardManager> {
public:
    /// Makes both keyboards under "SceneRoot", named "ZorVixKeyboardKeyBoard" and "ZorVixWinKeyboardKeyBoard", hidden.
    void Init(const Template& textKeyboard, const Template& pcKeyboard);
    /// The same with the keyboards of the app.
    void Init();

    /// Shown again at a pose, a shown keyboard moves there first, at once.
    void ShowKeyboard(Vector3 position, Vector3 angles, float seconds);
    /// 0 or less hides at once; else it fades.
    void HideKeyboard(float seconds);
    void ShowWinKeyboard(Vector3 position, Vector3 angles, float seconds);
    void HideWinKeyboard(float seconds);
    bool IsKeyBoardShow() const;
    bool IsWinKeyBoardShow() const;
    /// Whether the text keyboard routes its keys through the input method now.
    bool IsRimeInput() const;
    void RemoveAllEvent();
    /// Shows a text in the text keyboard's pre-edit line.
    void SetPreEdit(const std::string& text);
    /// Types what the input method still composes into the panel that listens, as the keyboard's Return would: a
    /// Return from the computer's keyboard calls it before its field submits.
    void CommitComposition();
    /// Drops what the input method still composes, typing nothing: a field that is cleared takes it with its text.
    void DiscardComposition();
    /// Puts the text keyboard back at the pose of its last show, undoing any drag.
    void SetAxisGeneratedPos();

    ZorVixKeyboardItem* TextKeyboard() const { return zorvixKeyboard.Get(); }
    ZorVixWindowsKeyboardItem* PcKeyboard() const { return zorvixWinKeyboard.Get(); }

    Event<std::u16string> OnVRKeyboardButtonClick;
    Event<> OnBackspaceKeyClick;
    Event<> OnEnterKeyClick;
    Event<> OnKeyboardHide;
    /// A PC key, as its Windows virtual-key code, with Caps Lock and Scroll Lock.
    Event<int, bool, bool> OnVRWinKeyboardButtonDown;
    Event<int, bool, bool> OnVRWinKeyboardButtonUp;
    /// A PC modifier latched (true) or released, with the locks.
    Event<int, bool, bool, bool> OnIrregularButtonClick;

    /// How far away the last drag of a keyboard's handle held it; read by the usage heartbeat.
    float KeyboardDepth = 0;

private:
    Ref<ZorVixKeyboardItem> zorvixKeyboard;
    Ref<ZorVixWindowsKeyboardItem> zorvixWinKeyboard;
};

/// Where English is typed plainly rather than through the input method. The login panels and the friend-id field
/// set these while they show.
namespace KeyboardRouting {
inline bool isWebDavLoginUIShow = false;
inline bool isSMBLoginUIShow = false;
inline bool isQuillcastLoginUIShow = false;
inline bool isInputFriendID = false;
}  // namespace KeyboardRouting

}  // namespace RidizuZO
