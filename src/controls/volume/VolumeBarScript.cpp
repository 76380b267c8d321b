/*
 * Builds the volume control and answers the pointer on it. A click on a bar sets the slider;
 * VolumeButtonScript, which listens to the slider, takes or undoes the change and relights the
 * bars. The slider is made before the bars and the bars before the mute button, because each is
 * handed to what comes next.
 */
#include "controls/volume/VolumeBarScript.h"

#include "controls/volume/VolumeButtonScript.h"
#include "input/module/SourceInputManager.h"
#include "shell/theme/Controls.h"

namespace RidizuZO {
namespace {

// Two levels to a bar, rounded up: 15 levels above silence give 8 bars.
constexpr int BarCount = (VolumeButtonScript::MaxVolumeValue + 1) / 2;
constexpr float BarPitch = 24;

constexpr SpriteButtonColorConfig BarColors{{theme::Track, theme::TextMuted, theme::TextMuted, theme::Control},
                                            {theme::TextColor, theme::AccentLight, theme::AccentLight, theme::Track}};

SpriteButton& AddBar(Slider& slider, int number) {
    // Counting from 1 puts bar 1 at offset 0 and bar 8 at 168; their heights run from 12 to 33.
    auto& cell = Area(slider, fmt::format("Volume{}", number),
                      {.size = {BarPitch, Fill}, .anchor = Anchor::Left, .offset = {BarPitch * float(number - 1), 0}});
    auto& bar =
        Box(cell, "Bar", {.size = {12, 9 + 3 * number}, .anchor = Anchor::Bottom, .margin = {0, 12}}, {.radius = 4});
    cell.Add<VolumeButtonItemScript>(slider, number);
    return cell.Add<SpriteButton>(BarColors, SpriteButtonOptions{.isKeepSelected = true, .graphic = Ref<Graphic>(bar)});
}

}  // namespace

void VolumeBarScript::ShowBackGround(bool show) {
    TweenAlpha(*_backgroundCanvas, show ? 1 : 0, 0.3f);
    if (SourceInputManager* input = SourceInputManager::Singleton()) input->IsOnVolumeButton = show;
}

void VolumeButtonItemScript::OnButtonClicked() {
    // Bar 3 asks for level 6. Bar 8 asks for 16, one past the top level, so the test below starts
    // at 2 * 8 - 1 = 15, the same threshold at which ApplyVolumeImage lights a bar.
    _slider->SetValue(float(2 * _number));
    // The click selected this bar, whether or not the change was taken.
    _spriteButton->SetIsSelected(_slider->Value() >= float(2 * _number - 1));
}

void AddVolumeBar(Node parent, const Place& place) {
    auto& volume = Area(parent, "VolumeBar", place);
    Size(volume, {theme::Target + BarCount * BarPitch + theme::GapLarge, theme::Target});
    auto& backdrop = Box(volume, "ImageBackground", Whole, {.radius = theme::Round});
    volume.Add<SpriteButton>(theme::InvisibleColors, SpriteButtonOptions{.audioType = ButtonAudioType::Silent});
    volume.Add<VolumeBarScript>(backdrop.Object().Add<CanvasGroup>(0.0f));

    // The bars take the clicks. The slider behind them takes drags, and presses while they are disabled.
    auto& track = Area(volume, "VolumeSlider",
                       {.size = {BarCount * BarPitch, Fill}, .anchor = Anchor::Right, .margin = {theme::Gap, 0}});
    // The range is not set here: VolumeButtonScript::Awake gives it whole numbers and the maximum.
    auto& slider = track.Add<Slider>(Slider::Parts{.handle = RectOf(Area(track, "Handle", {.size = {0, Fill}}))});
    std::vector<Ref<SpriteButton>> bars;
    for (int number = 1; number <= BarCount; ++number) bars.emplace_back(AddBar(slider, number));

    IconButton(volume, "Mute", "volume_up"_icon, {.anchor = Anchor::Left}, {.selection = Selection::Keeps})
        .Object()
        .Add<VolumeButtonScript>(slider, std::move(bars));
}

}  // namespace RidizuZO
