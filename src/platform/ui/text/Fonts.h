#pragma once

#include <optional>
#include <string_view>

#include "platform/ui/text/FontFace.h"
#include "platform/ui/text/FontWeight.h"

/// The installed fonts, found through fontconfig and opened on first use. Main thread.
namespace platform::fonts {

/// The face that draws a character: Inter, then Noto Sans CJK, then any font that has it. Null when none has.
const FontFace* FaceFor(char32_t character, FontWeight weight);

/// Chooses the regional forms of Chinese characters by a language tag such as "ja" or "zh-Hant".
void SetLanguage(std::string_view tag);

/// The glyph of the Material icon font that is called `name`, such as "play_arrow".
std::optional<GlyphId> FindIcon(std::string_view name);

}  // namespace platform::fonts
