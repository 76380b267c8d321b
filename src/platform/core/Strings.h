#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What std::string lacks. Everything here works on bytes and ignores the locale; see Utf8.h for characters.
namespace platform::strings {

bool Contains(std::string_view text, std::string_view part);

/// Without ASCII white space at either end.
std::string_view Trim(std::string_view text);

/// Keeps empty pieces, so there is always one more piece than there are separators.
std::vector<std::string> Split(std::string_view text, std::string_view separator);

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// These three know ASCII letters only.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

/// Escapes every byte except ASCII letters, digits, "-._~" and those in `keep`.
std::string PercentEncode(std::string_view text, std::string_view keep = {});

/// A '%' without two hexadecimal digits after it stays, and so does '+'.
std::string PercentDecode(std::string_view text);

/// The same for a form-encoded text, where a '+' is a space.
std::string FormDecode(std::string_view text);

/// The decimal number that the whole text is, give or take white space and a leading '+'; absent if it does not fit.
template <class Number>
std::optional<Number> Parse(std::string_view text) {
    text = Trim(text);
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    Number value{};
    const char* const end = text.data() + text.size();
    // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): the end is given too.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace platform::strings
