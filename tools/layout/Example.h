#pragma once

#include "View.h"
#include "platform/native/image/layout/Layout.h"

namespace training {

/// A frame at the size of a thumbnail, and the truth about it.
struct Example {
    platform::Layout layout;
    RgbImage frame;
};

/// Layouts and shapes come about as often as they do among people's files, with the rare ones made less rare.
Example AnyExample(const Scenes& scenes, Dice& dice);

/// The same picture from another camera or encoder: darker, paler, noisier, softer, or with a logo.
RgbImage Degraded(RgbImage frame, Dice& dice);

}  // namespace training
