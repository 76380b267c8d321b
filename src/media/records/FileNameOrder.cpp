/*
 * Orders two names by walking both at once, each through its own cursor, until a step differs. A
 * step takes a number from both when both stand at a digit, and otherwise one character from each.
 * Chinese characters rank by a packed pinyin that is worked out on first need and then kept in a
 * table shared by all threads.
 */
#include "media/records/FileNameOrder.h"

#include <limits>

#include <unicode/translit.h>
#include <unicode/uchar.h>

#include "media/records/BaseFileInfo.h"
#include "platform/core/Maths.h"
#include "platform/core/Utf8.h"

namespace RidizuZO::ImageTool {
namespace {

constexpr char32_t FirstIdeograph = 0x4E00;
constexpr char32_t LastIdeograph = 0x9FBB;

/// The pinyin without its tone, packed so that numbers compare as the spellings do. Never 0.
uint64_t Spell(char32_t ideograph) {
    static std::mutex lock;  // A transliterator serves one thread at a time.
    static const std::unique_ptr<icu::Transliterator> toPinyin = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<icu::Transliterator>(
            icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    }();

    icu::UnicodeString text(static_cast<UChar32>(ideograph));
    if (const std::lock_guard turn(lock); toPinyin) toPinyin->transliterate(text);
    std::string spelling;
    // Cuts or pads the text to eight bytes, so the first letter lands in the top byte: "ma" packs
    // to 0x6D61000000000000, below "man" at 0x6D616E0000000000. If the transliterator could not be
    // created, the character's own UTF-8 bytes are packed instead.
    text.toUTF8String(spelling).resize(sizeof(uint64_t));

    uint64_t packed = 0;
    for (const unsigned char letter : spelling) packed = packed << 8 | letter;
    return packed;
}

uint64_t PinyinOf(char32_t ideograph) {
    static std::array<std::atomic<uint64_t>, LastIdeograph - FirstIdeograph + 1> known;
    std::atomic<uint64_t>& pinyin = known[ideograph - FirstIdeograph];
    // 0 marks an entry not yet worked out. Two threads may both see it and spell the same
    // character, but they store equal values, so the table needs no lock.
    if (pinyin == 0) pinyin = Spell(ideograph);
    return pinyin;
}

char32_t ToLower(char32_t c) {
    if (c >= 0x80) return u_tolower(static_cast<UChar32>(c));
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

int CompareCharacters(char32_t a, char32_t b) {
    if (a == b) return 0;
    // Different characters with the same pinyin give 0 here, and the walk goes on to the next
    // step.
    if (IsChineseCharacter(a) && IsChineseCharacter(b)) return Compare(PinyinOf(a), PinyinOf(b));
    if (IsSpecialSymbol(a) != IsSpecialSymbol(b)) return IsSpecialSymbol(a) ? -1 : 1;
    return Compare(ToLower(a), ToLower(b));
}

class Cursor {
public:
    struct Number {
        int64_t value = 0;
        int digits = 0;
    };

    explicit Cursor(std::string_view name) : _name(name) {}

    bool IsAtEnd() const { return _offset == _name.size(); }
    bool IsAtDigit() const { return !IsAtEnd() && _name[_offset] >= '0' && _name[_offset] <= '9'; }

    char32_t TakeCharacter() {
        const unsigned char byte = _name[_offset];
        if (byte >= 0x80) return utf8::Next(_name, _offset);
        ++_offset;
        return byte;
    }

    /// A run too large for 64 bits counts as the largest number, and the digits that did not fit start another.
    Number TakeNumber() {
        constexpr int64_t Largest = std::numeric_limits<int64_t>::max();
        Number number;
        for (; IsAtDigit(); ++_offset, ++number.digits) {
            const int digit = _name[_offset] - '0';
            // Tests before multiplying, so the value cannot overflow. After 922337203685477580 a 7
            // still fits and an 8 does not; the offset then stays on that 8.
            if (number.value > (Largest - digit) / 10) return {Largest, number.digits};
            number.value = number.value * 10 + digit;
        }
        return number;
    }

private:
    std::string_view _name;
    size_t _offset = 0;
};

int CompareNumbers(Cursor::Number a, Cursor::Number b) {
    // The digit counts go in swapped because more leading zeros sort first: "007" against "7"
    // compares 1 with 3.
    return a.value != b.value ? Compare(a.value, b.value) : Compare(b.digits, a.digits);
}

}  // namespace

int CompareFileNames(std::string_view first, std::string_view second) {
    Cursor a(first);
    Cursor b(second);
    while (!a.IsAtEnd() && !b.IsAtEnd()) {
        const int order = a.IsAtDigit() && b.IsAtDigit() ? CompareNumbers(a.TakeNumber(), b.TakeNumber())
                                                         : CompareCharacters(a.TakeCharacter(), b.TakeCharacter());
        if (order != 0) return order;
    }
    // Every step so far was a tie. If only `first` is used up, this compares false with true, so
    // "ep" sorts before "ep1"; if both are, the result is 0.
    return Compare(b.IsAtEnd(), a.IsAtEnd());
}

int XPCompareFileInfoByFileName(const BaseFileInfo& first, const BaseFileInfo& second) {
    return CompareFileNames(first.FileName(), second.FileName());
}

}  // namespace RidizuZO::ImageTool
