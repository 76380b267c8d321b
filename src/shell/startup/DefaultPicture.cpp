#include "shell/startup/DefaultPicture.h"

#include <cmath>

#include "foundation/LogHelper.h"
#include "platform/core/FileIo.h"
#include "platform/native/image/PictureCodec.h"
#include "platform/system/Folders.h"
#include "shell/theme/Theme.h"

namespace RidizuZO {
namespace {

constexpr ImageSize PictureSize{1280, 720};
/// Changes with the drawing.
constexpr std::string_view PictureVersion = "a hall waiting for its film";

float RoundedBox(Vector2 point, Vector2 half, float radius) {
    const Vector2 q = glm::abs(point) - half + Vector2(radius);
    return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

/// A hall that waits for its film, in a pool of light: a blank screen with the three dots of a wait on it, and below
/// it a row of seats, the middle one, the owner's, lit. It says the same in every language. `point` is in pixels
/// from the centre.
Color Shade(Vector2 point) {
    constexpr float GlowRadius = 520;
    constexpr Vector2 ScreenCentre{0, -70}, ScreenHalf{330, 170};
    constexpr float DotRadius = 17, DotSpacing = 74;
    constexpr float SeatY = 225, SeatSpacing = 150;
    constexpr Vector2 SeatHalf{48, 40};
    const auto coverage = [](float distanceOutside) { return Clamp01(0.5f - distanceOutside); };

    const float radius = glm::length(point - ScreenCentre);
    Color color = Lerp(theme::Sunken, theme::AccentDark, 0.8f * std::exp(-radius * radius / (GlowRadius * GlowRadius)));
    // The screen: a pale frame round a dim, empty picture.
    const float screen = RoundedBox(point - ScreenCentre, ScreenHalf, 18);
    color = Lerp(color, theme::Track, coverage(screen));
    color = Lerp(color, theme::Surface, coverage(screen + 7));
    for (int dot = -1; dot <= 1; ++dot) {
        const float distance = glm::length(point - ScreenCentre - Vector2(dot * DotSpacing, 0)) - DotRadius;
        color = Lerp(color, dot == 1 ? theme::AccentLight : theme::TextMuted, coverage(distance));
    }
    // The seats: backs with a rounded top, each on its own small shadow.
    for (int seat = -2; seat <= 2; ++seat) {
        const Vector2 at = point - Vector2(seat * SeatSpacing, SeatY);
        const float back = RoundedBox(at, SeatHalf, 22);
        const float shadow = RoundedBox(at - Vector2(0, 10), SeatHalf + Vector2(6, 2), 26);
        color = Lerp(color, theme::Sunken, 0.7f * coverage(shadow / 4));
        color = Lerp(color, seat == 0 ? theme::Accent : theme::Control, coverage(back));
        color = Lerp(color, seat == 0 ? theme::AccentHover : theme::Hover,
                     coverage(RoundedBox(at + Vector2(0, 26), {38, 6}, 6)));
    }
    return color;
}

RgbImage Draw() {
    RgbImage picture = RgbImage::OfSize(PictureSize);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Color color = Shade({x - picture.width / 2, y - picture.height / 2});
            std::uint8_t* channel = picture.At(x, y);
            for (const float value : {color.r, color.g, color.b})
                *channel++ = static_cast<std::uint8_t>(std::lround(value * 255));
        }
    }
    return picture;
}

}  // namespace

std::filesystem::path DefaultPicturePath() {
    return folders::Data() / "default_image.png";
}

void WriteDefaultPicture() try {
    // A picture that an older version drew gives way to this one; drawing it takes a moment, so it is done once.
    const std::filesystem::path drawn = folders::Data() / "default_image.drawn";
    if (files::IsFile(DefaultPicturePath()) && files::FirstLine(drawn) == PictureVersion) return;
    const auto png = EncodePng(Draw());
    files::Replace(DefaultPicturePath(), std::string(png.begin(), png.end()));
    files::Write(drawn, PictureVersion);
    LogHelper::ErrorNote("DownLoad default Picture success：{}", DefaultPicturePath().string());
} catch (const std::filesystem::filesystem_error& error) {
    LogHelper::Error("DownLoad default Picture failed：{}", error.what());
}

}  // namespace RidizuZO
