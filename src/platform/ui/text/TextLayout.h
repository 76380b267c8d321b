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

    enum class Side { None, Left, Right };
    struct Hit {
        int character = -1;
        Side side = Side::None;  ///< Which half of the character the point is over.
    };
    /// The character under a point, on the line nearest to it: the first or last of that line beside it, and
    /// nothing for an empty text.
    Hit CharacterAt(Vector2 point) const;

    /// The first and last character of each word, a run of letters, digits and marks, in reading order.
    std::vector<std::pair<int, int>> Words() const;
};

/// Either side of the box may be infinite; the text is then not aligned along it.
TextLayout LayOutText(const ShapedText& text, const TextFormat& format, Vector2 box);

}  // namespace platform
