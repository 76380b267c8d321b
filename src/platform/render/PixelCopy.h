#pragma once

#include "platform/render/Texture.h"

/// Copies of stored values, without a shader and without decoding sRGB: the cheapest way to move a picture.
namespace platform {

/// Stretches one texture over another.
void CopyPixels(const Texture& from, const Texture& to);

/// Fills a window of this size with as much of a texture's middle as fits its shape.
void CopyPixelsToWindow(const Texture& from, Vector2Int windowSize);

}  // namespace platform
