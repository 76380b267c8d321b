#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/Prelude.h"
#include "platform/ui/graphics/Sprite.h"

/// Between bytes, picture files and textures. Rows of pixels run from the bottom. Main thread only.
namespace RidizuZO::HelperScript {

/// A thumbnail from its red, green and blue bytes. Throws std::invalid_argument when they are too few.
std::shared_ptr<Texture> RGBByteToTexture(std::span<const std::uint8_t> bytes);

/// Red, green, blue and alpha.
std::vector<std::uint8_t> TextureToRGBByte(const std::shared_ptr<Texture>& texture);

/// Null when the bytes are no picture.
std::shared_ptr<Texture> Bytes2Texture2D(std::span<const std::uint8_t> encoded);

/// A thumbnail of one eye's part of a frame: of the stored size for type 0, else of a grid tile's.
std::shared_ptr<Texture> ChangeTextureByType(const std::shared_ptr<Texture>& frame, int type, int layoutClass);

/// Absent, and logged, when the file is missing or no picture.
std::optional<Sprite> GetSpriteFromImageFile(const std::string& path);

/// Writes a PNG file. Throws when it cannot.
void SaveAvatarImage(const std::shared_ptr<Texture>& texture, const std::string& folder, const std::string& name);

}  // namespace RidizuZO::HelperScript
