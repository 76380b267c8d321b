#pragma once

#include "platform/render/Texture.h"

/// Copies of stored values, without a shader and without decoding sRGB: the cheapest way to move a picture.
namespace platform {

/// Copies the memory of one texture into another that the driver holds at the same size and in the same format, which
/// costs software OpenGL a small part of a blit. False, and nothing copied, where they differ.
bool CopyStoredPixels(const Texture& from, const Texture& to);

/// Stretches one texture over another.
void CopyPixels(const Texture& from, const Texture& to);

/// Fills a window of this size with as much of a texture's middle as fits its shape.
void CopyPixelsToWindow(const Texture& from, Vector2Int windowSize);

}  // namespace platform
