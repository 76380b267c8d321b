#pragma once

#include <memory>
#include <string>

#include "platform/native/image/RgbImage.h"

namespace RidizuZO {

/// A picture that has been fetched and decoded for the screen.
struct LoadPictureInfo {
    std::string Url;                                   ///< The record's address.
    std::shared_ptr<const platform::RgbImage> buffer;  ///< Smaller than `fileSize` when a side of that is too long.
    platform::ImageSize fileSize;
    int predictedType = -1;  ///< The classifier's layout class, for a record that had not been recognised before.
};

}  // namespace RidizuZO
