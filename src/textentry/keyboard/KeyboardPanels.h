#pragma once

#include <array>
#include <span>
#include <string_view>

#include "foundation/Prelude.h"

namespace RidizuZO::KeyboardPanels {

/// The labels of the text keyboard's 42 keys, in the order of its layout: a first row of 12 and Back, a second of 11
/// and Return, a Cap key, a third row of 11 and a Cap key, then the symbols key, the space bar, the language key and
/// the hide key (whose label is empty).
using Panel = std::array<std::string_view, 42>;

inline constexpr int KeyCount = 42;

/// The two symbol pages.
extern const Panel SymbolsOne;
extern const Panel SymbolsTwo;

/// The letters of a language, in lower or upper case. English, Chinese and Japanese share one layout of letters.
const Panel& Letters(Language language, bool upperCase);

/// The keys that an accent pop-up offers for a letter, the letter itself first; empty for a letter without any.
std::span<const std::string_view> Accents(std::string_view letter);

bool IsBasicLetter(std::string_view text);
bool IsRussianLetter(std::string_view text);
bool IsAccentedLetter(std::string_view text);
/// The seven jamo that the upper-case Korean panel adds, each typed as its plain key twice.
bool IsShiftedJamo(std::string_view text);
/// Where a jamo stands on the Korean panels, or -1.
int JamoPosition(std::string_view text);

}  // namespace RidizuZO::KeyboardPanels
