/*
 * Reads and decodes a picture file in one call. A failed read goes on to the decoder as empty
 * input, and a failed decode throws with the file's path.
 */
#pragma once

#include <filesystem>
#include <stdexcept>

#include "platform/core/FileIo.h"
#include "platform/native/image/PictureCodec.h"

namespace training {

/// Throws when the file is no picture.
inline platform::RgbImage LoadPicture(const std::filesystem::path& file) {
    using namespace platform;
    std::optional<RgbImage> image = DecodePicture(AsEncodedPicture(files::Read(file).value_or("")));
    if (!image) throw std::runtime_error("not a picture: " + file.string());
    return std::move(*image);
}

}  // namespace training
