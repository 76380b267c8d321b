#include "telemetry/feedback/FeedbackKeyboard.h"

#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/graphics/Text.h"
#include "shell/theme/Controls.h"

namespace RidizuZO {
namespace {

constexpr const char* Hide = "";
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

FeedbackKeyboard::FeedbackKeyboard(std::vector<Ref<SpriteButton>> keys) : _keys(std::move(keys)) {
    assert(_keys.size() == KeyCount);
}

void FeedbackKeyboard::Awake() {
    Object().GetOrAdd<CanvasGroup>();
    for (std::size_t key = 0; key < _keys.size(); ++key) {
        _keys[key]->OnButtonDown.Subscribe(this, [this, key] { HandleClickDown(key); });
        _keys[key]->OnButtonUp.Subscribe(this, [this, key] { HandleClickUp(key); });
    }
    Relabel(AllLettersLowercase);
}

std::string FeedbackKeyboard::LabelOf(std::size_t key) const {
    return _labels.at(key);
}

void FeedbackKeyboard::Relabel(const Labels& labels) {
    _labels.assign(labels.begin(), labels.end());
    for (std::size_t key = 0; key < _keys.size(); ++key) {
        if (Text* text = _keys[key]->Object().GetInChildren<Text>()) {
            // The hide key shows an icon; Back, Return and space say what they do, in the user's language.
            text->SetText(CaptionOf(labels[key]));
        }
    }
}

void FeedbackKeyboard::SetIsUpperCase(int state) {
    _isUpperCase = ((state % 3) + 3) % 3;
    if (Text* text = _keys[CapKey]->Object().GetInChildren<Text>()) {
        text->SetText(_isUpperCase == 2 ? Caption("Feedback Keyboard Caps Lock"_term)
                                        : Caption("Feedback Keyboard Shift"_term, _isUpperCase == 1 ? " ·" : ""));
    }
}

void FeedbackKeyboard::ChangeToLetters() {
    Relabel(_isUpperCase != 0 ? AllLettersUppercase : AllLettersLowercase);
    SetIsUpperCase(_isUpperCase);
}

void FeedbackKeyboard::ChangeToSpecials() {
    Relabel(_isSpecialOne ? AllSpecialOne : AllSpecialTwo);
}

void FeedbackKeyboard::ShowKeyboard(bool show, float seconds) {
    if (seconds <= 0) return Object().SetActive(show);
    _keyboardTweener.Kill();
    if (show) Object().SetActive(true);
    if (!Object().IsActiveSelf()) return;
    auto& group = Object().Require<CanvasGroup>();
    _keyboardTweener = TweenAlpha(group, show ? 1.0f : 0.0f, seconds).SetEase(Ease::InOutQuad);
    if (!show) _keyboardTweener.OnComplete([this] { Object().SetActive(false); });
}

void FeedbackKeyboard::HandleClickDown(std::size_t key) {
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
        OnBackspaceKeyClick.Raise();
        _backspaceCoroutine.Stop();
        _backspaceCoroutine = StartRoutine(RepeatBackspace());
    } else if (value != "Return") {
        OnVRKeyboardButtonDown.Raise(value);
        if (_isUpperCase == 1 && value.size() == 1 && value[0] >= 'A' && value[0] <= 'Z') {
            SetIsUpperCase(0);
            ChangeToLetters();
        }
    }
}

void FeedbackKeyboard::HandleClickUp(std::size_t key) {
    if (_labels.at(key) == "Return") OnEnterKeyClick.Raise();
    _backspaceCoroutine.Stop();
}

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
        keys[index] = button;
    };
    SceneObject& letters = Column(root, "Letters", {.size = {Fit, Fit}}, {.gap = KeyGap});
    const auto row = [&](const char* name, std::size_t from, std::size_t to) -> SceneObject& {
        SceneObject& line = Row(letters, name, {.size = {Fit, Fit}}, {.gap = KeyGap});
        for (std::size_t index = from; index < to; ++index) key(line, index, KeyWidth);
        return line;
    };
    row("Row1", 0, 10);
    row("Row2", 10, 20);
    SceneObject& third = row("Row3", 20, 28);
    key(third, 28, KeyWidth * 2 + KeyGap);  // Back
    SceneObject& fourth = Row(letters, "Row4", {.size = {Fit, Fit}}, {.gap = KeyGap});
    key(fourth, 29, KeyWidth * 1.5f);  // Page switch
    SpriteButton& hide =
        IconButton(fourth, "FeedbackKey30", "keyboard_hide"_icon, {.size = {KeyWidth * 1.5f, KeyWidth}});
    keys[30] = hide;
    key(fourth, 31, KeyWidth * 4 + KeyGap * 3);  // Space
    key(fourth, 32, KeyWidth);
    key(fourth, 33, KeyWidth * 2 + KeyGap);  // Return
    SceneObject& pad = Column(root, "NumberPad", {.size = {Fit, Fit}}, {.gap = KeyGap});
    for (std::size_t line = 0; line < 4; ++line) {
        SceneObject& padRow = Row(pad, fmt::format("Pad{}", line), {.size = {Fit, Fit}}, {.gap = KeyGap});
        for (std::size_t index = 0; index < 3; ++index) key(padRow, 34 + line * 3 + index, KeyWidth);
    }
    root.Add<FeedbackKeyboard>(std::move(keys));
}

}  // namespace RidizuZO
