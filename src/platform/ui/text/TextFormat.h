#pragma once

#include <cstdint>

#include "platform/ui/text/FontWeight.h"

namespace platform {

enum class TextAlign : std::uint8_t { Left, Center, Right };
enum class VerticalAlign : std::uint8_t { Top, Middle, Bottom };

/// How a text is set in its box.
struct TextFormat {
    float size = 24;  ///< The em, in canvas units.
    FontWeight weight = FontWeight::Regular;
    TextAlign align = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    float lineHeight = 1.25f;  ///< In ems. Capitals sit in the middle of their line.

    bool wraps = true;      ///< Breaks lines between words, and inside a word that is wider than the box.
    int maxLines = 0;       ///< 0: any number. The height of the box never cuts a text.
    bool ellipsis = false;  ///< Ends a line that is too wide, or the last of `maxLines`, with "…".
    float minSize = 0;      ///< Above 0: a text that does not fit first shrinks, as far as this.

    bool markup = false;          ///< Reads `<b>`, `<size=22>` and `<color=#RRGGBB>`. Never for names from outside.
    bool tabularFigures = false;  ///< Digits of one width, so that a running number does not jitter.

    bool operator==(const TextFormat&) const = default;
};

}  // namespace platform
