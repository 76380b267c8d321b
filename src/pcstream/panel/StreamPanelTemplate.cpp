#include "pcstream/panel/StreamPanelTemplate.h"

#include "foundation/settings/PlayerPrefsSetting.h"
#include "pcstream/PlayerAPILauncher.h"
#include "pcstream/panel/PlayerAPIInterfacePanelScript.h"
#include "shell/interface/Layout.h"
#include "shell/theme/Controls.h"

namespace RidizuZO {
namespace {

using Launcher = PlayerAPILauncher;
using StreamPanel = PlayerAPIInterfacePanelScript;

constexpr float PanelWidth = 860;
constexpr float PageWidth = 860;
constexpr int Bars = 4;

SpriteButton& PanelButton(SceneObject& row, std::string name, IconName icon, Caption tip) {
    return IconButton(row, std::move(name), icon, {}, {.tip = std::move(tip), .tipIsBelow = true});
}

void BuildDelay(SceneObject& row, StreamPanel::Slots& slots) {
    SceneObject& delay = Row(row, "Delay", {}, {.gap = theme::GapSmall, .align = Anchor::Center});
    SceneObject& bars = Row(delay, "Bars", {}, {.gap = 3, .align = Anchor::Bottom});
    for (int bar = 0; bar < Bars; ++bar) {
        const float height = 8 + 6 * static_cast<float>(bar);
        slots.netDelayIcons.emplace_back(
            Box(bars, fmt::format("Bar{}", bar), {.size = {6, height}}, {.radius = theme::Round}));
    }
    slots.streamingDelayText = Label(delay, "Text", std::string("0ms"), {.size = {64}}, {.style = theme::Detail});
}

/// One setting's row of choices: `E`'s values with their captions.
template <class E>
void Choices(SceneObject& page, std::string name, Caption caption, std::initializer_list<std::pair<E, Caption>> values,
             E (*read)(), void (*write)(E)) {
    SceneObject& row = SettingRow(page, name, std::nullopt, std::move(caption), {.size = {Fill}});
    SceneObject& bar = TabBar(row, name + "Choices");
    for (const auto& [value, label] : values) {
        Segment(bar, fmt::format("{}{}", name, static_cast<int>(value)), label)
            .Object()
            .template Add<StreamSettingButton<E>>(value, read, write);
    }
}

template <class E, const auto& Get>
E Stored() {
    return static_cast<E>(static_cast<int>(Get()));
}

}  // namespace

void BuildPlayerAPIInterface(SceneObject& root) {
    Locate(root, {.size = {PanelWidth, Fit}, .offset = {0, layout::PlayPanelY}});
    AsPanel(root, PanelKind::Floating);
    AsColumn(root, {.gap = theme::Gap, .padding = theme::PanelPadding});
    StreamPanel::Slots slots;
    SceneObject& bar = Row(root, "Buttons", {.size = {Fill}}, {.gap = theme::Gap, .align = Anchor::Center});
    slots.backToHomeButton = PanelButton(bar, "BackToHome", theme::icons::Home, "Streaming Panel Home"_term);
    slots.switchScreenButton =
        PanelButton(bar, "SwitchScreen", "desktop_windows"_icon, "Streaming Panel Next Monitor"_term);
    slots.playerAPISettingButton =
        PanelButton(bar, "StreamSettings", theme::icons::Settings, "Streaming Panel Settings"_term);
    slots.switchControlButton = PanelButton(bar, "SwitchControl", "mouse"_icon, "Streaming Panel Control"_term);
    slots.openKeyboardButton = PanelButton(bar, "OpenKeyboard", "keyboard"_icon, "Streaming Panel Keyboard"_term);
    Spacer(bar);
    BuildDelay(bar, slots);

    SceneObject& hint = Row(root, "ControlTutorial", {.size = {Fill}}, {.gap = theme::Gap, .align = Anchor::Center});
    Label(hint, "Text", "Streaming Panel Control Hint"_term, {.size = {Fill}}, {.lines = AnyLines});
    slots.controlTutorialPanelOkButton = TextButton(hint, "ControlTutorialOk", "Streaming Panel Got It"_term);
    hint.SetActive(false);
    slots.controlTutorialPanel = hint;

    auto& panel = root.Add<StreamPanel>(std::move(slots));
    panel.enableColor = theme::TextBright;
    panel.disableColor = theme::Track;
}

void BuildStreamSettingsPage(SceneObject& page) {
    using Streaming::EncoderPreset, Streaming::FramePacing, Streaming::VideoBitrate, Streaming::VideoFrameRate;
    using Pixels = Streaming::Resolution;
    Locate(page, {.size = {PageWidth, Fit}, .anchor = Anchor::Top, .offset = {0, 380}});
    AsPanel(page, PanelKind::Floating);
    AsColumn(page, {.gap = theme::GapSmall, .padding = theme::PanelPadding});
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
    SpriteButton& speaker = IconButton(volume, "Speaker", "volume_up"_icon);
    ZorvixSlider& slider = SliderBar(volume, "VolumeSlider", {.size = {360}});
    speaker.Object().Add<PlayerAPIVolumeButtonScript>(slider);
}

}  // namespace RidizuZO
