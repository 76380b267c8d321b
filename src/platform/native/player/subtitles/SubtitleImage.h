#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/native/image/RgbImage.h"
#include "platform/native/player/PlayerTypes.h"

namespace platform {

/// One drawn subtitle: the band of its frame that has anything in it.
class SubtitleImage {
public:
    using Pixel = std::array<std::uint8_t, 4>;  ///< Red, green, blue and alpha.

    /// A clear band that holds the frame's rows from `top` up to `bottom`, and a margin that keeps filtering clean.
    SubtitleImage(SubtitleKind kind, ImageSize frame, int top, int bottom)
        : _kind(kind),
          _layout{frame.width, frame.height, bottom - top + 2 * Margin, top - Margin},
          _pixels(static_cast<std::size_t>(frame.width) * _layout.originSubH) {}

    /// By its place in the frame.
    Pixel& At(int x, int y) { return _pixels[static_cast<std::size_t>(y - _layout.posY) * _layout.videoW + x]; }

    SubtitleKind Kind() const { return _kind; }
    const SubtitleLayout& Layout() const { return _layout; }
    const std::vector<Pixel>& Pixels() const { return _pixels; }

private:
    static constexpr int Margin = 6;

    SubtitleKind _kind;
    SubtitleLayout _layout;
    std::vector<Pixel> _pixels;
};

}  // namespace platform
