#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <variant>

#include "platform/core/Maths.h"

namespace platform {

class Texture;

/// A rounded box, computed for each pixel and so sharp at any size and angle. It fills the image's rectangle.
struct BoxShape {
    float radius = 0;  ///< At most half the shorter side is used, so a large one gives a pill or a disc.
    float border = 0;  ///< The width of a line along the inside of the edge.
    Color borderColor = Color::Clear();  ///< Not tinted by the image's colour.
    bool isHollow = false;               ///< Draws only the border, and that in the image's colour.
    float blur = 0;                      ///< Fades the edge out over this far to either side, as for a glow.
    Color bottomTint = Color::White();   ///< The colour is multiplied by this towards the bottom: a gradient.
    float shadow = 0;                    ///< How far a soft shadow reaches around it.

    bool operator==(const BoxShape&) const = default;
};

/// A glyph of the Material icon font, as large as fits the image's rectangle. Write one as `"play_arrow"_icon`, and a
/// test will check that the font has it.
struct IconName {
    std::string_view name;

    bool operator==(const IconName&) const = default;
};

constexpr IconName operator""_icon(const char* name, std::size_t length) {
    return {{name, length}};
}

/// A texture, or a part of one.
struct TextureRegion {
    std::shared_ptr<Texture> texture;
    Rect uv{0, 0, 1, 1};  ///< A negative width or height flips it.

    bool operator==(const TextureRegion&) const = default;
};

/// What an image shows. `Sprite{}` is nothing.
using Sprite = std::variant<std::monostate, BoxShape, IconName, TextureRegion>;

}  // namespace platform
