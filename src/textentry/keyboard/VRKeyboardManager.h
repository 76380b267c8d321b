#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Prelude.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"

namespace platform {
class CanvasGroup;
class Image;
}  // namespace platform

namespace RidizuZO {

class VRKeyboardButton;
class ZorVixInputField;

/// The small keyboard of the feedback form: one layout of 46 keys with a numeric pad, and events of its own. A
/// character key is delivered on its press, as the whole label (".com" comes as one string); Enter on its release.
/// Main thread.
class VRKeyboardManager final : public Component {
public:
    static constexpr int KeyCount = 46;
    using Labels = std::array<std::string_view, KeyCount>;

    static const Labels AllLettersLowercase;
    static const Labels AllLettersUppercase;
    static const Labels AllSpecialOne;
    static const Labels AllSpecialTwo;

    /// 0 or less shows or hides at once; else it fades.
    void ShowKeyboard(bool show, float seconds);
    int IsUpperCase() const { return _isUpperCase; }
    void SetIsUpperCase(int state);
    /// Sets the text of the field that the keyboard is attached to, if any.
    void SetKeyBoradText(const std::string& text);
    void AttachField(ZorVixInputField* field);
    void ChangeToLetters();
    void ChangeToSpecials();
    /// What the keys show now, in layout order.
    std::vector<std::string> ShownLabels() const;

    Event<std::string> OnVRKeyboardButtonDown;
    Event<> OnBackspaceKeyClick;
    Event<> OnEnterKeyClick;
    Event<> OnKeyboardHide;

private:
    void Awake() override;
    void HandleClickDown(const std::string& value, VRKeyboardButton* key);
    void HandleClickUp(const std::string& value, VRKeyboardButton* key);
    void Relabel(const Labels& labels);
    platform::Routine BackspaceRepeat();

    std::vector<Ref<VRKeyboardButton>> _keys;
    Ref<ZorVixInputField> _keyBoardInputField;
    Ref<CanvasGroup> _keyboardCanvas;
    Tween _keyboardTweener;
    platform::RoutineHandle _backspaceCoroutine;
    bool _isSpecialOne = true;
    int _isUpperCase = 0;
};

/// The feedback form's keyboard, for the form to place beside its fields.
void BuildFeedbackKeyboard(SceneObject& root);

}  // namespace RidizuZO
