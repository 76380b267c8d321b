/*
 * Walks, converts and compares UTF-8 text with ICU, without failing on malformed bytes. Read is
 * the one decoder: the functions that count, cut, decode or map characters loop over it, and it
 * moves the offset forward on each call, so those loops end. Append is its counterpart for
 * writing, and turns whatever is no character into Replacement. Nothing is shared between calls
 * but the collator.
 */
#include "platform/core/Utf8.h"

#include <memory>
#include <stdexcept>

#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace platform::utf8 {
namespace {

/// Negative, having passed one byte, where no character starts.
UChar32 Read(std::string_view text, std::size_t& offset) {
    std::size_t end = offset;
    UChar32 character = 0;
    U8_NEXT(text.data(), end, text.size(), character);  // NOLINT(bugprone-inc-dec-in-conditions): ICU's macro.
    // U8_NEXT may pass several bytes of a broken sequence, but only one is given up here. A text
    // ending in E2 82, the start of a three-byte character, therefore counts as two stray bytes.
    offset = character < 0 ? offset + 1 : end;
    return character;
}

std::size_t Skip(std::string_view text, std::size_t offset, std::size_t count) {
    // Stops at the end of the text, so a count of npos means all the rest.
    for (; count > 0 && offset < text.size(); --count) Read(text, offset);
    return offset;
}

/// Stray bytes stay as they are, so that a mapped file name still tells files apart.
std::string MapCharacters(std::string_view text, UChar32 (*map)(UChar32)) {
    std::string mapped;
    mapped.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        const UChar32 character = Read(text, offset);
        if (character < 0) {
            // Read has passed exactly one byte, so the stray one lies just behind the offset.
            mapped += text[offset - 1];
        } else {
            Append(mapped, static_cast<char32_t>(map(character)));
        }
    }
    return mapped;
}

std::unique_ptr<const icu::Collator> MakeCollator() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<const icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
    return collator;
}

}  // namespace

char32_t Next(std::string_view text, std::size_t& offset) {
    const UChar32 character = Read(text, offset);
    return character < 0 ? Replacement : static_cast<char32_t>(character);
}

void Append(std::string& text, char32_t character) {
    // The macro below checks nothing, so values above 0x10FFFF and surrogates have to be replaced
    // before it.
    if (character > UCHAR_MAX_VALUE || U_IS_SURROGATE(character)) character = Replacement;
    char bytes[U8_MAX_LENGTH];
    std::size_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, character);
    text.append(bytes, length);
}

std::u32string Decode(std::string_view text) {
    std::u32string characters;
    for (std::size_t offset = 0; offset < text.size();) characters += Next(text, offset);
    return characters;
}

std::string Encode(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters) Append(text, character);
    return text;
}

std::string Encode(char32_t character) {
    return Encode(std::u32string_view(&character, 1));
}

std::u16string ToUtf16(std::string_view text) {
    // Repaired first, since ICU would put one replacement for a whole broken sequence, where
    // Length and Decode count each byte.
    const auto units = icu::UnicodeString::fromUTF8(Repair(text));
    return {units.getBuffer(), static_cast<std::size_t>(units.length())};
}

std::string FromUtf16(std::u16string_view units) {
    std::string text;
    icu::UnicodeString(units.data(), static_cast<int32_t>(units.size())).toUTF8String(text);
    return text;
}

bool IsValid(std::string_view text) {
    for (std::size_t offset = 0; offset < text.size();) {
        if (Read(text, offset) < 0) return false;
    }
    return true;
}

std::string Repair(std::string_view text) {
    return IsValid(text) ? std::string(text) : Encode(Decode(text));
}

std::size_t Length(std::string_view text) {
    std::size_t length = 0;
    for (std::size_t offset = 0; offset < text.size(); ++length) Read(text, offset);
    return length;
}

std::string_view Substring(std::string_view text, std::size_t first, std::size_t count) {
    const std::size_t begin = Skip(text, 0, first);
    // A start past the end leaves begin at the size, which substr accepts. The result points into
    // the caller's bytes and must not outlive them.
    return text.substr(begin, Skip(text, begin, count) - begin);
}

std::string ToLower(std::string_view text) {
    return MapCharacters(text, u_tolower);
}

std::string ToUpper(std::string_view text) {
    // Maps one character to one, so the number of characters stays the same: "ß" remains "ß" and
    // does not become "SS". The number of bytes may change.
    return MapCharacters(text, u_toupper);
}

bool IsLetterOrDigit(char32_t character) {
    return u_isalnum(static_cast<UChar32>(character));
}

int Collate(std::string_view a, std::string_view b) {
    // Made at the first call and kept, since loading the rules is costly. If making it throws, the
    // next call tries again.
    static const auto collator = MakeCollator();
    UErrorCode status = U_ZERO_ERROR;
    return collator->compareUTF8(a, b, status);
}

}  // namespace platform::utf8
