/*
 * Builds the start-up logo as a column of mark, name and progress bar, and hands the bar to a
 * component that the start-up steps advance share by share.
 */
#include "shell/startup/LogoImage.h"

#include "shell/theme/Builders.h"

namespace RidizuZO {

LogoImage::LogoImage(Image& bar) : _bar(bar) {}

void LogoImage::Advance(float share) {
    // The sum is kept unclamped and may pass 1, since the last step adds a whole 1; the clamp
    // applies to the drawn amount.
    _progress += share;
    TweenFillAmount(*_bar, Clamp01(_progress), 0.2f);
}

void BuildLogoImage(SceneObject& logo) {
    constexpr float MarkSize = 160;
    Locate(logo, {.size = {400, Fit}, .offset = {0, -theme::CanvasHeight * theme::UnitsPerMetre}});
    AsColumn(logo, {.gap = theme::PanelPadding, .align = Anchor::Top});

    auto& mark = Box(logo, "Mark", {.size = {MarkSize, MarkSize}}, {.color = theme::Accent, .radius = MarkSize / 4});
    Icon(mark, "Play", "play_arrow"_icon, {.size = {MarkSize * 0.75f}});
    Label(logo, "Name", "Z O R V I X", {}, {.style = theme::Display, .align = TextAlign::Center});

    Image& bar = ProgressBar(logo, "LoadingBar");
    bar.SetFillAmount(0);
    logo.Add<LogoImage>(bar);
}

}  // namespace RidizuZO
