/*
 * Assembles the play panel as a tree of scene objects. BuildInterfacePlay sizes the panel, then
 * adds the main buttons and the controls as two separate branches, and each helper attaches the
 * scripts that give its widgets their behaviour. The canvas group is on the branch of the
 * controls, which leaves the main buttons outside it. The lower margins are worked out from one
 * shared centre line.
 */
#include "controls/PlayInterface.h"

#include "browser/PlayBarButtons.h"
#include "controls/advanced/AdvancedPageManager.h"
#include "controls/picture/ScreenSwitches.h"
#include "controls/projection/TextureMenu.h"
#include "controls/resolution/ResolutionSelectButton.h"
#include "controls/transport/GuestRefusal.h"
#include "controls/transport/ProgressBarEvent.h"
#include "controls/transport/TransportButtons.h"
#include "controls/volume/VolumeBarScript.h"
#include "playback/environment/menu/CinemaSceneSelect.h"
#include "playback/subtitles/TracksPanel.h"
#include "shell/menu/HomeItemScript.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/ShowInNoVRAngle.h"

namespace RidizuZO {
namespace {

/// The controls hang below the panel's origin, which leaves room above them for the tallest menu.
const Vector2 ControlsOffset{0, -56};
constexpr float Inset = theme::GapLarge;
constexpr float ButtonRowMiddle = 56;  // From the bottom edge.

/// A row of the panel's buttons, at one side or in the middle of its lower edge.
SceneObject& ButtonRow(SceneObject& controls, std::string name, Anchor anchor, float height) {
    // Half the height is taken off so that a row of any height keeps its middle on the line: one
    // 72 tall gets a lower margin of 20, and 20 + 36 is 56 again.
    return Row(controls, std::move(name),
               {.size = {Fit, height}, .anchor = anchor, .margin = {Inset, ButtonRowMiddle - height / 2}});
}

void AddGround(SceneObject& controls) {
    Panel(controls, "Ground");
    auto& ground = Area(controls, "PlayPanel");
    ground.Add<SpriteButton>(theme::InvisibleColors, SpriteButtonOptions{.audioType = ButtonAudioType::Silent});
    ground.Add<PlayPanelScripts>();
}

void AddTransport(SceneObject& controls) {
    auto& row = ButtonRow(controls, "Transport", Anchor::Bottom, theme::TargetLarge);
    // Previous and next share one script, told apart by its flag: false here, true for the next
    // button.
    IconButton(row, "PreviousMedia", "skip_previous"_icon, {.size = {72}}, {.tip = "Control Panel Previous"_term})
        .Object()
        .Add<NextMediaButtonScript>(false)
        .Object()
        .Add<GuestRefusal>();
    IconButton(row, "PlayPause", "pause"_icon, {.size = {theme::TargetLarge}}, {.style = ButtonStyle::Primary})
        .Object()
        .Add<ButtonPlayPauseScript>()
        .Object()
        .Add<GuestRefusal>();
    IconButton(row, "NextMedia", "skip_next"_icon, {.size = {72}}, {.tip = "Control Panel Next"_term})
        .Object()
        .Add<NextMediaButtonScript>(true)
        .Object()
        .Add<GuestRefusal>();
}

SceneObject& ToolButton(SceneObject& tools, std::string name, IconName icon, Term tip) {
    return IconButton(tools, std::move(name), icon, {}, {.selection = Selection::Keeps, .tip = std::move(tip)})
        .Object();
}

// The lower padding does what the margin does for the transport row: it centres buttons of height
// theme::Target on the shared line, though this row fills the panel's height.
void AddTools(SceneObject& controls) {
    // The row is as tall as the panel, since the menus of its buttons stand on its upper right corner.
    auto& tools = Row(controls, "Tools", {.size = {Fit, Fill}, .anchor = Anchor::Right},
                      {.gap = theme::GapSmall,
                       .padding = {0, 0, Inset, ButtonRowMiddle - theme::Target / 2},
                       .align = Anchor::BottomRight});
    TextButton(tools, "ResolutionButton", {}, {.size = {128}},
               {.style = ButtonStyle::Ghost, .selection = Selection::Keeps, .tip = "Control Panel Resolution"_term})
        .Object()
        .Add<ResolutionSelectButton>();

    // These tools have a row of their own so that one ShowInNoVRAngle serves both. A further tool
    // for flat screens belongs in here, not directly in the outer row.
    auto& flatOnly = Row(tools, "FlatScreenTools", {.size = {Fit}}, {.gap = theme::GapSmall});
    flatOnly.Add<ShowInNoVRAngle>(true);
    ToolButton(flatOnly, "FrameLock", "screen_lock_landscape"_icon, "Control Panel Frame Lock"_term)
        .Add<FrameLockerButton>();
    ToolButton(flatOnly, "CurveScreen", "panorama_horizontal"_icon, "Control Panel Curve"_term)
        .Add<CurveScreenButton>();

    AddSubtitlesAndTracksButton(tools);
    ToolButton(tools, "TextureMenuButton", "3d_rotation"_icon, "Video Format Title"_term).Add<TextureMenuButton>();
    // The whole controls branch is the root of the reset, so its scope takes in the volume bar and
    // the tools, but not the main buttons.
    ToolButton(tools, "AdvancedSettingButton", "tune"_icon, "AdvancedSettings Title"_term)
        .Add<AdvancedPageManager>(controls);
}

void AddControls(SceneObject& panel) {
    auto& controls = Area(panel, "ManipulatorRoot", {.size = theme::PlayPanelSize, .offset = ControlsOffset});
    controls.Add<CanvasGroup>();
    AddGround(controls);

    Label(controls, "VideoName", {}, {.size = {Fill, 40}, .anchor = Anchor::Top, .margin = {theme::PanelPadding, 16}},
          {.style = theme::Strong})
        .Object()
        .Add<VideoNameScript>();
    AddSeekBar(
        Row(controls, "Timeline", {.size = {Fill, theme::TargetSmall}, .anchor = Anchor::Top, .margin = {Inset, 52}}));
    AddVolumeBar(controls, {.anchor = Anchor::BottomLeft, .margin = {Inset, ButtonRowMiddle - theme::Target / 2}});
    AddTransport(controls);
    AddTools(controls);
}

void AddMainButtons(SceneObject& panel) {
    // Above the left end, where the menus leave it in sight.
    const Vector2 corner = ControlsOffset + theme::PlayPanelSize * Vector2(-0.5f, 0.5f) + Vector2(0, theme::Gap);
    // The offset runs from the parent's centre to the upper left corner of the controls: for a
    // panel of 1000 by 300 it would be x -500 and y 150 - 56 = 94, plus the gap.
    auto& row = Panel(panel, "MainButtonRootPlay", {.size = {Fit, Fit}, .offset = corner});
    // With the pivot at its lower left, a row that fits its contents grows right and up from that
    // corner, away from the controls.
    RectOf(row).SetPivot({0, 0});
    AsRow(row, {.gap = theme::GapSmall, .padding = {theme::Gap, theme::GapSmall}});
    // Home leaves the play interface, so it has no state to show when the user comes back.
    IconButton(row, "HomeButton", theme::icons::Home, {}, {.tip = "Control Panel Close Video"_term})
        .Object()
        .Add<HomeItemScript>();
    ToolButton(row, "DirButton", "video_library"_icon, "Control Panel Browse"_term).Add<DirItemScript>();
    ToolButton(row, "CinemaButton", "event_seat"_icon, "Control Panel Scene"_term).Add<CinemaSceneSelect>();
    ToolButton(row, "FavoriteButton", theme::icons::Favourite, "Favorite Tip Favorite"_term)
        .Add<FavoriteButtonScript>();
}

}  // namespace

void BuildInterfacePlay(SceneObject& panel) {
    Locate(panel, {.size = theme::PlayPanelSize});
    AddMainButtons(panel);
    AddControls(panel);
}

}  // namespace RidizuZO
