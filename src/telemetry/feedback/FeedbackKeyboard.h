#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"

namespace RidizuZO {

class SpriteButton;

/// The feedback form's own keyboard: one language, 46 keys with a number pad, and four events. It has no input
/// method and no part in the app's other keyboards; the form turns its events into edits of the selected field.
///
/// Characters go out on key down, Return on key up; Back repeats after 0.5 s, every 0.1 s, while it is held. Text
/// keys such as ".com" go out as one string. A letter held for `LongPressDelay` opens the accents that the app's main
/// keyboard offers for it; a release on one of them puts that accent in place of the letter. Main thread.
class FeedbackKeyboard final : public Component {
public:
    static constexpr std::size_t KeyCount = 46;
    using Labels = std::array<const char*, KeyCount>;
    static const Labels AllLettersLowercase, AllLettersUppercase, AllSpecialOne, AllSpecialTwo;

    static constexpr float LongPressDelay = 0.6f;

    /// In layout order; the accents open in their own floating row.
    FeedbackKeyboard(std::vector<Ref<SpriteButton>> keys, SceneObject& accents);

    Event<std::string> OnVRKeyboardButtonDown;
    Event<> OnBackspaceKeyClick;
    Event<> OnEnterKeyClick;
    Event<> OnKeyboardHide;
    /// The letter that a held key typed, and the accent chosen in its place.
    Event<std::string, std::string> OnAccentChosen;

    /// Fades in or out over so many seconds; 0 or less shows or hides at once.
    void ShowKeyboard(bool show, float seconds);

    /// 0 lower case, 1 one capital, 2 capitals; stored modulo 3.
    int IsUpperCase() const { return _isUpperCase; }
    void SetIsUpperCase(int state);

    void ChangeToLetters();
    void ChangeToSpecials();

    /// The label of a key now, in layout order.
    std::string LabelOf(std::size_t key) const;

private:
    void Awake() override;
    void HandleClickDown(std::size_t key);
    void HandleClickUp(std::size_t key);
    void Relabel(const Labels& labels);
    Routine RepeatBackspace();
    Routine OpenAccents(std::size_t key, std::string letter);
    void CloseAccents();

    std::vector<Ref<SpriteButton>> _keys;
    std::vector<std::string> _labels;
    Tween _keyboardTweener;
    RoutineHandle _backspaceCoroutine;
    Ref<SceneObject> _accents;
    RoutineHandle _longPress;
    /// The letter key held and what it typed, while its accents may open or are open.
    std::optional<std::size_t> _heldKey;
    std::string _heldLetter;
    /// The accent under the pointer, or empty.
    std::string _selectedAccent;
    bool _isSpecialOne = true;
    int _isUpperCase = 0;
};

/// The keyboard's template: four rows of keys and the number pad beside them.
void BuildFeedbackKeyboard(SceneObject& root);

}  // namespace RidizuZO
