// Every builder and widget in every state. With ZORVIX_PICTURES set to a folder, the sheets are saved there to look at.

#include <cstdlib>

#include "foundation/ActionManager.h"
#include "platform/ui/drawing/CanvasRenderer.h"
#include "platform/ui/graphics/CanvasContents.h"
#include "platform/ui/pointer/Raycaster.h"
#include "platform/ui/text/TextLayout.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/BasePopdownMenu.h"
#include "shell/widgets/BreadcrumbTrail.h"
#include "shell/widgets/MessageBoxPanel.h"
#include "shell/widgets/ShowCurrentPower.h"
#include "shell/widgets/SliderSwitcher.h"
#include "shell/widgets/TimeDisplayButton.h"
#include "shell/widgets/TipsManager.h"
#include "support/Stage.h"

namespace RidizuZO {
namespace {

// Holds the value given at construction. GetSwitcherValue is empty on purpose: a refresh calls it,
// and anything it wrote would replace the posed state.
class FixedSwitch final : public SliderSwitcher {
public:
    explicit FixedSwitch(bool isOn) { _switcherValue = isOn; }
    void GetSwitcherValue() override {}
};

// Offers 72, 90 and 108 Hz, computed from the index in steps of 18. Index 1, so 90 Hz, is the
// current one.
class RateMenu final : public BasePopdownMenu {
    int GetTotalNum() override { return 3; }
    int GetCurrentIndex() override { return 1; }
    Caption ConvertIndexToString(int index) override { return fmt::format("{} Hz", 72 + index * 18); }
};

class Gallery : public testing::Test {
protected:
    Gallery() {
        // Uses the theme's own height, distance and scale, so that sizes measured as angles from
        // the origin hold for the layout as the theme defines it.
        canvas.SetLocalPosition({0, theme::CanvasHeight, theme::CanvasDistance});
        canvas.SetLocalScale(theme::CanvasScale);
        canvas.Add<Canvas>();
        canvas.Add<CanvasRaycaster>();
    }

    SceneObject& Sheet(const std::function<void(SceneObject&)>& build) {
        return canvas.AddChild("Sheet", [&](SceneObject& sheet) {
            // The sheet gets its size before build runs, so contents that fill or divide the panel
            // have something to measure against.
            Locate(sheet, {.size = theme::HomeSize, .offset = {0, 240}});
            build(AsPanel(sheet));
        });
    }

    // The wait and the look happen even when no folder is set, since the tests go on to check
    // batches, targets and glyphs after it. Only writing the pictures depends on the environment
    // variable, which gives two files per name: one of default size and one of 2560 by 1440 for
    // the left eye.
    void Save(const std::string& name) {
        stage.Advance(0.5);
        stage.Look();
        if (const char* folder = std::getenv("ZORVIX_PICTURES")) {
            stage.SavePicture(fmt::format("{}/{}.png", folder, name));
            stage.SavePicture(fmt::format("{}/{}-large.png", folder, name), Eye::Left, {2560, 1440});
        }
    }

    // Declared before canvas, because members are initialised in this order and the canvas is
    // created as a scene object while the stage exists.
    test::Stage stage;
    SceneObject& canvas = SceneObject::Create("Canvas");
};

/// Shows the buttons of a row as normal, hovered, pressed, selected and disabled.
void PoseButtons(const SceneObject& row) {
    // Looks up children by position: 1 to 4 must exist and carry a SpriteButton themselves. Child
    // 0 stays at rest, and children after the fifth are left alone.
    const auto button = [&](int index) -> SpriteButton& { return row.Children()[index]->Require<SpriteButton>(); };
    button(1).ChangeToHover(false);
    button(2).ChangeToPressed(false);
    button(3).SetIsSelected(true, false);
    button(4).SetDisabled(true, false);
}

void BuildButtons(SceneObject& column) {
    for (const auto style : {ButtonStyle::Filled, ButtonStyle::Ghost, ButtonStyle::Primary, ButtonStyle::Danger}) {
        // The name "Posed" is how the test finds the rows to hand to PoseButtons. The five
        // captions follow its order, so "Hover" is child 1 and "Off" is child 4.
        auto& row = Row(column, "Posed", {}, {.gap = theme::GapSmall});
        for (const char* state : {"Rest", "Hover", "Press", "Chosen", "Off"}) {
            TextButton(row, state, state, {}, {.style = style, .selection = Selection::Keeps});
        }
    }
    auto& last = Row(column, "Posed");
    // These five have to come first in the row, because PoseButtons counts from its start. The
    // play button, spinner, clock and battery after them keep their natural state.
    for (const IconName icon : {theme::icons::Home, theme::icons::Settings, theme::icons::Delete,
                                theme::icons::Favourite, theme::icons::Refresh}) {
        IconButton(last, "Icon", icon, {}, {.selection = Selection::Keeps, .tip = "Settings", .tipIsBelow = true});
    }
    IconButton(last, "Play", "play_arrow"_icon, {.size = {theme::TargetLarge}}, {.style = ButtonStyle::Primary});
    Spinner(last, "Spinner");
    ClockButton(last, "Clock");
    // The indicator is hidden until it learns a level; the area around it holds its place in the
    // row.
    BatteryIndicator(Area(last, "Power", {.size = {theme::Target, theme::Target}}), "Battery");

    auto& tabs = TabBar(column, "Tabs");
    Tab(tabs, "A", "Videos").SetIsSelected(true);
    Tab(tabs, "B", "Pictures");
    Tab(tabs, "C", "Folders");
    auto& cards = Row(column, "Cards");
    ChoiceCard(cards, "Flat", "crop_landscape"_icon, "Flat").SetIsSelected(true);
    ChoiceCard(cards, "Sphere", "360"_icon, "All the way around");
    // The picture fills the tile with square corners, so the frame has to clip it to its own
    // outline.
    auto& frame = Box(cards, "Tile", {.size = {220, 136}}, {.clips = true});
    Box(frame, "Picture", Whole, {.color = theme::AccentDark, .radius = 0});
    Icon(frame, "Kind", theme::icons::Video, {.size = {64}}, theme::AccentLight);
    Badge(frame, "Duration", {.anchor = Anchor::BottomRight, .margin = {8, 14}}).SetText("1:42:07");
    ProgressBar(frame, "Watched", {.anchor = Anchor::Bottom}).SetFillAmount(0.4f);
    // Stays empty here; the test adds the levels once the sheet is built.
    Breadcrumbs(column, "Path");
}

void BuildSettings(SceneObject& column) {
    Label(column, "Title", "Settings", {}, {.style = theme::Title});
    Switch(SettingRow(column, "Row", "volume_up"_icon, "Interface sounds"), "On").Object().Add<FixedSwitch>(true);
    // The long German caption has to share the row with its switch, which a short one such as
    // "Hands" would not put to the test.
    Switch(SettingRow(column, "Row", "history"_icon, "Wiedergabe an der letzten Position fortsetzen, wenn möglich"),
           "Off")
        .Object()
        .Add<FixedSwitch>(false);
    Switch(SettingRow(column, "Row", "pan_tool"_icon, "Hands"), "Grey")
        .Object()
        .Add<FixedSwitch>(true)
        .SetEnable(false);
    const SliderRowParts slider = SliderRow(column, "Row", "zoom_in"_icon, "Zoom");
    // The maximum goes first, so that 4 is within range when it is set. The text beside the slider
    // is set by hand and is not worked out from that value.
    slider.slider.SetMaxValue(10);
    slider.slider.SetValue(4);
    slider.value.SetText("1.25");
    Divider(column);
    Popdown(SettingRow(column, "Row", "speed"_icon, "Refresh rate"), "Rate").Object().Add<RateMenu>();
    RadioButton(column, "Radio", "English").SetIsSelected(true);
    RadioButton(column, "Radio", "Deutsch");
    CheckBox(column, "Check", "Show folders").SetIsSelected(true);
    CheckBox(column, "Check", "Show pictures");
    for (int i = 0; i < 4; ++i) MenuItem(column, "Item", "Local files", {}, {.icon = theme::icons::Folder});
}

void BuildControls(SceneObject& sheet) {
    AsRow(sheet,
          {.gap = theme::PanelPadding, .padding = {theme::PanelPadding, theme::PanelPadding, 0, theme::PanelPadding}});
    // The test looks this column up by its name to find the posed rows.
    BuildButtons(Column(sheet, "Buttons", {.size = {700, Fill}}));
    BuildSettings(ScrollColumn(sheet, "Settings", {}, {.gap = 0}));
}

TEST_F(Gallery, ControlsDrawInAFewBatchesAndAreLargeEnoughToHit) {
    SceneObject& sheet = Sheet(BuildControls);
    for (const SceneObject* row : sheet.Find("Buttons")->Children()) {
        if (row->Name() == "Posed") PoseButtons(*row);
    }
    // Six levels are more than the trail shows at once, so the picture includes the ellipsis, and
    // one name is long enough to strain the width.
    for (const char* name : {"Home", "Films", "Drama", "1994", "A very long folder name indeed", "Extras"}) {
        sheet.GetInChildren<BreadcrumbTrail>()->AddBreadcrumb({name, name});
    }
    // Calls the handler directly, without a ray. The opened list then counts towards the batches
    // and targets checked below.
    sheet.FindBelow("Rate")->Require<SpriteButton>().OnPointerClick({});
    // The level has to come before the pointer enters, since the battery shows itself only once it
    // has one.
    ActionManager::OnBatteryValueChanged.Raise(64);
    sheet.FindBelow("Battery")->Require<SpriteButton>().OnPointerEnter({});
    Save("controls");

    EXPECT_LE(canvas.Require<CanvasRenderer>().BatchCount(), 10u);
    // Turns an angle into canvas units: its tangent times the distance gives metres, and
    // UnitsPerMetre does the rest. At a distance of one metre, 2.49 degrees would be about 0.0435
    // metres.
    const float smallest = std::tan(glm::radians(2.49f)) * theme::CanvasDistance * theme::UnitsPerMetre;
    for (const CanvasContents::Target& target : canvas.Require<Canvas>().Contents().Targets()) {
        // Takes the shorter side, so a wide but thin target fails too, and prints the path of the
        // one at fault.
        EXPECT_GE(std::min(target.rect.width, target.rect.height), smallest) << target.object->Path();
    }
}

TEST_F(Gallery, ADialogKeepsThePointerFromWhatIsBehindIt) {
    Sheet(BuildControls);
    // Added after the sheet on the same canvas, so it lies over the controls.
    SceneObject& box = canvas.AddChild("Box", BuildMessageBox);
    RectOf(box).SetAnchoredY(300);
    box.Require<MessageBoxPanel>().Bind(
        "Delete 3 files?", "They will be removed from this device for good. This cannot be undone.", {}, {}, [] {});
    canvas.AddChild("TipsRoot", BuildTipsRoot);
    TipsManager::Singleton()->ShowTips("This file can’t be played", TipLevel::Error, "7");
    Save("dialog");

    const Vector3 button = canvas.FindBelow("Rest")->Position();
    // The ray starts at the origin and aims exactly at the "Rest" button. The hit must belong to
    // the box, which shows that the dialog stops pointers even where the button lies straight
    // behind it.
    EXPECT_TRUE(Raycaster::CastAll({{}, Normalized(button)}).object->IsWithin(box));
}

TEST_F(Gallery, EveryScriptHasItsGlyphs) {
    SceneObject& sheet = Sheet([](SceneObject& panel) {
        AsColumn(panel, {.gap = theme::GapSmall, .padding = theme::PanelPadding});
        // Five texts in three styles make 15 labels, so each script is laid out in every one of
        // these styles.
        for (const theme::TextStyle& style : {theme::Title, theme::Body, theme::Detail}) {
            for (const char* text :
                 {"The quick brown fox: Größe, déjà vu, año 1234567890 — مرحبا بالعالم, שלום, สวัสดี",
                  "Съешь же ещё этих мягких французских булок, да выпей чаю",
                  "播放设置已保存，正在扫描影片 · 螢幕亮度與環境光線調整",
                  "続きから再生します。字幕と音声トラックの設定", "마지막으로 본 위치에서 계속 재생합니다"}) {
                Label(panel, "Text", text, {}, {.style = style});
            }
        }
    });
    Save("text");
    // The sheet turns about its pivot, so moving the pivot to a quarter of the width sets the line
    // it swings around for the slanted picture.
    RectOf(sheet).SetPivot({0.25f, 0.5f});
    sheet.SetLocalEulerAngles({0, -45, 0});
    Save("text-45");

    for (const Text* text : sheet.GetAllInChildren<Text>()) {
        // Index 0 is the glyph a font uses for characters it lacks, so one zero means that no font
        // in use covers that character.
        for (const TextLayout::Glyph& glyph : text->Layout().glyphs) EXPECT_NE(glyph.id.index, 0u) << text->GetText();
    }
}

}  // namespace
}  // namespace RidizuZO
