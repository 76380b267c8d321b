#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Maths.h"
#include "platform/ui/text/TextFormat.h"

namespace platform {

struct CharacterStyle {
    float size = 0;
    FontWeight weight = FontWeight::Regular;
    std::optional<Color> color;  ///< Absent: the text's own.

    bool operator==(const CharacterStyle&) const = default;
};

struct StyledCharacter {
    char32_t value = 0;
    int offset = 0;  ///< In the source, in bytes.
    int length = 0;
    CharacterStyle style;
};

/// Decodes a text. Where the format asks for markup, tags style what they enclose; anything that is not a well-formed
/// tag stays as text.
std::vector<StyledCharacter> ReadCharacters(std::string_view text, const TextFormat& format);

}  // namespace platform
