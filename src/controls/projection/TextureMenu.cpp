/*
 * Builds the projection menu and keeps its choices in step with the screen. The builders lay out
 * one row per choice, and each tab gets a button component that carries its enum value.
 * TextureMenuManager listens to the change events, remembers the last angle and packing, and puts
 * them back when the category changes. The current category is read from the screen at each event,
 * so the screen has to hold the new one before the event is raised. TextureMenuButton opens the
 * menu and owns the hint that is shown until the first click.
 */
#include "controls/projection/TextureMenu.h"

#include "controls/projection/AutoTextureType.h"
#include "controls/projection/ProjectionButtons.h"
#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/theme/Controls.h"

namespace RidizuZO {
namespace {

/// Room for the longest row name, "Seitenverhältnis", at full size.
constexpr float LabelWidth = 200;

VideoTextureManager& Screen() {
    return *VideoTextureManager::Singleton();
}

/// A bar of tabs, each named after the bar and its value.
template <class Button, class Value>
SceneObject& Choices(SceneObject& row, const std::string& name,
                     std::initializer_list<std::pair<Value, Caption>> choices) {
    // The bar and its tabs all take Fill, so the tabs share the width that the row's label leaves
    // over.
    auto& bar = TabBar(row, name, {.size = {Fill}});
    for (const auto& [value, caption] : choices) {
        // The bar's name is put before the value's name because the normal and the fisheye bar
        // share values such as Angle180, and their tabs would otherwise be named alike.
        Segment(bar, name + EnumName(value), caption, {.size = {Fill}}).Object().template Add<Button>(value);
    }
    return bar;
}

SceneObject& ChoiceRow(SceneObject& menu, std::string name, Caption caption) {
    auto& row = Row(menu, std::move(name));
    // The fixed label width makes the bars of all rows start at the same x.
    Label(row, "Text", std::move(caption), {.size = {LabelWidth}}, {.style = theme::Body.In(theme::TextMuted)});
    return row;
}

void AddHeader(SceneObject& menu) {
    auto& header = Row(menu, "Header");
    Label(header, "Title", "Video Format Title"_term, {.size = {Fill}}, {.style = theme::Heading});
    TextButton(header, "AutoTextureType", "Video Format Auto"_term, {}, {.icon = "auto_fix_high"_icon})
        .Object()
        .Add<AutoTextureType>();
    TextButton(header, "ResetTextureType", "Video Format Reset"_term, {}, {.icon = theme::icons::Reset})
        .Object()
        .Add<ResetTextureType>();
}

void BuildTextureMenu(SceneObject& menu) {
    AsColumn(AsPlayMenu(menu, {912, Fit}), {.padding = theme::GapLarge});
    AddHeader(menu);

    using enum TextureCategory;
    Choices<TextureCategoryScript, TextureCategory>(ChoiceRow(menu, "CategoryRow", "Video Format Projection"_term),
                                                    "Category",
                                                    {{Normal, "Video Format Normal"_term},
                                                     {Fisheye, "Video Format Fisheye"_term},
                                                     {Eac, "Video Format Cubemap"_term}});

    using enum TextureAngleType;
    // Both angle bars sit in this one row. TextureMenuManager shows one and hides the other, so
    // the row never holds two bars at once on screen.
    auto& angleRow = ChoiceRow(menu, "AngleRow", "Video Format Angle"_term);
    auto& normalAngles = Choices<TextureAngleTypeScript, TextureAngleType>(
        angleRow, "Normal", {{NoVR, "Video Format Flat"_term}, {Angle180, "180°"}, {Angle360, "360°"}});
    auto& fisheyeAngles = Choices<TextureAngleTypeScript, TextureAngleType>(
        angleRow, "Fisheye", {{Angle180, "180°"}, {Angle190, "190°"}, {Angle200, "200°"}, {Angle220, "220°"}});

    using enum TextureDirection;
    Choices<TextureDirectionScript, TextureDirection>(
        ChoiceRow(menu, "DirectionRow", "Video Format Stereo"_term), "Direction",
        {{Same, "2D"}, {SideBySide, "Video Format Side By Side"_term}, {TopBottom, "Video Format Top Bottom"_term}});

    using enum VideoRatio;
    Choices<SetVideoRatio, VideoRatio>(ChoiceRow(menu, "RatioRow", "Video Format Ratio"_term), "Ratio",
                                       {{Default, "Video Format Ratio Default"_term},
                                        {TYPE_4_3, "4:3"},
                                        {TYPE_3_2, "3:2"},
                                        {TYPE_16_9, "16:9"},
                                        {TYPE_2_1, "2:1"},
                                        {TYPE_2dot35_1, "2.35:1"}});

    // Added last, since it takes references to the two angle bars, which must exist by then.
    menu.Add<TextureMenuManager>(normalAngles, fisheyeAngles);
}

void BuildMenuTutorials(SceneObject& hint) {
    Locate(hint, {.size = {Fill, 0}, .anchor = Anchor::Bottom, .offset = {0, -48}});
    auto& point = Box(hint, "Point", {.size = {20, 20}}, {.color = theme::Accent, .radius = 2});
    // Turned by 45 degrees, the square stands on a corner and serves as the tip of the bubble.
    point.Object().SetLocalEulerAngles({0, 0, 45});

    auto& bubble = Box(hint, "Bubble", {.size = {400, Fit}, .anchor = Anchor::TopRight, .offset = {88, 0}},
                       {.color = theme::Accent});
    AsColumn(bubble, {.padding = theme::Gap});
    Label(bubble, "Text", "Video Format Hint"_term, {.size = {Fill}},
          {.style = theme::Small.In(theme::TextBright), .lines = AnyLines});
}

}  // namespace

void TextureMenuButton::Awake() {
    PlayMenuButton::Awake();
    CreateMenu("TextureMenu", BuildTextureMenu);
    // Once the stored flag is set the hint is never built, _menuTutorialsGo stays empty, and the
    // click and hover handlers below behave like those of the base class.
    if (!PlayerPrefsSetting::GetMenuTutorialsHasShow()) {
        _menuTutorialsGo = Object().AddChild("MenuTutorials", BuildMenuTutorials);
    }
}

void TextureMenuButton::OnButtonClicked() {
    PlayMenuButton::OnButtonClicked();
    if (!_menuTutorialsGo) return;
    _menuTutorialsGo->Destroy();
    // Stored at the first click, so that the hint does not come back in the next run.
    PlayerPrefsSetting::SetMenuTutorialsHasShow(true);
}

// While the hint is up, hovering does not reach the base class, so the button's usual hover
// reaction does not compete with it.
void TextureMenuButton::OnButtonEntered() {
    if (!_menuTutorialsGo) PlayMenuButton::OnButtonEntered();
}

void TextureMenuManager::Awake() {
    ActionManager::OnTextureCategoryChanged.Subscribe(this, &TextureMenuManager::OnTextureCategoryChanged);
    ActionManager::OnTextureAngleTypeChanged.Subscribe(this, &TextureMenuManager::OnTextureAngleTypeChanged);
    // DirectionHistory() is evaluated when the event arrives, not when subscribing, so the choice
    // lands in the slot of the category that is current then.
    ActionManager::OnTextureDirectionChanged.Subscribe(
        this, [this](TextureDirection direction) { DirectionHistory() = direction; });
}

// Restores what the new category had last. With Normal at Angle360, a first switch to Fisheye sets
// Angle180, the initial value of its history, and the switch back sets Angle360 again. A cubemap
// gets Angle360 without any history. The direction and the visible bar are taken from the screen's
// category, not from the argument, so the two must agree.
void TextureMenuManager::OnTextureCategoryChanged(TextureCategory category) {
    Screen().SetCurTextureAngleType(category == TextureCategory::Normal    ? _normalSelectHistory
                                    : category == TextureCategory::Fisheye ? _fishSelectHistory
                                                                           : TextureAngleType::Angle360);
    Screen().SetCurTextureDirection(DirectionHistory());
    SetBoxUnOrActive();
}

// An angle set under a cubemap is not remembered, which keeps its forced 360 degrees out of the
// other two histories.
void TextureMenuManager::OnTextureAngleTypeChanged(TextureAngleType angle) {
    if (Screen().CurTextureCategory() == TextureCategory::Normal) _normalSelectHistory = angle;
    if (Screen().CurTextureCategory() == TextureCategory::Fisheye) _fishSelectHistory = angle;
    if (angle == TextureAngleType::NoVR) Screen().SetPlaneTextureMeshHeightByScene();
}

// Normal and Fisheye share one slot, and a cubemap has its own, so a TopBottom chosen for the
// others is not carried over to it. The result is a reference because callers both read and assign
// through it.
TextureDirection& TextureMenuManager::DirectionHistory() {
    return Screen().CurTextureCategory() == TextureCategory::Eac ? _cubemapSelectHistory : _selectHistory;
}

// Everything but Fisheye shows the normal bar, a cubemap included. It also runs on enabling, as
// the category may have changed while the menu was closed.
void TextureMenuManager::SetBoxUnOrActive() {
    const bool isFisheye = Screen().CurTextureCategory() == TextureCategory::Fisheye;
    _normalAngleBox->SetActive(!isFisheye);
    _fisheyeAngleBox->SetActive(isFisheye);
}

}  // namespace RidizuZO
