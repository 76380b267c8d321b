/*
 * Pins down the edges of the text helpers with small literal cases: broken UTF-8, strict number
 * parsing, enum names, patterns and calendar ticks. Where a helper has an inverse, the tests go
 * both ways.
 */
#include <gmock/gmock.h>

#include "platform/core/EnumNames.h"
#include "platform/core/Pattern.h"
#include "platform/core/Strings.h"
#include "platform/core/Ticks.h"
#include "platform/core/Utf8.h"

namespace {

using namespace platform;
using testing::ElementsAre;

NAMED_ENUM(Seat, Aisle = -1, Front, Middle, Back = 0x10);
// Bit 1 has no name, so a value of 3 cannot be spelled in names and is written as a number.
NAMED_FLAGS(Shown, None = 0, Folders = 2, Videos = 4, Pictures = 8);

TEST(Utf8, CountsCharactersAndConvertsBetweenForms) {
    const std::string text = "aя中😀";
    // The characters take 1, 2, 3 and 4 bytes, so ten bytes count as four.
    EXPECT_EQ(utf8::Length(text), 4u);
    EXPECT_EQ(utf8::Substring(text, 1, 2), "я中");
    EXPECT_EQ(utf8::Substring(text, 9), "");
    EXPECT_EQ(utf8::ToUtf16(text), u"aя中😀");
    EXPECT_EQ(utf8::FromUtf16(u"aя中😀"), text);
    EXPECT_EQ(utf8::Encode(utf8::Decode(text)), text);
    EXPECT_EQ(utf8::ToUpper(text), "AЯ中😀");
}

TEST(Utf8, AStrayByteIsOneCharacter) {
    // The last two bytes begin a three-byte character that never ends, so each counts by itself: 3
    // letters and 3 stray bytes make 6.
    const std::string name = "CAF\xE9\xE4\xB8";
    EXPECT_FALSE(utf8::IsValid(name));
    EXPECT_EQ(utf8::Length(name), 6u);
    EXPECT_EQ(utf8::Repair(name), "CAF\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(utf8::ToLower(name), "caf\xE9\xE4\xB8");
}

TEST(Strings, ParsesWholeNumbersAndEscapes) {
    EXPECT_EQ(strings::Parse<int>(" +12 "), 12);
    EXPECT_EQ(strings::Parse<float>("-0.5"), -0.5f);
    // The last is one more than the largest 32-bit int.
    for (const char* bad : {"", "12x", "+-1", "2147483648"}) EXPECT_FALSE(strings::Parse<int>(bad)) << bad;

    EXPECT_THAT(strings::Split("a&&&&b&&", "&&"), ElementsAre("a", "", "b", ""));
    EXPECT_EQ(strings::PercentEncode("a b/中", "/"), "a%20b/%E4%B8%AD");
    // A plus sign stays here, and so does a percent sign without two hex digits; only the form
    // decoder turns a plus into a space.
    EXPECT_EQ(strings::PercentDecode("%E4%b8%AD+100%_%4"), "中+100%_%4");
    EXPECT_EQ(strings::FormDecode("a+b%2B%20c%"), "a b+ c%");
}

TEST(EnumNames, ReadsBackWhatItWrites) {
    EXPECT_THAT(EnumValues<Seat>(), ElementsAre(Seat::Aisle, Seat::Front, Seat::Middle, Seat::Back));
    for (const auto& [value, text] : {std::pair{Seat::Aisle, "Aisle"}, {Seat::Back, "Back"}, {Seat{5}, "5"}}) {
        EXPECT_EQ(fmt::format("{}", value), text);
        EXPECT_EQ(ParseEnum<Seat>(text), value);
    }
    // The low 32 bits of 4294967296 are zero, so a parser that cut it short would take it for
    // Front.
    for (const char* bad : {"", "back", "Front, Back", "Front,", "4294967296"}) {
        EXPECT_FALSE(ParseEnum<Seat>(bad)) << bad;
    }
}

TEST(EnumNames, JoinsTheBitsOfASet) {
    for (const auto& [value, text] :
         {std::pair{Shown::Pictures | Shown::Folders, "Folders, Pictures"}, {Shown::None, "None"}, {Shown{3}, "3"}}) {
        EXPECT_EQ(EnumName(value), text);
        EXPECT_EQ(ParseEnum<Shown>(text), value);
    }
}

TEST(Pattern, CapturesByNameAndMatchesByCharacter) {
    const Pattern pattern(R"((?<title>[\u4e00-\u9fbb]+)(?<year>\d{4})?)");
    const auto match = pattern.Find("\xFF 电影.mp4");
    ASSERT_TRUE(match);
    EXPECT_EQ((*match)["title"], "电影");
    EXPECT_EQ((*match)["year"], "");
    EXPECT_EQ(match->Begin(), 2u);

    // The empty matches count too: before the first character, after the run of x, and at the end.
    EXPECT_EQ(Pattern("x*").Replace("中xx文", "-"), "-中--文-");
    EXPECT_FALSE(Pattern("^a$").IsMatch("a\n"));
    EXPECT_TRUE(Pattern("^" + Pattern::Escape("a+(b)[c].") + "$", Pattern::Case::Ignore).IsMatch("A+(B)[C]."));
    EXPECT_THROW(Pattern("("), std::invalid_argument);
}

TEST(Ticks, CountsFromTheYearOne) {
    EXPECT_EQ(ticks::FromCivil({}), 0);
    // 730,119 days of 864,000,000,000 ticks each.
    EXPECT_EQ(ticks::FromCivil({2000, 1, 1}), 630'822'816'000'000'000);
    EXPECT_EQ(ticks::Format(ticks::Max), "9999-12-31 23:59:59");
    EXPECT_FALSE(ticks::FromCivil({2023, 2, 29}));
}

}  // namespace
