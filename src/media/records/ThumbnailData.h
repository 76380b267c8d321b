#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Prelude.h"

namespace RidizuZO {

/// A thumbnail or cover as the library stores it.
struct ThumbnailData {
    std::string Url;
    std::vector<uint8_t> Bytes;
    ThumbnailType Type = ThumbnailType::RGB;
};

}  // namespace RidizuZO
