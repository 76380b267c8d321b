/*
 * Builds the stream panel and its settings page out of the shell's layout and control helpers.
 * BuildPlayerAPIInterface gathers the buttons, delay bars and hint in a Slots and hands it to the
 * panel component, together with two plain build functions that the component runs later for its
 * child panels. On the settings page a pressed choice is written through PlayerAPILauncher, while
 * the current choice is read from PlayerPrefsSetting. The volume row ties one slider to a speaker
 * button and a set of marks, and the order in which those marks are created carries meaning.
 */
#include "pcstream/panel/StreamPanelTemplate.h"

#include "foundation/settings/PlayerPrefsSetting.h"
#include "pcstream/PlayerAPILauncher.h"
#include "pcstream/panel/PlayerAPIInterfacePanelScript.h"
#include "playback/environment/menu/SceneSelect.h"
#include "shell/interface/Layout.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/SpriteButtonWithTipBehaviour.h"

namespace RidizuZO {
namespace {

using Launcher = PlayerAPILauncher;
using StreamPanel = PlayerAPIInterfacePanelScript;

constexpr float PanelWidth = 860;
constexpr float PageWidth = 860;
// LitBars counts up to four, so this number and the thresholds there must change together.
constexpr int Bars = 4;
// One mark lights for each 12 of volume: eight marks need 96, and a ninth would need 108, beyond
// the slider's 100.
constexpr int VolumeMarks = 8;
constexpr float MarkPitch = 20;

// All the colours are the same, so hovering over the surface or pressing it doesn't tint the whole
// panel.
constexpr SpriteButtonColorConfig SurfaceColors{{theme::Raised, theme::Raised, theme::Raised, theme::Raised}};
constexpr SpriteButtonColorConfig MarkColors{{theme::Track, theme::TextMuted, theme::TextMuted, theme::Control},
                                             {theme::TextColor, theme::AccentLight, theme::AccentLight, theme::Track}};

/// Its tip shows below it while it is hovered, away from the picture above the panel.
SpriteButton& PanelButton(SceneObject& row, std::string name, IconName icon, Caption tip) {
    SpriteButton& button = IconButton(row, std::move(name), icon, {}, {.tip = std::move(tip), .tipIsBelow = true});
    button.Object().Add<SpriteButtonWithTipBehaviour>();
    return button;
}

// Fills the two delay slots. The bars go in from the shortest to the tallest, because the panel
// lights them from the front of the list: a delay of 60 ms lights two, which must be the two short
// ones.
void BuildDelay(SceneObject& row, StreamPanel::Slots& slots) {
    SceneObject& delay = Row(row, "Delay", {}, {.gap = theme::GapSmall, .align = Anchor::Center});
    SceneObject& bars = Row(delay, "Bars", {}, {.gap = 3, .align = Anchor::Bottom});
    for (int bar = 0; bar < Bars; ++bar) {
        // Gives heights of 8, 14, 20 and 26, which the row's bottom alignment turns into a rising
        // staircase.
        const float height = 8 + 6 * static_cast<float>(bar);
        slots.netDelayIcons.emplace_back(
            Box(bars, fmt::format("Bar{}", bar), {.size = {6, height}}, {.radius = theme::Round}));
    }
    // The width is set rather than fitted, so a delay that goes from two digits to three doesn't
    // shift the bars beside it.
    slots.streamingDelayText = Label(delay, "Text", std::string("0ms"), {.size = {64}}, {.style = theme::Detail});
}

/// One setting's row of choices: `E`'s values with their captions.
template <class E>
void Choices(SceneObject& page, std::string name, Caption caption, std::initializer_list<std::pair<E, Caption>> values,
             E (*read)(), void (*write)(E)) {
    // The row's name is also the stem for the names of the bar and its buttons, so it must differ
    // from the other rows on the page.
    SceneObject& row = SettingRow(page, name, std::nullopt, std::move(caption), {.size = {Fill}});
    SceneObject& bar = TabBar(row, name + "Choices");
    for (const auto& [value, label] : values) {
        // The button is named after the number of its value, not after its caption, so the name is
        // the same whatever language the caption is shown in.
        Segment(bar, fmt::format("{}{}", name, static_cast<int>(value)), label)
            .Object()
            .template Add<StreamSettingButton<E>>(value, read, write);
    }
}

// Turns a stored setting into a plain function without arguments, the form that
// StreamSettingButton keeps for reading. The setting is a template argument because a function
// pointer can't carry a captured object. Nothing is cached: each call reads the setting again, so
// a button sees a value that was changed elsewhere.
template <class E, const auto& Get>
E Stored() {
    return static_cast<E>(static_cast<int>(Get()));
}

/// The cinema's chooser, as the play panel has it, standing over the stream panel.
void BuildStreamSceneSelect(SceneObject& panel) {
    BuildSceneSelect(panel);
    // Placed after the shared builder has run, so that this size and anchor are the last ones set.
    // Floating keeps the chooser out of the stream panel's column, which would otherwise grow by
    // its height.
    Locate(panel, {.size = {theme::HomeSize.x, Fit}, .anchor = Anchor::Top, .floats = true});
}

}  // namespace

void BuildPlayerAPIInterface(SceneObject& root) {
    Locate(root, {.size = {PanelWidth, Fit}, .offset = {0, layout::PlayPanelY}});
    AsPanel(root, PanelKind::Floating);
    AsColumn(root, {.gap = theme::Gap, .padding = theme::PanelPadding});
    // Collects references while the tree is built. The component takes them all at once at the
    // end, so a new control has to be stored here before that.
    StreamPanel::Slots slots;
    SceneObject& bar = Row(root, "Buttons", {.size = {Fill}}, {.gap = theme::Gap, .align = Anchor::Center});
    slots.backToHomeButton = PanelButton(bar, "BackToHome", theme::icons::Home, "Streaming Panel Home"_term);
    slots.switchScreenButton =
        PanelButton(bar, "SwitchScreen", "desktop_windows"_icon, "Streaming Panel Next Monitor"_term);
    slots.switchSceneButton = PanelButton(bar, "SwitchScene", "theaters"_icon, "Streaming Panel Scene"_term);
    slots.playerAPISettingButton =
        PanelButton(bar, "StreamSettings", theme::icons::Settings, "Streaming Panel Settings"_term);
    slots.switchControlButton = PanelButton(bar, "SwitchControl", "mouse"_icon, "Streaming Panel Control"_term);
    slots.openKeyboardButton = PanelButton(bar, "OpenKeyboard", "keyboard"_icon, "Streaming Panel Keyboard"_term);
    // Takes up the width left over in the row, which keeps the buttons at the left and the delay
    // at the right end.
    Spacer(bar);
    BuildDelay(bar, slots);

    // The first-use hint floats below the bar, outside its layout: grown by it, the bar would reach up over the
    // picture's bottom. The panel puts it in its place as it shows it.
    SceneObject& hint = Row(root, "ControlTutorial", {.size = {Fill}, .anchor = Anchor::Bottom, .floats = true},
                            {.gap = theme::Gap, .padding = theme::PanelPadding, .align = Anchor::Center});
    AsPanel(hint, PanelKind::Floating);
    Label(hint, "Text", "Streaming Panel Control Hint"_term, {.size = {Fill}}, {.lines = AnyLines});
    slots.controlTutorialPanelOkButton = TextButton(hint, "ControlTutorialOk", "Streaming Panel Got It"_term);
    // Starts hidden. The panel component decides when the hint is due and reaches it through the
    // slot below.
    hint.SetActive(false);
    slots.controlTutorialPanel = hint;

    // Only the functions are handed over here. Neither child panel is built until it is first
    // opened, so opening the stream panel doesn't pay for them.
    slots.sceneSelectPrefab = BuildStreamSceneSelect;
    slots.settingPanelPrefab = BuildStreamSettingsPage;
    // The panel's own surface, which closes the chooser and the settings page. It keeps the panel's colour.
    root.Add<SpriteButton>(SurfaceColors, SpriteButtonOptions{.audioType = ButtonAudioType::Silent});
    // The slots are moved out here, so they must be complete by now and not be read afterwards.
    auto& panel = root.Add<StreamPanel>(std::move(slots));
    panel.enableColor = theme::TextBright;
    panel.disableColor = theme::Track;
}

void BuildStreamSettingsPage(SceneObject& page) {
    using Streaming::EncoderPreset, Streaming::FramePacing, Streaming::VideoBitrate, Streaming::VideoFrameRate;
    using Pixels = Streaming::Resolution;
    // The page becomes a child of the stream panel, whose root is a column. Floating leaves it out
    // of that column, so opening it doesn't stretch the panel.
    Locate(page, {.size = {PageWidth, Fit}, .anchor = Anchor::Top, .floats = true});
    AsPanel(page, PanelKind::Floating);
    AsColumn(page, {.gap = theme::GapSmall, .padding = theme::PanelPadding});
    // The enumeration is named explicitly in each of these calls, because the compiler can't
    // deduce it from a lambda; once it is given, the lambda converts to the plain function pointer
    // that Choices takes. That conversion also requires the lambda to capture nothing, which is
    // why the launcher is looked up at each press.
    Choices<Pixels>(page, "Resolution", "Streaming Resolution"_term,
                    {{Pixels::_720p, std::string("720p")},
                     {Pixels::_1080p, std::string("1080p")},
                     {Pixels::_4K, std::string("4K")},
                     {Pixels::native, "Streaming Native"_term}},
                    Stored<Pixels, PlayerPrefsSetting::GetStreamingResolutionSetting>,
                    [](Pixels v) { Launcher::Singleton()->SetResolution(v); });
    Choices<VideoBitrate>(page, "Bitrate", "Streaming Bitrate"_term,
                          {{VideoBitrate::Low, "Streaming Low"_term},
                           {VideoBitrate::Medium, "Streaming Medium"_term},
                           {VideoBitrate::High, "Streaming High"_term},
                           {VideoBitrate::Auto, "Streaming Auto"_term}},
                          Stored<VideoBitrate, PlayerPrefsSetting::GetStreamingBitrateSetting>,
                          [](VideoBitrate v) { Launcher::Singleton()->SetVideoBitrate(v); });
    Choices<VideoFrameRate>(page, "FrameRate", "Streaming Frame Rate"_term,
                            {{VideoFrameRate::FPS30, std::string("30")},
                             {VideoFrameRate::FPS60, std::string("60")},
                             {VideoFrameRate::FPS90, std::string("90")},
                             {VideoFrameRate::FPS100, std::string("120")}},
                            Stored<VideoFrameRate, PlayerPrefsSetting::GetStreamingFrameRateSetting>,
                            [](VideoFrameRate v) { Launcher::Singleton()->SetFrameRate(v); });
    Choices<EncoderPreset>(page, "Preset", "Streaming Encoder Preset"_term,
                           {{EncoderPreset::Fast, "Streaming Fast"_term},
                            {EncoderPreset::Medium, "Streaming Medium"_term},
                            {EncoderPreset::Slow, "Streaming Slow"_term}},
                           Stored<EncoderPreset, PlayerPrefsSetting::GetStreamingEncoderPresetSetting>,
                           [](EncoderPreset v) { Launcher::Singleton()->SetEncoderPreset(v); });
    Choices<FramePacing>(page, "Pacing", "Streaming Frame Pacing"_term,
                         {{FramePacing::Low, "Streaming Low"_term},
                          {FramePacing::Medium, "Streaming Medium"_term},
                          {FramePacing::High, "Streaming High"_term}},
                         Stored<FramePacing, PlayerPrefsSetting::GetStreamingFramePacingSetting>,
                         [](FramePacing v) { Launcher::Singleton()->SetFramePacing(v); });

    SceneObject& mute = SettingRow(page, "PCMute", "volume_off"_icon, "Streaming PC Sound"_term, {.size = {Fill}});
    Switch(mute, "PCMuteSwitch").Object().Add<PCMuteSwitcher>();

    SceneObject& volume = SettingRow(page, "Volume", std::nullopt, "Streaming Volume"_term, {.size = {Fill}});
    SpriteButton& speaker = IconButton(volume, "Speaker", "volume_up"_icon, {}, {.selection = Selection::Keeps});
    // A plain area rather than a row: the cells are placed by offset, so their order as siblings
    // can run against their order on screen.
    SceneObject& marks = Area(volume, "VolumeMarks", {.size = {VolumeMarks * MarkPitch, theme::Target}});
    ZorvixSlider& slider = SliderBar(volume, "VolumeSlider", {.size = {280}});
    // The first mark is the loudest and stands on the right, as the tallest.
    std::vector<Ref<SpriteButton>> quietFirst(VolumeMarks);
    for (int index = 0; index < VolumeMarks; ++index) {
        // Counts down as the index goes up: index 0 is step 8, the loudest, and index 7 is step 1.
        // PlayerAPIVolumeButtonItemScript works out its step from its place among its siblings, so
        // creating the cells in another order would give the marks wrong volumes.
        const int step = VolumeMarks - index;
        // Step 1 stands at offset 0 and step 8 at 140, which fills the area's width of 160
        // exactly.
        auto& cell =
            Area(marks, fmt::format("VolumeMark{}", step),
                 {.size = {MarkPitch, Fill}, .anchor = Anchor::Left, .offset = {MarkPitch * float(step - 1), 0}});
        // The bar is only the visible part, from 11 high at step 1 to 32 at step 8. The cell
        // around it is wider and takes the full height, so a short mark is as easy to hit as a
        // tall one.
        auto& bar = Box(cell, "Bar", {.size = {10, 8 + 3 * float(step)}, .anchor = Anchor::Center}, {.radius = 3});
        cell.Add<PlayerAPIVolumeButtonItemScript>(slider);
        // Filled from the back, step 8 going into slot 7, which is why the list gets its full size
        // beforehand. The button colours the bar, not the cell.
        quietFirst[step - 1] = cell.Add<SpriteButton>(
            MarkColors, SpriteButtonOptions{.isKeepSelected = true, .graphic = Ref<Graphic>(bar)});
    }
    // Comes after the loop because it takes over the finished list, which must run from the
    // quietest mark to the loudest, the reverse of the sibling order.
    speaker.Object().Add<PlayerAPIVolumeButtonScript>(slider, std::move(quietFirst));
}

}  // namespace RidizuZO
