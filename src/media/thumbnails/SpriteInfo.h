#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Prelude.h"

namespace RidizuZO {

/// The image of one tile: a thumbnail cut to what one eye sees, or a whole cover.
struct SpriteInfo {
    std::string Url;                          ///< The record's `PathOrUrl`.
    std::vector<std::uint8_t> spriteData;     ///< A PNG. Empty when the stored thumbnail cannot be decoded.
    ThumbnailType Type = ThumbnailType::PNG;  ///< Of what it was made from.
    int RcgResult = 0;                        ///< The layout class that it was cut for.
    bool IsCustom = false;                    ///< Made from a cover.
    int width = 0;
    int height = 0;
};

/// A sprite never changes, so every thread may share it, and the same pointer means the same image.
using SpriteInfoPtr = std::shared_ptr<const SpriteInfo>;

}  // namespace RidizuZO
