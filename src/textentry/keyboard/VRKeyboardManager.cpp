/*
 * Runs a keyboard of 46 keys whose meaning depends on the labels they show at the moment. Awake
 * gathers the keys in scene order and Relabel writes one of four label tables over them by index,
 * so the tables and BuildFeedbackKeyboard must agree on one order. A press is sorted by its label:
 * it switches the layer, hides the keyboard, starts the backspace repeat or goes out as text
 * through an event. The attached field is written to only by SetKeyBoradText, so typing is left to
 * the listeners of the events.
 */
#include "textentry/keyboard/VRKeyboardManager.h"

#include "platform/core/Clock.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "shell/theme/Controls.h"
#include "textentry/field/ZorVixInputField.h"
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

constexpr float FadeSeconds = 0.2f;

using Labels = VRKeyboardManager::Labels;

// Joins three blocks into one index order: 0 to 27 are the character keys, 28 to 33 the bottom row
// and 34 to 45 the pad, which is the same on every layer. Cap, for example, has index 20, where
// the symbol tables have "1/2" and "2/2".
constexpr Labels Table(std::array<std::string_view, 28> keys, std::array<std::string_view, 6> bottom) {
    Labels labels{};
    for (int i = 0; i < 28; ++i) labels[i] = keys[i];
    for (int i = 0; i < 6; ++i) labels[28 + i] = bottom[i];
    constexpr std::array<std::string_view, 12> pad{"7", "8", "9", "4", "5", "6", "1", "2", "3", "/", "0", "."};
    for (int i = 0; i < 12; ++i) labels[34 + i] = pad[i];
    return labels;
}

}  // namespace

// The lines of these tables are not the rows on screen: BuildFeedbackKeyboard breaks the character
// keys after 10, 20 and 28.
const Labels VRKeyboardManager::AllLettersLowercase =
    Table({"q", "w", "e", "r", "t", "y", "u",   "i", "o", "p", "a", "s", "d", "f",
           "g", "h", "j", "k", "l", ":", "Cap", "z", "x", "c", "v", "b", "n", "m"},
          {"Back", "#$%", "", " ", ".", "Return"});
const Labels VRKeyboardManager::AllLettersUppercase =
    Table({"Q", "W", "E", "R", "T", "Y", "U",   "I", "O", "P", "A", "S", "D", "F",
           "G", "H", "J", "K", "L", ":", "Cap", "Z", "X", "C", "V", "B", "N", "M"},
          {"Back", "#$%", "", " ", ".", "Return"});
const Labels VRKeyboardManager::AllSpecialOne =
    Table({"1", "2", "3", "4", "5", "6",  "7",   "8", "9", "0", "-", "/", ":", ";",
           "(", ")", "$", "&", "@", "\"", "1/2", "¿", "?", "¡", "!", "'", ",", "."},
          {"Back", "ABC", "", " ", ".com", "Return"});
const Labels VRKeyboardManager::AllSpecialTwo =
    Table({"[", "]", "{", "}",  "#", "%", "^",   "*", "+", "=", "_", "\\", "|", "~",
           "<", ">", "€", "￡", "¥", "·", "2/2", "¿", "?", "¡", "!", "'",  ",", "."},
          {"Back", "ABC", "", " ", "`", "Return"});

void VRKeyboardManager::Awake() {
    for (VRKeyboardButton* key : Object().GetAllInChildren<VRKeyboardButton>()) {
        // The position in this list is the index into the label tables, so a key added or moved in
        // the scene shifts the labels of those after it.
        _keys.emplace_back(key);
        key->OnVRKeyboardButtonDown.Subscribe(this, &VRKeyboardManager::HandleClickDown);
        key->OnVRKeyboardButtonUp.Subscribe(this, &VRKeyboardManager::HandleClickUp);
    }
    Relabel(AllLettersLowercase);
    _keyboardCanvas = Object().Get<CanvasGroup>();
}

void VRKeyboardManager::ShowKeyboard(bool show, float seconds) {
    if (seconds <= 0) {
        Object().SetActive(show);
        return;
    }
    // An earlier fade is stopped first, as two fades would drive the same opacity towards
    // different ends.
    _keyboardTweener.Kill();
    if (show) Object().SetActive(true);
    if (!Object().IsActive() || !_keyboardCanvas) return;
    _keyboardTweener = TweenAlpha(*_keyboardCanvas, show ? 1.f : 0.f, seconds).SetEase(Ease::InOutQuad);
    if (!show) _keyboardTweener.OnComplete([this] { Object().SetActive(false); });
}

void VRKeyboardManager::SetIsUpperCase(int state) {
    // Wraps any state into 0 to 2, negative ones too: 3 gives 0, and -1 gives -1 + 3 = 2. State 0
    // is lowercase, 1 capitalises one letter and 2 stays on until Cap is pressed again.
    _isUpperCase = ((state % 3) + 3) % 3;
    static constexpr IconName Icons[] = {"arrow_upward"_icon, "upgrade"_icon, "keyboard_capslock"_icon};
    for (const auto& key : _keys) {
        // The key is found by its label, which it has on the letter layers. The letters themselves
        // change with ChangeToLetters, which callers run after this.
        if (!key || key->Value() != CAP) continue;
        if (SceneObject* image = key->Object().Find("Image")) image->Require<Image>().SetSprite(Icons[_isUpperCase]);
    }
}

void VRKeyboardManager::AttachField(ZorVixInputField* field) {
    _keyBoardInputField = field;
}

void VRKeyboardManager::SetKeyBoradText(const std::string& text) {
    if (_keyBoardInputField) _keyBoardInputField->SetText(text);
}

void VRKeyboardManager::Relabel(const Labels& labels) {
    for (int i = 0; i < std::ssize(_keys) && i < KeyCount; ++i) {
        // The switch labels take the place of Cap, whose key has an icon; without the second
        // argument the icon would show instead of them.
        if (_keys[i]) _keys[i]->SetKeyText(std::string(labels[i]), labels[i] == SWITCH1 || labels[i] == SWITCH2);
    }
}

void VRKeyboardManager::ChangeToLetters() {
    Relabel(_isUpperCase != 0 ? AllLettersUppercase : AllLettersLowercase);
}

void VRKeyboardManager::ChangeToSpecials() {
    Relabel(_isSpecialOne ? AllSpecialOne : AllSpecialTwo);
}

std::vector<std::string> VRKeyboardManager::ShownLabels() const {
    std::vector<std::string> labels;
    // A key that is gone still gets an entry, so that the positions keep matching the layout.
    for (const auto& key : _keys) labels.push_back(key ? key->Value() : "");
    return labels;
}

void VRKeyboardManager::HandleClickDown(const std::string& value, VRKeyboardButton*) {
    if (value == CAP) {
        SetIsUpperCase(_isUpperCase + 1);
        ChangeToLetters();
    } else if (value == ABC) {
        ChangeToLetters();
    } else if (value == SYM) {
        ChangeToSpecials();
    } else if (value == SWITCH1 || value == SWITCH2) {
        _isSpecialOne = !_isSpecialOne;
        ChangeToSpecials();
    } else if (value == HIDE) {
        ShowKeyboard(false, FadeSeconds);
        OnKeyboardHide.Raise();
    } else if (value == BACK) {
        OnBackspaceKeyClick.Raise();
        // The first delete has already gone out; an earlier repeat is stopped so that two never
        // run together.
        _backspaceCoroutine.Stop();
        _backspaceCoroutine = StartRoutine(BackspaceRepeat());
    } else if (value != ENTER) {
        OnVRKeyboardButtonDown.Raise(value);
        // In state 1 an "A" goes out as pressed and the layer then falls back to lowercase, while
        // a ":" or a "7" leaves the capital waiting for the next letter.
        const bool isCapital = value.size() == 1 && value[0] >= 'A' && value[0] <= 'Z';
        if (_isUpperCase == 1 && isCapital) {
            SetIsUpperCase(0);
            ChangeToLetters();
        }
    }
}

void VRKeyboardManager::HandleClickUp(const std::string& value, VRKeyboardButton*) {
    // A press can relabel its own key, so the release may bring another value: "#$%" goes down and
    // "ABC" comes up. Return has index 33 in all four tables, so its release is recognised on
    // every layer.
    if (value == ENTER) OnEnterKeyClick.Raise();
    _backspaceCoroutine.Stop();
}

platform::Routine VRKeyboardManager::BackspaceRepeat() {
    // Due times count from the press and not from the end of the last wait, so late frames do not
    // add up. A key held for 0.75 s deletes about four times: at 0, 0.5, 0.6 and 0.7 s.
    double next = platform::Clock::FrameTime() + 0.5;
    for (;;) {
        co_await platform::Delay(next - platform::Clock::FrameTime());
        OnBackspaceKeyClick.Raise();
        next += 0.1;
    }
}

void BuildFeedbackKeyboard(SceneObject& root) {
    constexpr float Key = 72;
    constexpr float Gap = 8;
    root.Add<CanvasGroup>();
    Locate(root, {.size = {Fit, Fit}});
    AsPanel(root, PanelKind::Floating);
    AsRow(root, {.gap = theme::GapLarge, .padding = {theme::Gap}});
    auto& letters = Column(root, "Letters", {.size = {Fit, Fit}}, {.gap = Gap, .align = Anchor::Top});
    auto& pad = Column(root, "Pad", {.size = {Fit, Fit}}, {.gap = Gap, .align = Anchor::Top});
    int index = 0;
    const auto key = [&](SceneObject& row, float width, std::optional<IconName> icon = {}) {
        // The label is read before the object's name advances the index, so the order of the calls
        // below decides which label meets which width and icon.
        const std::string label(VRKeyboardManager::AllLettersLowercase[index]);
        SceneObject& made =
            AddPlaced(row, fmt::format("FeedbackKey{:02}", index++), {.size = {width, Key}}, {width, Key});
        made.Add<Image>(BoxShape{.radius = 12}).SetColor(theme::Control);
        auto& button = made.Add<SpriteButton>(
            SpriteButtonColorConfig{{theme::Control, theme::Hover, theme::Track, theme::Control}},
            SpriteButtonOptions{.audioType = label == "Back" ? ButtonAudioType::Backspace : ButtonAudioType::Keyboard,
                                .minClickInterval = 0});
        Follow(
            button,
            Label(made, "Label", label, Whole,
                  {.style = {30, FontWeight::Medium, theme::TextBright}, .align = TextAlign::Center, .shrinks = true}));
        if (icon) Follow(button, Icon(made, "Image", *icon, {.size = {theme::IconSize}}));
        made.Add<VRKeyboardButton>();
    };
    const auto row = [&](SceneObject& parent, int number) -> SceneObject& {
        return Row(parent, fmt::format("Row{}", number), {.size = {Fit, Key}}, {.gap = Gap, .align = Anchor::Center});
    };
    // The letter rows take 10 + 10 + 8 + 6 = 34 labels and the pad 4 x 3 = 12, together the 46 of
    // KeyCount.
    SceneObject& first = row(letters, 0);
    for (int i = 0; i < 10; ++i) key(first, Key);
    SceneObject& second = row(letters, 1);
    for (int i = 0; i < 10; ++i) key(second, Key);
    SceneObject& third = row(letters, 2);
    key(third, Key * 1.5f, "arrow_upward"_icon);
    for (int i = 0; i < 7; ++i) key(third, Key);
    SceneObject& fourth = row(letters, 3);
    key(fourth, Key * 1.5f, "backspace"_icon);
    key(fourth, Key * 1.5f);
    key(fourth, Key, "keyboard_hide"_icon);
    key(fourth, Key * 3.5f, "space_bar"_icon);
    key(fourth, Key);
    key(fourth, Key * 1.5f, "keyboard_return"_icon);
    for (int line = 0; line < 4; ++line) {
        SceneObject& padRow = row(pad, 4 + line);
        for (int i = 0; i < 3; ++i) key(padRow, Key);
    }
    // Added after the keys, because its Awake collects those that it finds under the root.
    root.Add<VRKeyboardManager>();
}

}  // namespace RidizuZO
