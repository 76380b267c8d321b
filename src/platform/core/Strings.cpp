/*
 * Searches, splits, folds case and percent-codes text byte by byte. Split and ReplaceAll work
 * alike: they find the next occurrence, copy what precedes it, then cut both off the front of the
 * view. Folding touches only A to Z and a to z, so the bytes of UTF-8 characters beyond ASCII pass
 * unchanged.
 */
#include "platform/core/Strings.h"

#include <algorithm>

#include <fmt/format.h>

namespace platform::strings {
namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsUnreserved(char c) {
    // Only a letter differs between its two cases.
    return Lower(c) != Upper(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
}

std::optional<char> ParseHexByte(std::string_view digits) {
    unsigned char byte = 0;
    const char* const stop = std::from_chars(digits.data(), digits.data() + digits.size(), byte, 16).ptr;
    // Parsing stops at the first character that is no hexadecimal digit, so "4" and "4g" both fall
    // short of 2.
    if (stop - digits.data() != 2) return std::nullopt;
    return static_cast<char>(byte);
}

}  // namespace

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view Space = " \t\r\n\v\f";
    text.remove_prefix(std::min(text.find_first_not_of(Space), text.size()));
    // If there was nothing but white space, npos + 1 wraps to 0 and the result is empty.
    return text.substr(0, text.find_last_not_of(Space) + 1);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator would be found at 0 for ever, so the whole text becomes one piece.
    for (std::size_t at; !separator.empty() && (at = text.find(separator)) != std::string_view::npos;) {
        pieces.emplace_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
    pieces.emplace_back(text);
    return pieces;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string replaced;
    for (std::size_t at; !from.empty() && (at = text.find(from)) != std::string_view::npos;) {
        replaced.append(text.substr(0, at)).append(to);
        // What was put in is not searched again, so replacing "a" by "aa" comes to an end.
        text.remove_prefix(at + from.size());
    }
    replaced.append(text);
    return replaced;
}

std::string ToLower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), Lower);
    return lower;
}

std::string ToUpper(std::string_view text) {
    std::string upper(text);
    std::ranges::transform(upper, upper.begin(), Upper);
    return upper;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, Lower, Lower);
}

std::string PercentEncode(std::string_view text, std::string_view keep) {
    std::string encoded;
    for (const char c : text) {
        if (IsUnreserved(c) || keep.find(c) != std::string_view::npos) {
            encoded += c;
        } else {
            // Where char is signed, the byte 0xC3 would print as a negative number without the
            // cast.
            encoded += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        }
    }
    return encoded;
}

std::string PercentDecode(std::string_view text) {
    std::string decoded;
    while (!text.empty()) {
        const auto escaped = text.front() == '%' ? ParseHexByte(text.substr(1, 2)) : std::nullopt;
        // Decoded bytes are not decoded again: "%2541" gives "%41".
        decoded += escaped.value_or(text.front());
        text.remove_prefix(escaped ? 3 : 1);
    }
    return decoded;
}

std::string FormDecode(std::string_view text) {
    // The '+' goes first, because one that stands for itself arrives as "%2B" and must not become
    // a space.
    return PercentDecode(ReplaceAll(text, "+", " "));
}

}  // namespace platform::strings
