#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Prelude.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"
#include "textentry/keyboard/KeyboardPanels.h"

namespace platform {
class CanvasGroup;
class Image;
class Text;
}  // namespace platform

namespace RidizuZO {

class SpriteButton;
class VRKeyboardButton;
struct RimeContext;

/// The VR text keyboard: 42 keys whose labels come from one of sixteen panels, a row of input-method candidates, a
/// pre-edit line, an accent pop-up and a language list. It edits no text itself: each key becomes an event of
/// `ZorVixKeyboardManager`, a key for the input method, or a change of its own state (caps, symbol page, pop-up).
///
/// The caps state belongs to the keyboard: 0 lower case, 1 upper case for one letter, 2 locked. Main thread.
class ZorVixKeyboardItem final : public Component {
public:
    static constexpr float LongPressDelay = 0.6f;

    struct Parts {
        /// What the language list takes the place of: the pre-edit line, the candidates and the keys.
        Ref<SceneObject> keyboardPanel;
        Ref<SceneObject> keys;
        Ref<SceneObject> languageSelect;
        Ref<SceneObject> rimeKeys;
        Ref<Text> preEditText;
        Ref<SpriteButton> nextButton;
        Ref<SpriteButton> previousButton;
        /// The accent pop-up, with a child "Arrow"; its keys are made from `referenceKey`.
        Ref<SceneObject> referenceCharacter;
        Template referenceKey;
        std::array<Ref<Image>, 2> capImages;
    };

    explicit ZorVixKeyboardItem(Parts parts);

    void ShowKeyboard(Vector3 position, Vector3 angles, float seconds);
    void HideKeyboard(float seconds);
    bool IsShown() const;
    void SetAxisGeneratedPos(Vector3 position, Vector3 angles);
    void SetAxisGeneratedPos();

    Language GetCurrentKeyboardLanguage() const { return _currentKeyboardLanguage; }
    void SetCurrentKeyboardLanguage(Language language);
    void RefreshKeyBoardPannel();
    void ShowLanguageSelect(bool show);
    void ChangeToLetters(Language language);
    /// A login panel's keyboard starts with the English letters, typed plainly.
    void StartInLatinForALogin();
    void ChangeToSpecials();
    /// The first symbol page, whose top row is the digits, as a field that takes a number opens on.
    void ChangeToDigits();

    int IsUpperCase() const { return _isUpperCase; }
    void SetIsUpperCase(int state);

    /// Input-method mode: the engine is running, the language is one it types, and no login or friend id wants
    /// plain English.
    bool IsRimeInput() const;
    void SetPreEdit(const std::string& text);
    /// Types what the input method still composes into the panel that listens, as the keyboard's Return does, so
    /// that nothing shown in the pre-edit line is lost; nothing happens while nothing is composed.
    void CommitComposition();
    /// Drops what the input method still composes, and empties the pre-edit line.
    void DiscardComposition();
    /// The 42 labels on the keys now.
    const KeyboardPanels::Panel& CurrentPanel() const { return _currentDisPlayPannel; }

private:
    void Awake() override;
    void OnDestroy() override;

    bool OnBackButtonClick();
    void SetCurrentDisPlayPanel(const KeyboardPanels::Panel& panel);
    void HandleClickDown(const std::string& value, VRKeyboardButton* key);
    void HandleClickUp(const std::string& value, VRKeyboardButton* key);
    void HandleNormalClicked(const std::string& value, VRKeyboardButton* key);
    void HandleClickEnter(const std::string& value, bool isReferenceKey);
    void HandleClickExit();
    void HandelRimeClicked(const std::string& value, VRKeyboardButton* key);
    void RouteTyped(const std::string& typed);
    /// Raises one `OnVRKeyboardButtonClick` for each UTF-16 unit.
    void TypeText(const std::string& text) const;
    void OnBackKeyClick();
    bool SendBackspace();
    platform::Routine LongPress();
    platform::Routine BackspaceRepeat();
    void DestroyReferCharacterItems();
    void OnRimeKeyboardUpdate(const RimeContext& context);
    void OnKeyBoardCommitReceived(const std::string& text);
    void ResetRimeKeysUI();
    void UpdateCapImages();
    void ChangeRimeSchemaByLanguage() const;
    bool IsComposing() const { return !_commitPreview.empty(); }

    Parts _parts;
    std::vector<Ref<VRKeyboardButton>> _keys;
    std::vector<Ref<VRKeyboardButton>> _candidateKeys;
    std::vector<Ref<SceneObject>> _referenceCharacterList;
    Ref<CanvasGroup> _keyboardCanvas;
    Tween _keyboardTweener;
    RoutineHandle _backspaceCoroutine;
    RoutineHandle _longpressCoroutine;
    Ref<VRKeyboardButton> _lastClickKeyButton;
    std::string _selectedReferenceKey;
    std::string _commitPreview;
    std::string _commitPreEdit;
    bool _isSpecialOne = true;
    int _isUpperCase = 0;
    Language _currentKeyboardLanguage = Language::English;
    std::optional<Language> _languageBeforeLogin;  // The user's own, while a login shows the English letters.
    KeyboardPanels::Panel _currentDisPlayPannel{};
    Vector3 _defalutPosition;
    Vector3 _defalutRotation;
};

}  // namespace RidizuZO
