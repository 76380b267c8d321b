/*
 * Builds an on-screen keyboard and turns its presses into events for whoever listens. A key is
 * known by its index, and the label that the current page gives that index decides what a press
 * does, while the caption on the key is for the eye alone and may be translated.
 * BuildFeedbackKeyboard makes the keys first and then adds the component, which subscribes to them
 * in Awake. Characters and Backspace are raised on press, Return and a chosen accent on release.
 */
#include "telemetry/feedback/FeedbackKeyboard.h"

#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/graphics/Text.h"
#include "shell/theme/Controls.h"
#include "textentry/keyboard/KeyboardPanels.h"

namespace RidizuZO {
namespace {

constexpr const char* Hide = "";
// Holds for the letter pages; on the special pages this index is the "1/2" or "2/2" key.
constexpr std::size_t CapKey = 20;
constexpr float KeyWidth = 64;
constexpr float KeyGap = 8;

// What a key shows: a character as it stands, a word key in the user's language.
Caption CaptionOf(std::string_view label) {
    if (label == " ") return "Feedback Keyboard Space"_term;
    if (label == "Back") return "Feedback Keyboard Back"_term;
    if (label == "Return") return "Feedback Keyboard Return"_term;
    if (label == "Cap") return Caption("Feedback Keyboard Shift"_term, "");
    return label;
}

}  // namespace

// Keys 28 to 33 are Back, the page switch, hide, space, one character and Return; 34 to 45 are the number pad.
const FeedbackKeyboard::Labels FeedbackKeyboard::AllLettersLowercase = {
    "q", "w",      "e", "r", "t",   "y", "u", "i", "o", "p", "a", "s", "d",    "f",   "g",  "h",
    "j", "k",      "l", ":", "Cap", "z", "x", "c", "v", "b", "n", "m", "Back", "#$%", Hide, " ",
    ".", "Return", "7", "8", "9",   "4", "5", "6", "1", "2", "3", "/", "0",    "."};
const FeedbackKeyboard::Labels FeedbackKeyboard::AllLettersUppercase = {
    "Q", "W",      "E", "R", "T",   "Y", "U", "I", "O", "P", "A", "S", "D",    "F",   "G",  "H",
    "J", "K",      "L", ":", "Cap", "Z", "X", "C", "V", "B", "N", "M", "Back", "#$%", Hide, " ",
    ".", "Return", "7", "8", "9",   "4", "5", "6", "1", "2", "3", "/", "0",    "."};
const FeedbackKeyboard::Labels FeedbackKeyboard::AllSpecialOne = {
    "1",    "2",      "3", "4",  "5",   "6", "7", "8", "9", "0", "-", "/", ":",    ";",   "(",  ")",
    "$",    "&",      "@", "\"", "1/2", "¿", "?", "¡", "!", "'", ",", ".", "Back", "ABC", Hide, " ",
    ".com", "Return", "7", "8",  "9",   "4", "5", "6", "1", "2", "3", "/", "0",    "."};
const FeedbackKeyboard::Labels FeedbackKeyboard::AllSpecialTwo = {
    "[", "]",      "{", "}", "#",   "%", "^", "*", "+", "=", "_", "\\", "|",    "~",   "<",  ">",
    "€", "￡",     "¥", "·", "2/2", "¿", "?", "¡", "!", "'", ",", ".",  "Back", "ABC", Hide, " ",
    "`", "Return", "7", "8", "9",   "4", "5", "6", "1", "2", "3", "/",  "0",    "."};

FeedbackKeyboard::FeedbackKeyboard(std::vector<Ref<SpriteButton>> keys, SceneObject& accents)
    : _keys(std::move(keys)), _accents(accents) {
    // The label tables and the layout address keys by fixed index, so a missing key would shift or
    // break the others.
    assert(_keys.size() == KeyCount);
}

void FeedbackKeyboard::Awake() {
    // ShowKeyboard requires this group when it fades.
    Object().GetOrAdd<CanvasGroup>();
    for (std::size_t key = 0; key < _keys.size(); ++key) {
        _keys[key]->OnButtonDown.Subscribe(this, [this, key] { HandleClickDown(key); });
        _keys[key]->OnButtonUp.Subscribe(this, [this, key] { HandleClickUp(key); });
    }
    Relabel(AllLettersLowercase);
}

// Throws std::out_of_range for an index without a label, which before Awake means any index.
std::string FeedbackKeyboard::LabelOf(std::size_t key) const {
    return _labels.at(key);
}

void FeedbackKeyboard::Relabel(const Labels& labels) {
    // Kept apart from the captions, so that a press can be matched whatever the language.
    _labels.assign(labels.begin(), labels.end());
    for (std::size_t key = 0; key < _keys.size(); ++key) {
        if (Text* text = _keys[key]->Object().GetInChildren<Text>()) {
            // The hide key shows an icon; Back, Return and space say what they do, in the user's language.
            text->SetText(CaptionOf(labels[key]));
        }
    }
}

// The states are 0 for lowercase, 1 for one capital and 2 for caps lock. Any integer is wrapped
// into that range, so 3 becomes 0 and -1 becomes 2. It changes the state and the caption of the
// Cap key but not the letters, so ChangeToLetters has to follow. Call it while a letter page
// shows, or the caption lands on the special pages' own switch.
void FeedbackKeyboard::SetIsUpperCase(int state) {
    _isUpperCase = ((state % 3) + 3) % 3;
    if (Text* text = _keys[CapKey]->Object().GetInChildren<Text>()) {
        text->SetText(_isUpperCase == 2 ? Caption("Feedback Keyboard Caps Lock"_term)
                                        : Caption("Feedback Keyboard Shift"_term, _isUpperCase == 1 ? " ·" : ""));
    }
}

void FeedbackKeyboard::ChangeToLetters() {
    Relabel(_isUpperCase != 0 ? AllLettersUppercase : AllLettersLowercase);
    // Relabel has just written the plain Shift caption on the Cap key, so the mark for the current
    // state must be put back afterwards.
    SetIsUpperCase(_isUpperCase);
}

void FeedbackKeyboard::ChangeToSpecials() {
    // The flag outlives a visit to the letters, so the user returns to the special page last used.
    Relabel(_isSpecialOne ? AllSpecialOne : AllSpecialTwo);
}

void FeedbackKeyboard::ShowKeyboard(bool show, float seconds) {
    if (!show) CloseAccents();
    if (seconds <= 0) return Object().SetActive(show);
    // A fade-out still running would otherwise switch the keyboard off at its end, even though it
    // has been shown again.
    _keyboardTweener.Kill();
    if (show) Object().SetActive(true);
    // Hiding a keyboard that is already off needs no fade.
    if (!Object().IsActiveSelf()) return;
    auto& group = Object().Require<CanvasGroup>();
    _keyboardTweener = TweenAlpha(group, show ? 1.0f : 0.0f, seconds).SetEase(Ease::InOutQuad);
    if (!show) _keyboardTweener.OnComplete([this] { Object().SetActive(false); });
}

void FeedbackKeyboard::HandleClickDown(std::size_t key) {
    // A copy, because the branches below may relabel the keys and so replace the stored label.
    const std::string value = _labels.at(key);
    if (value == "Cap") {
        SetIsUpperCase(_isUpperCase + 1);
        ChangeToLetters();
    } else if (value == "ABC") {
        ChangeToLetters();
    } else if (value == "#$%") {
        ChangeToSpecials();
    } else if (value == "1/2" || value == "2/2") {
        _isSpecialOne = !_isSpecialOne;
        ChangeToSpecials();
    } else if (value == Hide) {
        ShowKeyboard(false, 0.2f);
        OnKeyboardHide.Raise();
    } else if (value == "Back") {
        // The first deletion comes with the press itself; the routine adds the repeats while the
        // key stays down.
        OnBackspaceKeyClick.Raise();
        _backspaceCoroutine.Stop();
        _backspaceCoroutine = StartRoutine(RepeatBackspace());
    } else if (value != "Return") {
        OnVRKeyboardButtonDown.Raise(value);
        // Comes before the new key is recorded, as it clears the held key and letter as well as
        // any open popup.
        CloseAccents();
        if (!KeyboardPanels::Accents(value).empty()) {
            _heldKey = key;
            _heldLetter = value;
            // The letter is passed along as pressed: after one capital "A" the page turns to
            // lowercase, but the popup still offers the accents of "A".
            _longPress = StartRoutine(OpenAccents(key, value));
        }
        // One capital is spent by a letter from A to Z. A digit or a full stop leaves the state at
        // 1, and caps lock at 2 isn't touched.
        if (_isUpperCase == 1 && value.size() == 1 && value[0] >= 'A' && value[0] <= 'Z') {
            SetIsUpperCase(0);
            ChangeToLetters();
        }
    }
}

void FeedbackKeyboard::HandleClickUp(std::size_t key) {
    // Reading the label on release works although a press may have changed the page, because
    // Return has the same index on all four.
    if (_labels.at(key) == "Return") OnEnterKeyClick.Raise();
    _backspaceCoroutine.Stop();
    if (_heldKey == key) {
        // Both are copied first, since CloseAccents clears them. The plain letter went out on the
        // press, so listeners get it together with the accent and can exchange the two.
        const std::string letter = _heldLetter;
        const std::string accent = _selectedAccent;
        CloseAccents();
        if (!accent.empty() && accent != letter) OnAccentChosen.Raise(letter, accent);
    }
}

// Waits out the long press, then fills the popup and shows it last. CloseAccents stops this
// routine, so a short press opens nothing.
Routine FeedbackKeyboard::OpenAccents(std::size_t key, std::string letter) {
    co_await Delay(LongPressDelay);
    SceneObject& popup = *_accents;
    SceneObject& row = *popup.Find("Keys");
    for (const std::string_view accent : KeyboardPanels::Accents(letter)) {
        SpriteButton& button = TextButton(row, "AccentKey", std::string(accent), {.size = {KeyWidth, KeyWidth}});
        button.OnButtonEntered.Subscribe(this, [this, chosen = std::string(accent)] { _selectedAccent = chosen; });
        // Leaving an accent drops the choice, so releasing the key elsewhere keeps the plain
        // letter.
        button.OnButtonExited.Subscribe(this, [this] { _selectedAccent.clear(); });
    }
    // Above the held key, reaching to the right from a key in the left half and to the left from one in the right.
    SceneObject& held = _keys[key]->Object();
    const bool isLeftHalf = Object().InverseTransformPoint(held.Position()).x < 0;
    // The pivot picks the popup's corner that is placed at the key's edge. For a key 64 wide and
    // high in the left half, that corner goes to x = -32 and y = 32 + 8 = 40 from the key's
    // centre, and the popup grows to the right.
    RectOf(popup).SetPivot({isLeftHalf ? 0.f : 1.f, 0});
    const float half = RectOf(held).Width() / 2;
    popup.SetPosition(held.TransformPoint({isLeftHalf ? -half : half, RectOf(held).Height() / 2 + KeyGap, 0}));
    popup.SetLocalPosition(popup.LocalPosition() + Vector3(0, 0, -2));
    popup.SetActive(true);
}

void FeedbackKeyboard::CloseAccents() {
    _longPress.Stop();
    _heldKey.reset();
    _heldLetter.clear();
    _selectedAccent.clear();
    if (!_accents) return;
    // The next long press adds its buttons to this same row, so the old ones must go.
    if (SceneObject* row = _accents->Find("Keys")) row->DestroyChildren();
    _accents->SetActive(false);
}

// Raises the event after half a second and then ten times a second until stopped. A key held for
// 0.75 seconds deletes about four times: once on the press, then at 0.5, 0.6 and 0.7 seconds.
Routine FeedbackKeyboard::RepeatBackspace() {
    co_await Delay(0.5);
    while (true) {
        OnBackspaceKeyClick.Raise();
        co_await Delay(0.1);
    }
}

void BuildFeedbackKeyboard(SceneObject& root) {
    Locate(root, {.size = {Fit, Fit}});
    AsPanel(root, PanelKind::Floating);
    AsRow(root, {.gap = theme::Gap, .padding = theme::Gap, .align = Anchor::Top});
    std::vector<Ref<SpriteButton>> keys(FeedbackKeyboard::KeyCount);
    const auto key = [&](SceneObject& row, std::size_t index, float width) {
        SpriteButton& button = TextButton(row, fmt::format("FeedbackKey{}", index),
                                          std::string(FeedbackKeyboard::AllLettersLowercase[index]),
                                          {.size = {width, KeyWidth}}, {.repeats = true});
        // Stored by index and not in order of creation, as the component looks keys up by the
        // place of their label.
        keys[index] = button;
    };
    SceneObject& letters = Column(root, "Letters", {.size = {Fit, Fit}}, {.gap = KeyGap});
    const auto row = [&](const char* name, std::size_t from, std::size_t to) -> SceneObject& {
        SceneObject& line = Row(letters, name, {.size = {Fit, Fit}}, {.gap = KeyGap});
        // The upper bound is excluded: 0 to 10 makes keys 0 to 9.
        for (std::size_t index = from; index < to; ++index) key(line, index, KeyWidth);
        return line;
    };
    row("Row1", 0, 10);
    row("Row2", 10, 20);
    // Cap is half a key wider than a letter, so that "Shift ·" shows at full size in every language.
    SceneObject& third = Row(letters, "Row3", {.size = {Fit, Fit}}, {.gap = KeyGap});
    key(third, 20, KeyWidth * 1.5f);  // Cap
    for (std::size_t index = 21; index < 28; ++index) key(third, index, KeyWidth);
    // Wide keys add the gaps they span, so that they line up with single keys: two keys and a gap
    // make 64 * 2 + 8 = 136.
    key(third, 28, KeyWidth * 2 + KeyGap);  // Back
    SceneObject& fourth = Row(letters, "Row4", {.size = {Fit, Fit}}, {.gap = KeyGap});
    key(fourth, 29, KeyWidth * 1.5f);  // Page switch
    SpriteButton& hide =
        IconButton(fourth, "FeedbackKey30", "keyboard_hide"_icon, {.size = {KeyWidth * 1.5f, KeyWidth}});
    // Made as an icon button outside the helper, so it has to be entered in the list by hand.
    keys[30] = hide;
    key(fourth, 31, KeyWidth * 4 + KeyGap * 3);  // Space
    key(fourth, 32, KeyWidth);
    key(fourth, 33, KeyWidth * 2 + KeyGap);  // Return
    SceneObject& pad = Column(root, "NumberPad", {.size = {Fit, Fit}}, {.gap = KeyGap});
    for (std::size_t line = 0; line < 4; ++line) {
        SceneObject& padRow = Row(pad, fmt::format("Pad{}", line), {.size = {Fit, Fit}}, {.gap = KeyGap});
        // Four lines of three keys: the last one is 34 + 3 * 3 + 2 = 45, the final index of the
        // label tables.
        for (std::size_t index = 0; index < 3; ++index) key(padRow, 34 + line * 3 + index, KeyWidth);
    }
    SceneObject& accents = Panel(root, "Accents", {.size = {Fit, Fit}, .floats = true}, PanelKind::Floating);
    AsRow(accents, {.padding = KeyGap});
    Row(accents, "Keys", {.size = {Fit, Fit}}, {.gap = KeyGap});
    accents.SetActive(false);
    // Comes last, when the key list is complete and the popup with its "Keys" row exists. The list
    // is moved away here.
    root.Add<FeedbackKeyboard>(std::move(keys), accents);
}

}  // namespace RidizuZO
