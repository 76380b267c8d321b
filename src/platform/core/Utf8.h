#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// Texts are UTF-8, and their lengths and positions count characters. A file name need not be valid UTF-8, so nothing
/// here fails on bad input: a stray byte counts as one character and reads as `Replacement`.
namespace platform::utf8 {

inline constexpr char32_t Replacement = 0xFFFD;

/// Reads the character at `offset`, which must be inside the text, and moves `offset` past it.
char32_t Next(std::string_view text, std::size_t& offset);

void Append(std::string& text, char32_t character);

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view characters);
std::string Encode(char32_t character);

std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view units);

bool IsValid(std::string_view text);

/// The text with `Replacement` for each stray byte, for consumers that insist on valid input.
std::string Repair(std::string_view text);

std::size_t Length(std::string_view text);

/// At most `count` characters from the character `first` on; empty when that is past the end.
std::string_view Substring(std::string_view text, std::size_t first, std::size_t count = std::string_view::npos);

/// Unicode case mapping, the same in every locale.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

/// In any script.
bool IsLetterOrDigit(char32_t character);

/// Dictionary order, the same in every locale: negative, zero or positive.
int Collate(std::string_view a, std::string_view b);

}  // namespace platform::utf8
