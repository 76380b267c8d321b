/*
 * Turns key presses into text for the keyboard manager's listeners, either directly or through the
 * Rime engine. Cap, Back, hide and Language act on the press, the layer switches on the click, and
 * characters on the release, which RouteTyped sends to the engine or to TypeText. The engine
 * answers through two ActionManager events: an update refills the pre-edit line and the
 * candidates, and a commit is typed. What is being composed is mirrored in _commitPreview, so code
 * that ends a composition types that first, then resets the row and clears the engine.
 */
#include "textentry/keyboard/ZorVixKeyboardItem.h"

#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/core/Clock.h"
#include "platform/core/Utf8.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "shell/widgets/SpriteButton.h"
#include "textentry/RimePlugin.h"
#include "textentry/ZorVixKeyboardManager.h"
#include "textentry/field/ZorVixInputField.h"
#include "textentry/ime/RimeContext.h"
#include "textentry/keyboard/VRKeyboardButton.h"

namespace RidizuZO {
namespace {

constexpr std::string_view ABC = "ABC";
constexpr std::string_view SYM = "#$%";
constexpr std::string_view SWITCH1 = "1/2";
constexpr std::string_view SWITCH2 = "2/2";
constexpr std::string_view BACK = "Back";
constexpr std::string_view ENTER = "Return";
constexpr std::string_view CAP = "Cap";
constexpr std::string_view HIDE = "";
constexpr std::string_view SPLIT = "'";
constexpr std::string_view LANGUAGE = "Language";
constexpr std::string_view PREVIOUS = "Previous";
constexpr std::string_view NEXT = "Next";

// X11 key symbols, which Rime takes for keys that have no character; printable keys go to it as
// their ASCII codes.
constexpr int KeyBackSpace = 0xff08;
constexpr int KeyPageUp = 0xff55;
constexpr int KeyPageDown = 0xff56;

constexpr float FadeSeconds = 0.2f;

/// The candidate keys send the engine's selection keys.
int CandidateKey(std::string_view label) {
    if (label == "Candidate1") return '1';
    if (label == "Candidate2") return '2';
    if (label == "Candidate3") return '3';
    // Zero stands for no candidate key; Awake and HandelRimeClicked use the result as a condition.
    return 0;
}

bool IsEngineLanguage(Language language) {
    // A language outside this list is typed plainly and leaves the engine's schema as it was.
    return language == Language::English || language == Language::ChineseSimplified ||
           language == Language::ChineseTraditional || language == Language::Korean || language == Language::Japanese;
}

ZorVixKeyboardManager* Manager() {
    return ZorVixKeyboardManager::Singleton();
}

}  // namespace

ZorVixKeyboardItem::ZorVixKeyboardItem(Parts parts) : _parts(std::move(parts)) {}

void ZorVixKeyboardItem::Awake() {
    for (VRKeyboardButton* key : Object().GetAllInChildren<VRKeyboardButton>()) {
        if (key->isRimeKey) {
            key->OnVRKeyboardButtonClicked.Subscribe(this, &ZorVixKeyboardItem::HandelRimeClicked);
            // Candidates are filled in by their position in this list but chosen by object name,
            // so Candidate1 to Candidate3 must stand in that order in the scene. The paging keys
            // are not collected here.
            if (CandidateKey(key->Object().Name())) _candidateKeys.emplace_back(key);
        } else {
            // The position in this list is the index into a panel's labels, so the scene order of
            // the keys must match KeyboardPanels.
            _keys.emplace_back(key);
            key->OnVRKeyboardButtonDown.Subscribe(this, &ZorVixKeyboardItem::HandleClickDown);
            key->OnVRKeyboardButtonUp.Subscribe(this, &ZorVixKeyboardItem::HandleClickUp);
            key->OnVRKeyboardButtonClicked.Subscribe(this, &ZorVixKeyboardItem::HandleNormalClicked);
        }
        key->OnVRKeyboardButtonEnter.Subscribe(this, &ZorVixKeyboardItem::HandleClickEnter);
    }
    // The language is set before the letters are chosen, since setting it does not relabel the
    // keys.
    SetCurrentKeyboardLanguage(PlayerPrefsSetting::GetKeyboardLanguage());
    ChangeToLetters(_currentKeyboardLanguage);
    ActionManager::OnRimeKeyboardUpdate.Subscribe(this, &ZorVixKeyboardItem::OnRimeKeyboardUpdate);
    ActionManager::OnKeyBoardCommitReceived.Subscribe(this, &ZorVixKeyboardItem::OnKeyBoardCommitReceived);
    _keyboardCanvas = Object().GetInChildren<CanvasGroup>();
    UpdateCapImages();
    ResetRimeKeysUI();
}

void ZorVixKeyboardItem::OnDestroy() {
    // Covers a keyboard that is destroyed while it is shown, which has not been through
    // HideKeyboard.
    ActionManager::OnBackButtonDown.Unsubscribe(this, &ZorVixKeyboardItem::OnBackButtonClick);
}

// Showing.

bool ZorVixKeyboardItem::IsShown() const {
    return Object().IsActive();
}

void ZorVixKeyboardItem::ShowKeyboard(Vector3 position, Vector3 angles, float seconds) {
    _keyboardTweener.Kill();
    if (Object().IsActive()) return;
    // Added once for each show and taken off at each hide, so a keyboard shown many times holds one handler.
    ActionManager::OnBackButtonDown.Unsubscribe(this, &ZorVixKeyboardItem::OnBackButtonClick);
    ActionManager::OnBackButtonDown.Subscribe(this, &ZorVixKeyboardItem::OnBackButtonClick);
    Object().SetActive(true);
    // Comes before the refresh, which picks the letters and the input method's row by the current
    // language.
    StartInLatinForALogin();
    RefreshKeyBoardPannel();
    SetAxisGeneratedPos(position, angles);
    if (_keyboardCanvas) {
        _keyboardTweener = TweenAlpha(*_keyboardCanvas, 1, std::max(0.f, seconds)).SetEase(Ease::InOutQuad);
    }
}

void ZorVixKeyboardItem::HideKeyboard(float seconds) {
    _keyboardTweener.Kill();
    if (!Object().IsActive()) return;
    ActionManager::OnBackButtonDown.Unsubscribe(this, &ZorVixKeyboardItem::OnBackButtonClick);
    // What is still composed goes to the panel that listens, before it stops listening: the user saw it typed.
    CommitComposition();
    ResetRimeKeysUI();
    DestroyReferCharacterItems();
    if (const std::optional<Language> own = std::exchange(_languageBeforeLogin, std::nullopt)) {
        // Assigned directly and not through SetCurrentKeyboardLanguage, so the stored preference
        // is not written. After a login with a Korean keyboard, Korean is current again here and
        // its letters appear with the next show.
        _currentKeyboardLanguage = *own;
        if (RimePlugin::RimeStartUpSuccess && IsEngineLanguage(*own)) ChangeRimeSchemaByLanguage();
    }
    // At once, it keeps its opacity, so that a show at a new pose right after fades from where it was.
    if (seconds <= 0 || !_keyboardCanvas) {
        Object().SetActive(false);
        return;
    }
    // Until the fade ends the object stays active, so IsShown still returns true meanwhile.
    _keyboardTweener = TweenAlpha(*_keyboardCanvas, 0, seconds).SetEase(Ease::InOutQuad).OnComplete([this] {
        Object().SetActive(false);
    });
}

bool ZorVixKeyboardItem::OnBackButtonClick() {
    HideKeyboard(FadeSeconds);
    return true;
}

void ZorVixKeyboardItem::SetAxisGeneratedPos(Vector3 position, Vector3 angles) {
    // Kept so that the overload without arguments can put the keyboard back at this pose.
    _defalutPosition = position;
    _defalutRotation = angles;
    SetAxisGeneratedPos();
}

void ZorVixKeyboardItem::SetAxisGeneratedPos() {
    Object().SetPosition(_defalutPosition);
    Object().SetEulerAngles(_defalutRotation);
}

// Panels.

void ZorVixKeyboardItem::StartInLatinForALogin() {
    const bool isLogin = KeyboardRouting::isWebDavLoginUIShow || KeyboardRouting::isSMBLoginUIShow ||
                         KeyboardRouting::isQuillcastLoginUIShow;
    if (!isLogin || _currentKeyboardLanguage == Language::English || _languageBeforeLogin) return;
    // Names, addresses and passwords are Latin in every language: the user's own language comes back with the next
    // keyboard, unless they pick one here, which then stays.
    _languageBeforeLogin = _currentKeyboardLanguage;
    // The stored preference keeps the user's own language, because this switch is a passing one.
    _currentKeyboardLanguage = Language::English;
    if (RimePlugin::RimeStartUpSuccess) ChangeRimeSchemaByLanguage();
}

void ZorVixKeyboardItem::SetCurrentKeyboardLanguage(Language language) {
    // A language set here is a real choice, so the one remembered from before a login must not
    // come back over it at the next hide.
    _languageBeforeLogin.reset();
    _currentKeyboardLanguage = language;
    // Whenever the engine runs, a language that it types gets its schema, also while a login panel has English typed
    // plainly: otherwise the schema chosen before would stay, and English would later be typed through pinyin.
    if (RimePlugin::RimeStartUpSuccess && IsEngineLanguage(language)) {
        ChangeRimeSchemaByLanguage();
        RimePlugin::RimeSetOption("emoji", false);
    }
    PlayerPrefsSetting::SetKeyboardLanguage(language);
    LogHelper::Info("CurrentKeyboardLanguage:{}", language);
}

void ZorVixKeyboardItem::ChangeRimeSchemaByLanguage() const {
    // Reads the current language, so callers assign that first.
    RimePlugin::ChangeRimeSchemaByLanguage(_currentKeyboardLanguage);
}

void ZorVixKeyboardItem::RefreshKeyBoardPannel() {
    ShowLanguageSelect(false);
    ChangeToLetters(_currentKeyboardLanguage);
    // The row of candidates has a use only where keys go through the engine; for plain typing it
    // is hidden.
    if (_parts.rimeKeys) _parts.rimeKeys->SetActive(IsRimeInput());
}

void ZorVixKeyboardItem::ShowLanguageSelect(bool show) {
    // Another language's schema would drop what the engine still composes.
    if (show) CommitComposition();
    // The keys and the language list take turns: showing one hides the other.
    if (_parts.keyboardPanel) _parts.keyboardPanel->SetActive(!show);
    if (_parts.languageSelect) _parts.languageSelect->SetActive(show);
    ResetRimeKeysUI();
}

void ZorVixKeyboardItem::ChangeToLetters(Language language) {
    // States 1 and 2 show the same capitals; they differ in whether the capital survives the next
    // letter.
    SetCurrentDisPlayPanel(KeyboardPanels::Letters(language, _isUpperCase != 0));
}

void ZorVixKeyboardItem::ChangeToSpecials() {
    SetCurrentDisPlayPanel(_isSpecialOne ? KeyboardPanels::SymbolsOne : KeyboardPanels::SymbolsTwo);
}

void ZorVixKeyboardItem::ChangeToDigits() {
    // Returns to the first symbol page, whichever page was open last.
    _isSpecialOne = true;
    ChangeToSpecials();
}

void ZorVixKeyboardItem::SetCurrentDisPlayPanel(const KeyboardPanels::Panel& panel) {
    // The labels are rewritten only when the panel differs, so callers may ask for the current one
    // freely.
    if (panel == _currentDisPlayPannel) return;
    _currentDisPlayPannel = panel;
    for (int i = 0; i < std::ssize(_keys) && i < KeyboardPanels::KeyCount; ++i) {
        const std::string_view label = panel[i];
        // The page switch sits on a key that otherwise shows an icon, so its text has to be forced
        // into view.
        if (_keys[i]) _keys[i]->SetKeyText(std::string(label), label == SWITCH1 || label == SWITCH2);
    }
}

void ZorVixKeyboardItem::SetIsUpperCase(int state) {
    // Wraps any state into 0 to 2, as an index into the icons: 3 gives 0 and -1 gives 2. The
    // letters are not touched, so callers follow up with ChangeToLetters.
    _isUpperCase = ((state % 3) + 3) % 3;
    UpdateCapImages();
}

void ZorVixKeyboardItem::UpdateCapImages() {
    static constexpr IconName Icons[] = {"arrow_upward"_icon, "upgrade"_icon, "keyboard_capslock"_icon};
    for (const auto& image : _parts.capImages) {
        if (!image) continue;
        image->SetSprite(Icons[_isUpperCase]);
        // One capital and caps lock share the tint and are told apart by the icon.
        image->SetColor(_isUpperCase == 0 ? Color::White() : Color::Hex(0x86B0FF));
    }
}

bool ZorVixKeyboardItem::IsRimeInput() const {
    // Worked out afresh at each call, because the focused field and the login flags can change
    // while the keyboard is up. English on a WebDAV login is typed plainly, for example, while
    // Chinese there still goes through the engine unless the field is a password.
    if (!RimePlugin::RimeStartUpSuccess || !IsEngineLanguage(_currentKeyboardLanguage)) return false;
    if (_currentKeyboardLanguage == Language::English &&
        (KeyboardRouting::isWebDavLoginUIShow || KeyboardRouting::isSMBLoginUIShow ||
         KeyboardRouting::isQuillcastLoginUIShow)) {
        return false;
    }
    // What a password field takes never goes to the engine, which would show its keys in the pre-edit line.
    const ZorVixInputField* field = ZorVixInputField::Focused();
    if (field && field->inputType() == ZorVixInputField::InputType::Password) return false;
    return !KeyboardRouting::isInputFriendID;
}

// Keys.

void ZorVixKeyboardItem::HandleClickDown(const std::string& value, VRKeyboardButton* key) {
    _longpressCoroutine.Stop();
    // Started for whichever key goes down; LongPress itself gives up on a key without accents, and
    // a release before the delay stops it.
    _longpressCoroutine = StartRoutine(LongPress());
    _lastClickKeyButton = key;
    if (value == CAP) {
        SetIsUpperCase(_isUpperCase + 1);
        ChangeToLetters(_currentKeyboardLanguage);
    } else if (value == BACK) {
        OnBackKeyClick();
    } else if (value == HIDE) {
        // Hiding first types what is still composed, so listeners have the whole text before they
        // hear of the hide.
        HideKeyboard(FadeSeconds);
        if (Manager()) Manager()->OnKeyboardHide.Raise();
    } else if (value == LANGUAGE) {
        ShowLanguageSelect(true);
    }
}

void ZorVixKeyboardItem::HandleNormalClicked(const std::string& value, VRKeyboardButton*) {
    // The click relabels keys, perhaps before the release is read. The labels tested here are all
    // among those that HandleClickUp ignores, so a switch types nothing either way.
    if (value == ABC) {
        ChangeToLetters(_currentKeyboardLanguage);
    } else if (value == SYM) {
        ChangeToSpecials();
    } else if (value == SWITCH1 || value == SWITCH2) {
        _isSpecialOne = !_isSpecialOne;
        ChangeToSpecials();
    }
}

void ZorVixKeyboardItem::HandleClickUp(const std::string& value, VRKeyboardButton*) {
    _longpressCoroutine.Stop();
    _backspaceCoroutine.Stop();
    // Taken before the pop-up is destroyed, which clears the choice. Holding "e" and letting go
    // over "é" types "é"; letting go elsewhere types the "e" of the held key.
    const std::string typed = _selectedReferenceKey.empty() ? value : _selectedReferenceKey;
    DestroyReferCharacterItems();
    // Tested on the held key's own label. Return is not in the list, because it acts on release
    // through RouteTyped.
    for (const std::string_view acting : {CAP, ABC, SYM, SWITCH1, SWITCH2, LANGUAGE, BACK, PREVIOUS, NEXT, HIDE}) {
        if (value == acting) return;
    }
    if (value.find("Candidate") != std::string::npos) return;
    RouteTyped(typed);
}

// The first branch that fits takes the key, so the order matters: the final engine branch ends the
// composition, and the keys that should extend it have to be caught before.
void ZorVixKeyboardItem::RouteTyped(const std::string& typed) {
    ZorVixKeyboardManager* manager = Manager();
    const bool rime = IsRimeInput();
    const bool isLetter = KeyboardPanels::IsBasicLetter(typed) || KeyboardPanels::IsRussianLetter(typed) ||
                          KeyboardPanels::IsAccentedLetter(typed);
    const int jamo = KeyboardPanels::JamoPosition(typed);

    if (typed == ENTER) {
        // One Return does what it does in every language: a line still being composed goes into the field first,
        // and the field's panel then takes the Return as it would with no composition.
        CommitComposition();
        if (manager) manager->OnEnterKeyClick.Raise();
        return;
    }
    // Within a composition the apostrophe separates syllables, as in the pinyin xi'an. With
    // nothing composed it falls through and is typed as punctuation.
    if (rime && typed == SPLIT && IsComposing()) {
        RimePlugin::RimePluginProcessKey('\'');
        return;
    }
    if (isLetter) {
        if (!rime) {
            TypeText(typed);
        } else if (KeyboardPanels::IsAccentedLetter(typed) || KeyboardPanels::IsRussianLetter(typed)) {
            // The engine is handed one byte per key, and these letters take two or more in UTF-8,
            // so they bypass it. What was composed is typed in front: with 你 in the preview, "é"
            // gives "你é". The preview has to be read before the reset clears it.
            TypeText(_commitPreview + typed);
            ResetRimeKeysUI();
            RimePlugin::RimePluginClearRimeComposition();
        } else {
            RimePlugin::RimePluginProcessKey(static_cast<unsigned char>(typed[0]));
        }
        // A single capital is used up by a letter, whether it was typed plainly or sent to the
        // engine; caps lock is state 2 and stays.
        if (_isUpperCase == 1) {
            SetIsUpperCase(0);
            ChangeToLetters(_currentKeyboardLanguage);
        }
        return;
    }
    if (rime && jamo >= 0) {
        // Two-set Korean: each jamo is the Latin key at its place, and a doubled consonant is its key twice.
        const std::string_view latin = KeyboardPanels::Letters(Language::English, false)[jamo];
        // ㄱ shares its place with r, so ㄲ sends r twice. The lowercase panel is used whatever the
        // Cap state, so the engine gets the same Latin key in both.
        const int times = KeyboardPanels::IsShiftedJamo(typed) ? 2 : 1;
        for (int i = 0; i < times; ++i) RimePlugin::RimePluginProcessKey(static_cast<unsigned char>(latin[0]));
        return;
    }
    // Romaji input writes the long vowel mark as a hyphen. Sent to the engine, it joins the word
    // being composed, where the branch below would end that word.
    if (rime && _currentKeyboardLanguage == Language::Japanese && (typed == "_" || typed == "ー")) {
        RimePlugin::RimePluginProcessKey(typed == "ー" ? '-' : '_');
        return;
    }
    if (rime) {
        // Digits and punctuation finish a composition: 你 in the preview and a comma give "你,".
        // With nothing composed the preview is empty and the character goes out alone.
        TypeText(_commitPreview + typed);
        ResetRimeKeysUI();
        RimePlugin::RimePluginClearRimeComposition();
        return;
    }
    TypeText(typed);
}

void ZorVixKeyboardItem::TypeText(const std::string& text) const {
    ZorVixKeyboardManager* manager = Manager();
    if (!manager) return;
    // Each event carries one UTF-16 unit, so 한글 makes two events and ".com" four. A character
    // beyond the basic plane, such as most emoji, arrives as two halves that a listener must join
    // in order.
    for (const char16_t unit : utf8::ToUtf16(text)) manager->OnVRKeyboardButtonClick.Raise(std::u16string(1, unit));
}

void ZorVixKeyboardItem::HandleClickEnter(const std::string& value, bool isReferenceKey) {
    // Entering an ordinary key clears the choice, so an accent passed over earlier is not typed by
    // mistake.
    _selectedReferenceKey = isReferenceKey ? value : std::string();
}

void ZorVixKeyboardItem::HandleClickExit() {
    _selectedReferenceKey.clear();
}

// Holding a key.

platform::Routine ZorVixKeyboardItem::LongPress() {
    co_await platform::Delay(LongPressDelay);
    if (!_lastClickKeyButton || !_parts.referenceCharacter) co_return;
    // The label is read after the delay, so the accents fit the layer that the key shows by then.
    const auto accents = KeyboardPanels::Accents(_lastClickKeyButton->Value());
    if (accents.empty()) co_return;

    SceneObject& popup = *_parts.referenceCharacter;
    SceneObject& key = _lastClickKeyButton->Object();
    popup.SetActive(true);
    RectTransform& popupRect = RectOf(popup);
    RectTransform& keyRect = RectOf(key);
    bool isLeftHalf = true;
    if (_parts.keys) {
        const Rect keys = RectOf(*_parts.keys).LocalRect();
        // Measured from the left edge of the key area: with x = -500 and a width of 1000, a key at
        // -200 is 300 in, less than 500, and so in the left half.
        isLeftHalf = _parts.keys->InverseTransformPoint(key.Position()).x - keys.x < keys.width / 2;
    }
    popup.SetPosition(key.TransformPoint({0, keyRect.Height() / 2, 0}));
    popup.SetLocalPosition(popup.LocalPosition() + Vector3(isLeftHalf ? -3 : 28, 0, -2));
    // The pop-up grows towards the middle, to the right from a key in the left half and to the
    // left from one in the right half. Its arrow is anchored to the same corner.
    popupRect.SetPivot({isLeftHalf ? 0.f : 1.f, 0});
    if (SceneObject* arrow = popup.Find("Arrow")) {
        RectTransform& arrowRect = RectOf(*arrow);
        const Vector2 corner{isLeftHalf ? 0.f : 1.f, 0};
        arrowRect.SetAnchors(corner, corner);
        arrowRect.SetAnchoredPosition(isLeftHalf ? Vector2{33, -20} : Vector2{-90, -20});
    }
    SceneObject& row = popup.Find("Keys") ? *popup.Find("Keys") : popup;
    for (const std::string_view accent : accents) {
        SceneObject& made = Instantiate(_parts.referenceKey, &row);
        made.SetName("ReferenceKeyButton");
        auto& button = made.Require<VRKeyboardButton>();
        button.SetKeyText(std::string(accent));
        button.isReferenceKey = true;
        // These keys are made after Awake has subscribed the others, so they need their own
        // handlers. They get none for press or release: the release of the held key types the
        // choice.
        button.OnVRKeyboardButtonEnter.Subscribe(this, &ZorVixKeyboardItem::HandleClickEnter);
        button.OnVRKeyboardButtonExit.Subscribe(this, &ZorVixKeyboardItem::HandleClickExit);
        _referenceCharacterList.emplace_back(&made);
    }
}

void ZorVixKeyboardItem::DestroyReferCharacterItems() {
    for (const auto& key : _referenceCharacterList) {
        if (key) key->Destroy();
    }
    _referenceCharacterList.clear();
    if (_parts.referenceCharacter) _parts.referenceCharacter->SetActive(false);
    _selectedReferenceKey.clear();
}

bool ZorVixKeyboardItem::SendBackspace() {
    // True means that the field was asked to delete, false that the engine took the key.
    // BackspaceRepeat sets its pace by this.
    if (!IsRimeInput() || !IsComposing()) {
        if (Manager()) Manager()->OnBackspaceKeyClick.Raise();
        return true;
    }
    RimePlugin::RimePluginProcessKey(KeyBackSpace);
    return false;
}

void ZorVixKeyboardItem::OnBackKeyClick() {
    SendBackspace();
    // An earlier repeat is stopped first, so that two never delete together.
    _backspaceCoroutine.Stop();
    _backspaceCoroutine = StartRoutine(BackspaceRepeat());
}

platform::Routine ZorVixKeyboardItem::BackspaceRepeat() {
    // Against the time of the press, so that waiting for whole frames does not slow the repeat down.
    double next = platform::Clock::FrameTime() + 0.5;
    for (;;) {
        co_await platform::Delay(next - platform::Clock::FrameTime());
        // Deleting in a composition repeats at half the speed. With two letters composed, the
        // press removes one, the step at 0.5 s the other, and the field follows at 0.7 s and then
        // 0.8 s.
        next += SendBackspace() ? 0.1 : 0.2;
    }
}

// The input method's row.

void ZorVixKeyboardItem::SetPreEdit(const std::string& text) {
    _commitPreEdit = text;
    if (_parts.preEditText) _parts.preEditText->SetText(text);
}

void ZorVixKeyboardItem::CommitComposition() {
    if (!IsRimeInput() || !IsComposing()) return;
    // What the pre-edit line shows, as a space would type it. The engine's own Return would commit the keys as they
    // were pressed: the Latin letters of the Korean layout ("gks" for 한), or the romaji of Japanese.
    TypeText(std::string(_commitPreview));
    // After the typing, because this clears the preview that was just typed.
    ResetRimeKeysUI();
    RimePlugin::RimePluginClearRimeComposition();
}

void ZorVixKeyboardItem::DiscardComposition() {
    // Unlike CommitComposition, this does not ask IsRimeInput, so it also drops a composition left
    // over when the focus has moved to a password field.
    if (!IsComposing()) return;
    ResetRimeKeysUI();
    RimePlugin::RimePluginClearRimeComposition();
}

void ZorVixKeyboardItem::ResetRimeKeysUI() {
    // Clears the display and the preview but not the engine, so code that ends a composition
    // clears that as well. Disabled keys keep a candidate that is no longer offered from being
    // picked.
    for (const auto& key : _candidateKeys) {
        if (!key) continue;
        if (SceneObject* shown = key->Object().Find("Candidate")) shown->Require<Text>().SetText(std::string());
        key->Object().Require<SpriteButton>().SetDisabled(true, false);
    }
    if (_parts.nextButton) _parts.nextButton->SetDisabled(true, false);
    if (_parts.previousButton) _parts.previousButton->SetDisabled(true, false);
    SetPreEdit("");
    _commitPreview.clear();
}

void ZorVixKeyboardItem::OnRimeKeyboardUpdate(const RimeContext& context) {
    // Resetting first leaves the unused keys blank and disabled: two candidates on three keys fill
    // the first two. The preview is stored afterwards, since the reset empties it.
    ResetRimeKeysUI();
    _commitPreview = context.commitTextPreview;
    // What a space would type, rather than the keys as the engine groups them ("gks rmf" for 한글).
    SetPreEdit(context.commitTextPreview.empty() ? context.composition.preedit : context.commitTextPreview);
    const auto& candidates = context.menu.candidates;
    // Without candidates there are no pages either, so the paging keys stay disabled from the
    // reset.
    if (candidates.empty()) return;
    // Bounded by both lists: five candidates on three keys show the first three.
    const int count = std::min<int>(static_cast<int>(candidates.size()), static_cast<int>(_candidateKeys.size()));
    for (int i = 0; i < count; ++i) {
        if (!_candidateKeys[i]) continue;
        if (SceneObject* shown = _candidateKeys[i]->Object().Find("Candidate")) {
            shown->Require<Text>().SetText(candidates[i].text);
        }
        _candidateKeys[i]->Object().Require<SpriteButton>().SetDisabled(false, false);
    }
    if (_parts.nextButton) _parts.nextButton->SetDisabled(context.menu.isLastPage, false);
    if (_parts.previousButton) _parts.previousButton->SetDisabled(context.menu.pageNo == 0, false);
}

void ZorVixKeyboardItem::OnKeyBoardCommitReceived(const std::string& text) {
    // Also drops the preview, which would otherwise be typed a second time in front of the next
    // punctuation mark.
    ResetRimeKeysUI();
    TypeText(text);
}

void ZorVixKeyboardItem::HandelRimeClicked(const std::string& value, VRKeyboardButton* key) {
    // Told apart by object name, as in Awake, since the text on a candidate key changes with what
    // the engine offers.
    const std::string name = key ? key->Object().Name() : value;
    if (const int selection = CandidateKey(name)) {
        RimePlugin::RimePluginProcessKey(selection);
        // Choosing a candidate can complete the composition, so the commit is asked for right
        // after; turning a page only changes what is offered.
        RimePlugin::RimeGetCommit();
    } else if (name == PREVIOUS) {
        RimePlugin::RimePluginProcessKey(KeyPageUp);
    } else if (name == NEXT) {
        RimePlugin::RimePluginProcessKey(KeyPageDown);
    } else {
        LogHelper::Error("HandelRimeClicked failed!:{}", value);
    }
}

}  // namespace RidizuZO
