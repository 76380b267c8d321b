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

/// The app's mark in a pool of light. `point` is in pixels from the centre.
Color Shade(Vector2 point) {
    constexpr float DiscRadius = 96;
    constexpr float GlowRadius = 420;
    constexpr float TriangleInradius = 25;
    const auto coverage = [](float distanceOutside) { return Clamp01(0.5f - distanceOutside); };

    const float radius = glm::length(point);
    const float triangle = std::max(-point.x, 0.5f * point.x + 0.866f * std::abs(point.y)) - TriangleInradius;
    const Color ground = Lerp(theme::Sunken, theme::AccentDark, std::exp(-radius * radius / (GlowRadius * GlowRadius)));
    return Lerp(Lerp(ground, theme::Accent, coverage(radius - DiscRadius)), theme::IconColor, coverage(triangle));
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
    if (files::IsFile(DefaultPicturePath())) return;
    const auto png = EncodePng(Draw());
    files::Replace(DefaultPicturePath(), std::string(png.begin(), png.end()));
    LogHelper::ErrorNote("DownLoad default Picture success：{}", DefaultPicturePath().string());
} catch (const std::filesystem::filesystem_error& error) {
    LogHelper::Error("DownLoad default Picture failed：{}", error.what());
}

}  // namespace RidizuZO
