#pragma once

#include <cstdint>

namespace platform::tarnwire {

/// Puts an RGBA picture, top row first, into `texture` on the calling thread's GL context: in place when its size is
/// the texture's, else into a new texture of the picture's size, which `texture`, `width` and `height` then name.
/// Returns whether the texture is a new one, which its user must be told of.
bool UploadPicture(unsigned& texture, int& width, int& height, int pictureWidth, int pictureHeight,
                   const std::uint8_t* rgba);

}  // namespace platform::tarnwire
