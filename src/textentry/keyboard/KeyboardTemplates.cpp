#include "textentry/keyboard/KeyboardTemplates.h"

#include "platform/ui/graphics/Canvas.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/AutoAddRaycaster.h"
#include "textentry/keyboard/KeyBoardLanguageItem.h"
#include "textentry/keyboard/KeyboardDragObject.h"
#include "textentry/keyboard/VRKeyboardButton.h"
#include "textentry/keyboard/ZorVixKeyboardItem.h"
#include "textentry/keyboard/ZorVixWindowsKeyboardItem.h"

namespace RidizuZO {
namespace {

using enum WindowsKeyName;

/// A keyboard is near at hand, so its canvas units are smaller than those of the interface: a key of 84 units is
/// about 6 cm, 2.5° at the distance where the panels show it.
constexpr float KeyboardScale = 0.0007f;
constexpr float KeyHeight = 80;
constexpr float KeyUnit = 84;
constexpr float KeyGap = 8;
constexpr theme::TextStyle KeyText{34, FontWeight::Medium, theme::TextBright};
constexpr theme::TextStyle SmallKeyText{24, FontWeight::Medium, theme::TextBright};
/// The drag handle lies at the top of a keyboard's panel, and the keys start below it.
constexpr Vector2 GripSize{220, 44};
constexpr float GripTop = theme::GapSmall;
constexpr float KeysTop = GripTop + GripSize.y + KeyGap;

constexpr SpriteButtonColorConfig KeyColors{{theme::Control, theme::Hover, theme::Track, theme::Control}};
constexpr SpriteButtonColorConfig ActionKeyColors{
    {theme::Raised, theme::Hover, theme::Track, theme::Raised},
    {theme::AccentDark, Color::Hex(0x2A4172), theme::Accent, theme::AccentDark}};

struct KeyLook {
    Vector2 size{KeyUnit, KeyHeight};
    std::optional<IconName> icon;
    ButtonAudioType audio = ButtonAudioType::Keyboard;
    bool isAction = false;
    theme::TextStyle text = KeyText;
    /// A latch of the PC keyboard, which shows itself selected while it holds.
    bool keepsSelected = false;
    /// For a key whose value is not what it shows.
    bool hidesLabel = false;
};

VRKeyboardButton& Key(Node parent, std::string name, std::string label, const KeyLook& look = {}) {
    SceneObject& key = AddPlaced(parent, std::move(name), {.size = look.size}, {look.size.x, look.size.y});
    key.Add<Image>(BoxShape{.radius = 12}).SetColor(look.isAction ? theme::Raised : theme::Control);
    // Keys are pressed in quick runs, so none refuses a press for coming soon after the one before.
    auto& button = key.Add<SpriteButton>(
        look.isAction ? ActionKeyColors : KeyColors,
        SpriteButtonOptions{.audioType = look.audio, .isKeepSelected = look.keepsSelected, .minClickInterval = 0});
    Text& text =
        Label(key, "Label", std::move(label), Whole, {.style = look.text, .align = TextAlign::Center, .shrinks = true});
    if (look.hidesLabel) {
        text.SetColor(Color::Clear());
    } else {
        Follow(button, text);
    }
    if (look.icon) Follow(button, Icon(key, "Image", *look.icon, {.size = {theme::IconSize}}));
    return key.Add<VRKeyboardButton>();
}

/// The whole of a floating keyboard: a pose that the manager sets, a body that the drag handle moves, and a canvas.
SceneObject& KeyboardBody(SceneObject& root, Vector2 size, std::string panelName) {
    SceneObject& body = root.AddChild("Body");
    SceneObject& canvas = body.AddChild("Canvas");
    canvas.Add<Canvas>(Canvas::Options{.sortingOrder = 20});
    canvas.Add<AutoAddRaycaster>();
    canvas.Add<CanvasGroup>(0.f);
    canvas.SetLocalScale(Vector3(KeyboardScale));
    SceneObject& panel = Panel(canvas, std::move(panelName), {.size = size}, PanelKind::Floating);

    // At the top of the panel, inside it, where a window still shows it and the dialog that the keys type into does
    // not reach: the grip that the laser drags it by.
    const float gripY = size.y / 2 - GripTop - GripSize.y / 2;
    SceneObject& grip = AddPlaced(canvas, "DragHandle", {.size = GripSize, .offset = {0, gripY}}, GripSize);
    grip.Add<Image>(BoxShape{.radius = theme::Round}).SetColor(theme::Raised);
    grip.Add<SpriteButton>(theme::FilledColors, SpriteButtonOptions{.audioType = ButtonAudioType::Silent});
    Icon(grip, "Icon", "drag_handle"_icon, {.size = {theme::IconSize}}, theme::TextMuted);
    grip.Add<KeyboardDragObject>(body);
    return panel;
}

SceneObject& KeyRow(Node parent, std::string name) {
    return Row(parent, std::move(name), {.size = {Fill, KeyHeight}}, {.gap = KeyGap, .align = Anchor::Center});
}

constexpr std::pair<Language, std::string_view> LanguageNames[] = {
    {Language::English, "English"},
    {Language::ChineseSimplified, "简体中文"},
    {Language::ChineseTraditional, "繁體中文"},
    {Language::Japanese, "日本語"},
    {Language::Korean, "한국어"},
    {Language::German, "Deutsch"},
    {Language::French, "Français"},
    {Language::Spanish, "Español"},
    {Language::Russian, "Русский"},
};

void BuildLanguageSelect(SceneObject& list) {
    AsColumn(list, {.gap = KeyGap, .padding = {theme::GapLarge}, .align = Anchor::Center});
    list.Add<RadioGroup>();
    for (int row = 0; row < 3; ++row) {
        auto& line = KeyRow(list, fmt::format("Row{}", row));
        for (int column = 0; column < 3; ++column) {
            const auto& [language, name] = LanguageNames[row * 3 + column];
            SpriteButton& item =
                TextButton(line, fmt::format("KeyboardLanguage{}", EnumName(language)), std::string(name),
                           {.size = {380, KeyHeight}}, {.selection = Selection::Keeps});
            item.Object().Add<KeyBoardLanguageItem>(language);
        }
    }
}

}  // namespace

void BuildTextKeyboard(SceneObject& root) {
    constexpr Vector2 Size{1272, 560};
    SceneObject& panel = KeyboardBody(root, Size, "TextKeyboard");
    AsColumn(panel,
             {.gap = KeyGap, .padding = {theme::GapLarge, KeysTop, theme::GapLarge, theme::Gap}, .align = Anchor::Top});

    // The key area; the language list takes its place. The keys keep to its foot, so that they stay where they are
    // when the input method's candidates come and go above them.
    SceneObject& keyArea =
        Column(panel, "KeyBoardPanel", {.size = {Fill, Fill}}, {.gap = KeyGap, .align = Anchor::Bottom});
    Text& preEdit = Label(keyArea, "PreEdit", {}, {.size = {Fill, 40}}, {.style = theme::Strong, .shrinks = false});
    preEdit.SetColor(theme::AccentLight);

    SceneObject& rimeKeys = KeyRow(keyArea, "RimeKeys");
    for (int i = 1; i <= 3; ++i) {
        VRKeyboardButton& candidate = Key(rimeKeys, fmt::format("Candidate{}", i), fmt::format("Candidate{}", i),
                                          {.size = {260, KeyHeight}, .isAction = true, .hidesLabel = true});
        candidate.isRimeKey = true;
        // The key's value stays its name; the candidate shows on a text of its own.
        Label(candidate, "Candidate", {}, Whole, {.style = KeyText, .align = TextAlign::Center, .shrinks = true});
    }
    Spacer(rimeKeys);
    VRKeyboardButton& previous = Key(rimeKeys, "Previous", "Previous",
                                     {.icon = "chevron_left"_icon, .audio = ButtonAudioType::Switch, .isAction = true});
    previous.isRimeKey = true;
    VRKeyboardButton& next = Key(rimeKeys, "Next", "Next",
                                 {.icon = "chevron_right"_icon, .audio = ButtonAudioType::Switch, .isAction = true});
    next.isRimeKey = true;

    SceneObject& keys = Column(keyArea, "Keys", {.size = {Fill}}, {.gap = KeyGap, .align = Anchor::Top});
    const KeyboardPanels::Panel& labels = KeyboardPanels::Letters(Language::English, false);
    std::array<Ref<Image>, 2> capImages;
    const auto key = [&](SceneObject& row, int index, const KeyLook& look = {}) -> VRKeyboardButton& {
        return Key(row, fmt::format("TextKey{:02}", index), std::string(labels[index]), look);
    };
    SceneObject& row0 = KeyRow(keys, "Row0");
    for (int i = 0; i < 12; ++i) key(row0, i);
    key(row0, 12,
        {.size = {120, KeyHeight}, .icon = "backspace"_icon, .audio = ButtonAudioType::Backspace, .isAction = true});
    SceneObject& row1 = KeyRow(keys, "Row1");
    for (int i = 13; i < 24; ++i) key(row1, i);
    key(row1, 24, {.size = {212, KeyHeight}, .icon = "keyboard_return"_icon, .isAction = true});
    SceneObject& row2 = KeyRow(keys, "Row2");
    const KeyLook cap{
        .size = {102, KeyHeight}, .icon = "arrow_upward"_icon, .audio = ButtonAudioType::Switch, .isAction = true};
    capImages[0] = &key(row2, 25, cap).Object().Find("Image")->Require<Image>();
    for (int i = 26; i < 37; ++i) key(row2, i);
    capImages[1] = &key(row2, 37, cap).Object().Find("Image")->Require<Image>();
    SceneObject& row3 = KeyRow(keys, "Row3");
    key(row3, 38, {.size = {160, KeyHeight}, .audio = ButtonAudioType::Switch, .isAction = true, .text = SmallKeyText});
    key(row3, 39, {.size = {800, KeyHeight}, .icon = "space_bar"_icon});
    key(row3, 40,
        {.size = {120, KeyHeight}, .icon = "language"_icon, .audio = ButtonAudioType::Switch, .isAction = true});
    key(row3, 41,
        {.size = {120, KeyHeight}, .icon = "keyboard_hide"_icon, .audio = ButtonAudioType::Switch, .isAction = true});

    SceneObject& languages = panel.AddChild("LanguageSelect");
    Locate(languages, {.size = {Fill, Fill}, .floats = true});
    BuildLanguageSelect(languages);
    languages.SetActive(false);

    // The accent pop-up floats above the key that is held.
    SceneObject& popup =
        Panel(panel, "ReferenceCharacter", {.size = {Fit, KeyHeight + 24}, .floats = true}, PanelKind::Floating);
    AsRow(popup, {.gap = KeyGap, .padding = {12}});
    Icon(popup, "Arrow", "arrow_drop_down"_icon, {.size = {48}, .floats = true}, theme::Raised);
    popup.SetActive(false);

    auto& keyboard = root.Add<ZorVixKeyboardItem>(ZorVixKeyboardItem::Parts{
        .keyboardPanel = &keyArea,
        .keys = &keys,
        .languageSelect = &languages,
        .rimeKeys = &rimeKeys,
        .preEditText = &preEdit,
        .nextButton = &next.Object().Require<SpriteButton>(),
        .previousButton = &previous.Object().Require<SpriteButton>(),
        .referenceCharacter = &popup,
        .referenceKey = {"ReferenceKeyButton",
                         [](SceneObject& made) {
                             made.Add<Image>(BoxShape{.radius = 12}).SetColor(theme::Control);
                             Locate(made, {.size = {KeyUnit, KeyHeight}});
                             auto& button = made.Add<SpriteButton>(
                                 KeyColors,
                                 SpriteButtonOptions{.audioType = ButtonAudioType::Keyboard, .minClickInterval = 0});
                             Follow(button,
                                    Label(made, "Label", {}, Whole, {.style = KeyText, .align = TextAlign::Center}));
                             made.Add<VRKeyboardButton>();
                         }},
        .capImages = capImages,
    });
    for (KeyBoardLanguageItem* item : languages.GetAllInChildren<KeyBoardLanguageItem>()) item->SetKeyboard(keyboard);
}

void BuildPcKeyboard(SceneObject& root) {
    constexpr float PcKeySize = 72;
    constexpr Vector2 Size{1480, 560};
    SceneObject& panel = KeyboardBody(root, Size, "PcKeyboard");
    AsColumn(panel,
             {.gap = KeyGap, .padding = {theme::GapLarge, KeysTop, theme::GapLarge, theme::Gap}, .align = Anchor::Top});

    struct PcKey {
        WindowsKeyName name;
        std::string_view label;
        float width = 1;
        std::optional<IconName> icon;
    };
    const auto row = [&](int index, std::initializer_list<PcKey> keys) {
        SceneObject& line = Row(panel, fmt::format("Row{}", index), {.size = {Fill, PcKeySize}},
                                {.gap = KeyGap, .align = Anchor::Center});
        int column = 0;
        for (const PcKey& key : keys) {
            if (key.name == None) {
                Spacer(line);
                continue;
            }
            const std::string_view normal = ZorVixWindowsKeyboardItem::NormalLabel(key.name);
            const std::string label(normal.empty() ? key.label : normal);
            const bool isLatch = key.name == CAPITAL || key.name == SCROLL || key.name == SHIFT ||
                                 key.name == CONTROL || key.name == LWIN || key.name == RWIN || key.name == LMENU ||
                                 key.name == RMENU;
            VRKeyboardButton& button = Key(line, fmt::format("PcKey{}_{:02}", index, column++), label,
                                           {.size = {PcKeySize * key.width + KeyGap * (key.width - 1), PcKeySize},
                                            .icon = key.icon,
                                            .audio = isLatch ? ButtonAudioType::Switch : ButtonAudioType::Keyboard,
                                            .isAction = isLatch || normal.empty(),
                                            .text = label.size() > 2 ? SmallKeyText : KeyText,
                                            .keepsSelected = isLatch});
            button.winKeyName = key.name;
            const std::string_view shifted = ZorVixWindowsKeyboardItem::ShiftedLabel(key.name);
            if (!normal.empty() && !(key.name >= A && key.name <= Z)) {
                Label(button, "Shifted", std::string(shifted), {.anchor = Anchor::TopRight, .margin = {8, 4}},
                      {.style = {20, FontWeight::Regular, theme::TextMuted}});
            }
        }
    };
    row(0, {{ESCAPE, "Esc"},
            {None, ""},
            {F1, "F1"},
            {F2, "F2"},
            {F3, "F3"},
            {F4, "F4"},
            {F5, "F5"},
            {F6, "F6"},
            {F7, "F7"},
            {F8, "F8"},
            {F9, "F9"},
            {F10, "F10"},
            {F11, "F11"},
            {F12, "F12"},
            {None, ""},
            {SNAPSHOT, "PrtSc"},
            {SCROLL, "ScrLk"},
            {PAUSE, "Pause"}});
    row(1, {{OEM_3, ""},
            {_1, ""},
            {_2, ""},
            {_3, ""},
            {_4, ""},
            {_5, ""},
            {_6, ""},
            {_7, ""},
            {_8, ""},
            {_9, ""},
            {_0, ""},
            {OEM_MINUS, ""},
            {OEM_PLUS, ""},
            {BACK, "Back", 2, "backspace"_icon},
            {None, ""},
            {INSERT, "Ins"},
            {HOME, "Home"},
            {PRIOR, "PgUp"}});
    row(2, {{TAB, "Tab", 1.5f},
            {Q, ""},
            {W, ""},
            {E, ""},
            {R, ""},
            {T, ""},
            {Y, ""},
            {U, ""},
            {I, ""},
            {O, ""},
            {P, ""},
            {OEM_4, ""},
            {OEM_6, ""},
            {OEM_5, "", 1.5f},
            {None, ""},
            {DELETE, "Del"},
            {END, "End"},
            {NEXT, "PgDn"}});
    row(3, {{CAPITAL, "Caps", 1.75f},
            {A, ""},
            {S, ""},
            {D, ""},
            {F, ""},
            {G, ""},
            {H, ""},
            {J, ""},
            {K, ""},
            {L, ""},
            {OEM_1, ""},
            {OEM_7, ""},
            {RETURN, "Enter", 2.25f, "keyboard_return"_icon},
            {None, ""}});
    row(4, {{SHIFT, "Shift", 2.25f},
            {Z, ""},
            {X, ""},
            {C, ""},
            {V, ""},
            {B, ""},
            {N, ""},
            {M, ""},
            {OEM_COMMA, ""},
            {OEM_PERIOD, ""},
            {OEM_2, ""},
            {SHIFT, "Shift", 2.75f},
            {None, ""},
            {UP, "Up", 1, "keyboard_arrow_up"_icon}});
    row(5, {{CONTROL, "Ctrl", 1.5f},
            {LWIN, "Win", 1.25f},
            {LMENU, "Alt", 1.25f},
            {SPACE, "Space", 6.25f},
            {RMENU, "Alt", 1.25f},
            {RWIN, "Win", 1.25f},
            {APPS, "Menu", 1.25f},
            {CONTROL, "Ctrl", 1.5f},
            {None, ""},
            {LEFT, "Left", 1, "keyboard_arrow_left"_icon},
            {DOWN, "Down", 1, "keyboard_arrow_down"_icon},
            {RIGHT, "Right", 1, "keyboard_arrow_right"_icon}});
    IconButton(panel, "HideWinKeyboard", "keyboard_hide"_icon,
               {.anchor = Anchor::TopRight, .offset = {-8, -8}, .floats = true});
    root.Add<ZorVixWindowsKeyboardItem>();
}

}  // namespace RidizuZO
