#pragma once

#include <cstdint>
#include <functional>

#include "platform/native/image/RgbImage.h"

/// Cropping, scaling and turning of pixels in memory. Any thread may call.
namespace platform {

/// The region must lie inside the image.
RgbImage Crop(const RgbImage& image, ImageRegion region);

/// Averages by area when shrinking and interpolates when enlarging. Neither size may be empty.
RgbImage Resize(const RgbImage& image, ImageSize size);
RgbImage Resize(const RgbImage& image, ImageRegion region, ImageSize size);

/// Gives the next row of an image, from the top. A row must stay readable until the next but one is asked for.
using RowSource = std::function<const std::uint8_t*()>;

/// Resize, for an image that is never in memory as a whole.
RgbImage ResizeRows(const RowSource& nextRow, ImageSize from, ImageSize to);

/// Reverses the order of the rows: textures have their bottom row first.
void FlipRows(RgbImage& image);

/// Exchanges left and right.
void Mirror(RgbImage& image);

/// Turns clockwise; a negative count turns the other way.
RgbImage Turn(RgbImage image, int quarterTurns);

/// Joins two images of one size.
RgbImage SideBySide(const RgbImage& left, const RgbImage& right);
RgbImage Stacked(RgbImage top, const RgbImage& bottom);

/// Which part of a frame one eye sees.
enum class CutType {
    LR,      ///< The left half.
    TB,      ///< The top half.
    EAC3D,   ///< The left half, turned back upright: a stereo cubemap holds each eye on its side.
    NORMAL,  ///< All of it.
};

/// That part of the frame, at the given size.
RgbImage CutAndScale(const RgbImage& frame, CutType cut, ImageSize size);

}  // namespace platform
