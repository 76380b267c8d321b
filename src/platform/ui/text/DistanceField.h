#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/ui/text/FontFace.h"

namespace platform {

/// The signed distances to an outline, sampled on a grid with its bottom row first.
struct DistanceField {
    /// How many texels the field reaches to either side of the outline. 0 is that far outside and 255 that far inside.
    static constexpr int Reach = 6;

    int width = 0;
    int height = 0;
    Vector2 origin;  ///< The bottom left corner of the grid, in ems.
    std::vector<std::uint8_t> texels;
};

/// Measures straight to the outline's edges, and only near each edge, which is exact and takes well under a
/// millisecond for a glyph. An empty outline gives an empty field.
DistanceField MakeDistanceField(std::span<const Contour> outline, float texelsPerEm);

}  // namespace platform
