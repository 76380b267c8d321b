#pragma once

#include <vector>

#include "platform/native/image/RgbImage.h"
#include "platform/native/image/layout/Layout.h"

/// The measurements from which a layout is told. Each is a share, a correlation or the logarithm of a ratio, so that
/// little depends on what the scene shows or how bright it is. Whoever changes one must train the model again.
namespace platform::layout {

using Features = std::vector<float>;

/// No side of a frame that is measured may be shorter.
inline constexpr int MinFrameSide = 48;

/// Whether one half of the frame repeats the other.
Features PackingFeatures(const RgbImage& frame);

/// What the first eye's part of the frame shows of poles, seams and a disc.
Features ProjectionFeatures(const RgbImage& frame, Packing packing);

}  // namespace platform::layout
