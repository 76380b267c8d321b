/*
 * Works out how large the flat screen is from the frame's shape, its packing, a forced ratio and
 * the largest size allowed.
 */
#include "playback/screen/PlaneAspect.h"

namespace RidizuZO {
namespace {

/// None for `Default`, and for a stored number that is no ratio.
std::optional<float> ForcedRatio(VideoRatio ratio) {
    switch (ratio) {
        case VideoRatio::TYPE_4_3: return 4.0f / 3;
        case VideoRatio::TYPE_3_2: return 1.5f;
        case VideoRatio::TYPE_16_9: return 16.0f / 9;
        case VideoRatio::TYPE_2_1: return 2.0f;
        case VideoRatio::TYPE_2dot35_1: return 2.35f;
        default: return std::nullopt;
    }
}

}  // namespace

Vector2 PlaneAspect::Fit() const {
    Vector2Int picture = frameSize;
    if (fullSizePacking != TextureDirection::Same) {
        // A quarter turn swaps the axis to halve: 3840x1080 side by side becomes 1920x1080, but
        // turned it stands as 1080x3840 and loses half its height.
        const bool halvesWidth = (fullSizePacking == TextureDirection::SideBySide) != isQuarterTurned;
        (halvesWidth ? picture.x : picture.y) /= 2;
    }
    const float own = picture.x > 0 && picture.y > 0 ? float(picture.x) / float(picture.y) : OrdinaryMaxSize.x;
    const Vector2 tallest = Vector2(ForcedRatio(ratio).value_or(own), 1) * std::max(maxSize.y, 1.0f);
    // With 2.35 in a maximum of 1.7778 by 1, (2.35, 1) is divided by 1.322 and gives (1.7778,
    // 0.757).
    return tallest / std::max(tallest.x / maxSize.x, 1.0f);
}

bool IsQuarterTurn(float degrees) {
    // Odd multiples of 90 pass, negative ones too. The comparison is exact, so 89.9 does not.
    return std::fmod(std::abs(degrees / 90), 2.0f) == 1;
}

}  // namespace RidizuZO
