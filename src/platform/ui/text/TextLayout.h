#pragma once

#include <optional>
#include <vector>

#include "platform/core/Maths.h"
#include "platform/ui/text/FontFace.h"
#include "platform/ui/text/TextFormat.h"

namespace platform {

struct ShapedText;

/// A text set in a box. Places are in canvas units from the box's top left corner, y up (so they are negative in y).
struct TextLayout {
    struct Glyph {
        GlyphId id;
        Vector2 pen;
        float size;
        std::optional<Color> color;
    };

    struct Character {
        char32_t value;
        int offset;  ///< In the source, in bytes.
        int length;
        int line;
        float left;
        float right;
    };

    struct Line {
        int firstCharacter;
        int characterCount;  ///< With the spaces and the line feed that end it.
        float top;
        float baseline;
        float bottom;
    };

    std::vector<Glyph> glyphs;
    std::vector<Character> characters;  ///< In reading order, without markup and without what was cut off.
    std::vector<Line> lines;            ///< Never empty.
    Vector2 size;
    float scale = 1;  ///< Below 1 when the text was shrunk to fit.
    bool isCut = false;

    /// The place between two characters that is nearest to a point, from 0 to the number of characters.
    int CaretAt(Vector2 point) const;
};

/// Either side of the box may be infinite; the text is then not aligned along it.
TextLayout LayOutText(const ShapedText& text, const TextFormat& format, Vector2 box);

}  // namespace platform
