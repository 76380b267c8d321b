#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/native/image/RgbImage.h"

/// Reads JPEG (and so JPS), MPO, PNG, WebP, BMP and GIF, and writes PNG. The format is told from the bytes, never
/// from a name. Any thread may call. The bytes may be hostile: a bad picture gives no result, and the only exception
/// is std::bad_alloc, for a picture within the limit.
namespace platform {

using EncodedPicture = std::span<const std::uint8_t>;

/// For bytes that were read or downloaded into a string.
inline EncodedPicture AsEncodedPicture(std::string_view bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

struct DecodeOptions {
    /// A picture with more pixels is refused before any room is made for them.
    std::int64_t maxPixels = 100'000'000;
    /// The size to deliver; empty for the picture's own. A JPEG or WebP is then never held at its full size.
    ImageSize scaleTo;
};

/// The size that decoding would give, read from the header alone. Empty when this is no picture.
ImageSize ReadPictureSize(EncodedPicture bytes);

/// A JPEG is turned upright as its camera noted. What is transparent becomes black.
std::optional<RgbImage> DecodePicture(EncodedPicture bytes, const DecodeOptions& options = {});

/// The two views of a stereo MPO file: each runs from the start of a JPEG to the end of the file.
struct MpoFrames {
    EncodedPicture left;
    EncodedPicture right;
};

/// Finds the first two JPEGs of the given size, passing over previews. Nothing unless there are two.
std::optional<MpoFrames> SplitMpo(EncodedPicture bytes, ImageSize frameSize);

/// Favours speed over size. No bytes for an empty image.
std::vector<std::uint8_t> EncodePng(const RgbImage& image);

}  // namespace platform
