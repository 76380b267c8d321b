/*
 * Builds the contents of the advanced settings menu: a fixed header with the reset button, above a
 * scrolling list of four groups. BuildAdvancedSetting makes the frame first and then fills the
 * list, with one function for each group. AddGroup makes the folding box and hands back its inner
 * column, to which the rows are added. The names, nesting and order of these objects matter, since
 * the folding and scrolling code in AdvancedPageManager.cpp finds its way by them.
 */
#include "controls/advanced/AdvancedPageManager.h"
#include "controls/bases/ResetButtonScript.h"
#include "controls/modes/PlayModeControls.h"
#include "controls/options/PlayOptions.h"
#include "controls/picture/RecordSliders.h"
#include "controls/picture/ScreenSliders.h"
#include "controls/picture/ScreenSwitches.h"
#include "controls/picture/ToneSliders.h"
#include "controls/transport/ABLoopScript.h"
#include "controls/transport/GuestRefusal.h"
#include "controls/volume/VolumeGainSwitcher.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/layout/LayoutElement.h"
#include "shell/theme/Controls.h"

namespace RidizuZO {
namespace {

constexpr float HeaderHeight = 96;
const Place WideButton{.size = {272, theme::TargetSmall}};

/// Returns the column for its rows.
SceneObject& AddGroup(SceneObject& content, AdvancedSettingType type, const std::string& name, Caption caption) {
    // The box has two children, the header and the column of rows, with no gap between them, so
    // the header's height alone is the height of a folded box.
    auto& box = Column(content, name + "Box", {}, {.gap = 0});
    // Clips the rows while the box is shorter than its contents, both during a fold and after it.
    box.Add<Mask>();
    // ExpandItem requires this element on the header's parent and folds the box by changing its
    // preferred height.
    box.Add<LayoutElement>();

    auto& header = Box(box, name, {.size = {Fill, theme::Target}}).Object();
    AsRow(header, {.padding = {theme::Gap, 0}});
    header.Add<SpriteButton>(SpriteButtonColorConfig{{theme::Raised, theme::Control, theme::Raised}});
    Label(header, "Text", std::move(caption), {.size = {Fill}}, {.style = theme::Strong});
    // The script comes after the arrow because it keeps a reference to it. It can fold the box
    // before any row exists, since folding takes its height from the header alone.
    header.Add<AdvanceSettingItemScript>(type, Icon(header, "Image", theme::icons::Expand).Object());
    return Column(box, "Rows", {}, {.gap = 0, .padding = {theme::Gap, 0}});
}

template <class Script>
void AddSlider(SceneObject& group, std::string name, IconName icon, Caption caption) {
    SliderRow(group, std::move(name), icon, std::move(caption)).slider.Object().Add<Script>();
}

template <class Script>
void AddSwitch(SceneObject& group, const std::string& name, IconName icon, Caption caption) {
    // The switch takes the plain name and its row the longer one, as with "VolumeGain" inside
    // "VolumeGainRow".
    Switch(SettingRow(group, name + "Row", icon, std::move(caption)), name).Object().Add<Script>();
}

void AddScreenGroup(SceneObject& content) {
    auto& group = AddGroup(content, AdvancedSettingType::ScreenAdjust, "ScreenAdjust", "AdvancedSettings Screen"_term);
    AddSlider<ScaleSliderScript>(group, "Scale", "aspect_ratio"_icon, "AdvancedSettings Screen Scale"_term);
    AddSlider<ZoomSliderScript>(group, "Zoom", "zoom_in"_icon, "AdvancedSettings Screen Zoom"_term);
    AddSlider<HeightSliderScript>(group, "Height", "height"_icon, "AdvancedSettings Screen Height"_term);
    AddSlider<TiltSliderScript>(group, "Tilt", "360"_icon, "AdvancedSettings Screen Tilt"_term);
    AddSlider<RotateSliderScript>(group, "Rotate", "rotate_right"_icon, "AdvancedSettings Screen Rotate"_term);
}

void AddStereoGroup(SceneObject& content) {
    auto& group = AddGroup(content, AdvancedSettingType::ThreeDAdjust, "ThreeDAdjust", "AdvancedSettings 3D"_term);
    auto& eyes = SettingRow(group, "EyesRow", "visibility"_icon, "AdvancedSettings 3D Eyes"_term);
    const Place half{.size = {216, theme::TargetSmall}};
    TextButton(eyes, "ExchangeEye", "AdvancedSettings 3D Swap"_term, half, {.selection = Selection::Keeps})
        .Object()
        .Add<ExchangeEyeButton>();
    TextButton(eyes, "Monoscopic", "AdvancedSettings 3D Mono"_term, half, {.selection = Selection::Keeps})
        .Object()
        .Add<MonoscopicButton>();
    AddSlider<Offset3DSliderScript>(group, "Offset3D", "compare_arrows"_icon, "AdvancedSettings 3D Offset"_term);
    AddSwitch<FullScreenSBSSwitcher>(group, "FullScreenSBS", "flip"_icon, "AdvancedSettings 3D Full Size"_term);
}

void AddImageGroup(SceneObject& content) {
    auto& group = AddGroup(content, AdvancedSettingType::ImageAdjust, "ImageAdjust", "AdvancedSettings Image"_term);
    AddSlider<LuminanceSliderScript>(group, "Luminance", "wb_sunny"_icon, "AdvancedSettings Image Luminance"_term);
    AddSlider<ContrastSliderScript>(group, "Contrast", "tonality"_icon, "AdvancedSettings Image Contrast"_term);
    AddSlider<SaturationSliderScript>(group, "Saturation", "palette"_icon, "AdvancedSettings Image Saturation"_term);
}

void AddLoopRow(SceneObject& group) {
    auto& row = SettingRow(group, "ABLoop", "settings_ethernet"_icon, "AdvancedSettings Play AB Loop"_term);
    const Place mark{.size = {96, theme::TargetSmall}};
    auto& a = TextButton(row, "LoopA", "A", mark, {.selection = Selection::Keeps});
    auto& b = TextButton(row, "LoopB", "B", mark, {.selection = Selection::Keeps});
    auto& clear = IconButton(row, "LoopClear", theme::icons::Close, {.size = {theme::TargetSmall}},
                             {.style = ButtonStyle::Filled});
    // The script sits on the row and is handed all three buttons, so they must be made before it.
    row.Add<ABLoopScript>(a, b, clear);
    for (SpriteButton* button : {&a, &b, &clear}) button->Object().Add<GuestRefusal>();
}

void AddPlaybackGroup(SceneObject& content) {
    auto& group = AddGroup(content, AdvancedSettingType::PlayAdjust, "PlayAdjust", "AdvancedSettings Play"_term);
    const SliderRowParts speed = SliderRow(group, "Speed", "speed"_icon, "AdvancedSettings Play Speed"_term);
    // The slider and its two step buttons are separate objects, so each gets a GuestRefusal of its
    // own.
    speed.slider.Object().Add<GuestRefusal>();
    speed.slider.Object().Add<PlaySpeedSliderScript>();
    for (SpriteButton* button : {&speed.sub, &speed.add}) button->Object().Add<GuestRefusal>();
    auto& loop = SettingRow(group, "LoopTypeRow", "repeat"_icon, "AdvancedSettings Play Loop"_term);
    TextButton(loop, "LoopType", {}, WideButton).Object().Add<VideoLoopTypeButton>().Object().Add<GuestRefusal>();
    auto& order = SettingRow(group, "NextTypeRow", "shuffle"_icon, "AdvancedSettings Play Next"_term);
    TextButton(order, "NextType", {}, WideButton).Object().Add<VideoNextTypeButton>().Object().Add<GuestRefusal>();
    AddLoopRow(group);
    // The seek step, audio delay and volume gain get no GuestRefusal here, unlike the speed, loop
    // and order controls above.
    AddStepper<FastFowardOffsetButton>(
        SettingRow(group, "SeekStepRow", "fast_forward"_icon, "AdvancedSettings Play Seek Step"_term), "SeekStep");
    AddStepper<BlueToothAudioDelayButton>(
        SettingRow(group, "BluetoothDelayRow", "bluetooth_audio"_icon, "AdvancedSettings Play Bluetooth Delay"_term),
        "BluetoothDelay");
    AddSwitch<VolumeGainSwitcher>(group, "VolumeGain", "volume_up"_icon, "AdvancedSettings Play Volume Gain"_term);
}

}  // namespace

void BuildAdvancedSetting(SceneObject& panel, SceneObject& resetRoot) {
    auto& header =
        Row(panel, "Header", {.size = {Fill, HeaderHeight}, .anchor = Anchor::Top}, {.padding = {theme::GapLarge, 0}});
    Label(header, "Title", "AdvancedSettings Title"_term, {.size = {Fill}}, {.style = theme::Heading});
    // The reset covers what is below `resetRoot`, which is wider than this menu: the play panel
    // passes its whole controls branch.
    TextButton(header, "ResetAdvancedSetting", "AdvancedSettings Reset"_term, {}, {.icon = theme::icons::Reset})
        .Object()
        .Add<ResetButtonScript>(std::vector<Ref<SceneObject>>{resetRoot});

    // The top margin equals the header's height, so the list begins where the header ends and does
    // not scroll beneath it.
    auto& list = Area(panel, "AllSetting", {.margin = {0, HeaderHeight, 0, theme::Gap}});
    // The names "AllSetting" and "Mask" are part of the path by which MoveContent finds the
    // content, so renaming either breaks that lookup.
    auto& view = AsScrollView(Area(list, "Mask", {.margin = {theme::GapLarge, 0}}));
    auto& bar = Area(list, "AdvancedSettingScrollbar");
    view.SetScrollbar(bar.Add<AdvancedSettingScrollbar>(AsScrollbar(bar)));
    RectOf(bar).SetAnchoredX(theme::ScrollbarWidth / 4);

    auto& content = AsColumn(view.Content(), {.gap = theme::GapSmall});
    // The content takes its height from the boxes, so the range of the scrolling follows as groups
    // fold and open.
    view.Content().SetFitsContent(Vertical, true);
    // The boxes must be direct children of the content, added from top to bottom, because
    // MoveContent walks them in that order.
    AddScreenGroup(content);
    AddStereoGroup(content);
    AddImageGroup(content);
    AddPlaybackGroup(content);
}

}  // namespace RidizuZO
