#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Maths.h"

namespace platform {

/// A glyph as shaping placed it. Lengths are in ems.
struct ShapedGlyph {
    std::uint32_t index;
    int character;  ///< The first of the characters that it stands for.
    float advance;
    Vector2 offset;
};

struct ShapingOptions {
    bool rightToLeft = false;
    bool tabularFigures = false;
    bool ligatures = false;  ///< The optional ones. Those that a script requires are always formed.
};

/// A closed polygon of a glyph, in ems from the pen position, y up.
using Contour = std::vector<Vector2>;

/// One face of a font file, with FreeType for its outlines and HarfBuzz for its shaping. Main thread.
class FontFace {
    struct Handles;

public:
    /// Null when the file cannot be read or holds no outlines.
    static std::unique_ptr<FontFace> Open(const std::string& file, int index);
    explicit FontFace(std::unique_ptr<Handles> handles);
    ~FontFace();

    bool Has(char32_t character) const;

    /// Shapes `count` characters from `first` on, with the rest of `text` as context. The glyphs run left to right.
    std::vector<ShapedGlyph> Shape(std::span<const char32_t> text, int first, int count, ShapingOptions options) const;

    std::vector<Contour> Outline(std::uint32_t glyph) const;

private:
    std::unique_ptr<Handles> _handles;
};

/// A glyph of a face. Faces stay open for the whole run.
struct GlyphId {
    const FontFace* face = nullptr;
    std::uint32_t index = 0;

    auto operator<=>(const GlyphId&) const = default;
};

}  // namespace platform
