#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ui/text/FontFace.h"
#include "platform/ui/text/Markup.h"

namespace platform {

/// A text turned into glyphs but not yet into lines: all that does not depend on its box. Main thread.
struct ShapedText {
    struct Glyph {
        GlyphId id;
        Vector2 offset;  ///< From the left end of its character's baseline, in canvas units.
    };

    struct Character : StyledCharacter {
        float advance = 0;
        int firstGlyph = 0;
        int glyphCount = 0;
        std::uint8_t level = 0;     ///< Odd in right-to-left writing.
        bool startsCluster = true;  ///< False for a mark or the rest of a ligature, which stays with what precedes it.
        bool startsWord = false;    ///< A line may break before it.
    };

    std::vector<Character> characters;
    std::vector<Glyph> glyphs;
};

/// A character that no installed font has is drawn as U+FFFD, and a control character as nothing.
ShapedText ShapeText(std::string_view text, const TextFormat& format);

}  // namespace platform
