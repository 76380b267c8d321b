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
constexpr std::string_view PictureVersion = "a hall whose owner picks its film";

float RoundedBox(Vector2 point, Vector2 half, float radius) {
    const Vector2 q = glm::abs(point) - half + Vector2(radius);
    return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(Vector2 point, Vector2 from, Vector2 to) {
    const Vector2 along = to - from;
    const float share = Clamp01(glm::dot(point - from, along) / glm::dot(along, along));
    return glm::length(point - from - along * share);
}

/// A play sign, its width `size`, pointing right from its centre: how far the point lies outside it.
float PlaySign(Vector2 point, float size) {
    const Vector2 corners[] = {{-0.45f * size, -0.55f * size}, {0.55f * size, 0}, {-0.45f * size, 0.55f * size}};
    const Vector2 centre = (corners[0] + corners[1] + corners[2]) / 3.0f;
    float outside = -1e9f;
    for (int edge = 0; edge < 3; ++edge) {
        const Vector2 a = corners[edge], along = glm::normalize(corners[(edge + 1) % 3] - a);
        const auto side = [&](Vector2 at) { return along.x * (at.y - a.y) - along.y * (at.x - a.x); };
        outside = std::max(outside, side(centre) < 0 ? side(point) : -side(point));
    }
    return outside;
}

/// A hall whose owner is picking its film, in a pool of light: on the blank screen a row of films to choose from, and
/// below it a row of seats whose middle one, the owner's, is lit and points at a film, none chosen yet. It says the
/// same in every language. `point` is in pixels from the centre.
Color Shade(Vector2 point) {
    constexpr float GlowRadius = 520;
    constexpr Vector2 ScreenCentre{0, -70}, ScreenHalf{330, 170};
    constexpr Vector2 FilmHalf{82, 56};
    constexpr float FilmSpacing = 206;
    constexpr int PointedFilm = 1;
    constexpr float SeatY = 225, SeatSpacing = 150;
    constexpr Vector2 SeatHalf{48, 40};
    const auto coverage = [](float distanceOutside) { return Clamp01(0.5f - distanceOutside); };

    const float radius = glm::length(point - ScreenCentre);
    Color color = Lerp(theme::Sunken, theme::AccentDark, 0.8f * std::exp(-radius * radius / (GlowRadius * GlowRadius)));
    // The screen: a pale frame round a dim, empty picture.
    const float screen = RoundedBox(point - ScreenCentre, ScreenHalf, 18);
    color = Lerp(color, theme::Track, coverage(screen));
    color = Lerp(color, theme::Surface, coverage(screen + 7));
    // The films to choose from; the one pointed at is lit as a tile is under the pointer, without being chosen.
    for (int film = -1; film <= 1; ++film) {
        const Vector2 at = point - ScreenCentre - Vector2(film * FilmSpacing, 0);
        const bool pointed = film == PointedFilm;
        const float card = RoundedBox(at, FilmHalf, 12);
        if (pointed) color = Lerp(color, theme::AccentLight, coverage(card - 4));
        color = Lerp(color, pointed ? theme::Hover : theme::Control, coverage(card));
        color = Lerp(color, pointed ? theme::TextBright : theme::TextMuted, coverage(PlaySign(at, 38)));
    }
    // The owner's pointer, from the lit seat to the film, ending in its dot.
    const Vector2 from{0, SeatY - SeatHalf.y - 6};
    const Vector2 to = ScreenCentre + Vector2(PointedFilm * FilmSpacing - 20, FilmHalf.y - 18);
    const float share = Clamp01(glm::dot(point - from, to - from) / glm::dot(to - from, to - from));
    color = Lerp(color, theme::AccentLight, (0.45f + 0.5f * share) * coverage(Segment(point, from, to) - 2.5f));
    color = Lerp(color, theme::TextBright, coverage(glm::length(point - to) - 9));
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
