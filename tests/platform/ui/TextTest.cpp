/*
 * Checks text by its measured layout rather than by pictures: which characters stand on which
 * line, where they are, and whether the text was shrunk or cut. Set() shapes a text and lays it
 * out in a box, and Lines() turns such a layout back into one string per line. Two tests stand
 * apart: one compares a distance field with the exact geometry of a ring, the other follows a
 * label through a change of language.
 */
#include "platform/ui/graphics/Text.h"

#include <numbers>

#include <gmock/gmock.h>

#include "platform/scene/Scene.h"
#include "platform/system/Folders.h"
#include "platform/ui/text/DistanceField.h"
#include "platform/ui/text/Localization.h"
#include "platform/ui/text/ShapedText.h"
#include "platform/ui/text/TextLayout.h"
#include "support/Files.h"

namespace platform {
namespace {

using testing::ElementsAre;

// The default box is so large that the short texts here neither wrap nor shrink in it.
TextLayout Set(std::string_view text, const TextFormat& format = {}, Vector2 box = {1000, 1000}) {
    return LayOutText(ShapeText(text, format), format, box);
}

std::vector<std::string> Lines(std::string_view text, const TextFormat& format, float width) {
    const TextLayout layout = Set(text, format, {width, 1000});
    EXPECT_LE(layout.size.x, width + 0.1f) << text;
    // Sized by the layout's own lines, so that a line without characters still appears, as an
    // empty string.
    std::vector<std::string> lines(layout.lines.size());
    for (const auto& character : layout.characters)
        lines[character.line] += text.substr(character.offset, character.length);
    return lines;
}

TEST(TextLayout, BreaksLinesAsEachScriptExpects) {
    const TextFormat format{.size = 20};
    EXPECT_THAT(Lines("one two three", format, 85), ElementsAre("one two ", "three"));
    // A line break belongs to the line it ends, and one at the end of the text opens another,
    // empty line.
    EXPECT_THAT(Lines("a\n\nb\n", format, 85), ElementsAre("a\n", "\n", "b\n", ""));
    // A word wider than the line is broken inside.
    EXPECT_THAT(Lines("WWWWWW", format, 85), ElementsAre("WWWW", "WW"));
    // Four characters of 20 units would fit into 85, but a line may not begin with the full stop,
    // so the character before it moves down as well.
    EXPECT_THAT(Lines("正在扫描。影片", format, 85), ElementsAre("正在扫", "描。影片"));
    // Korean is broken at the space here, not between syllables.
    EXPECT_THAT(Lines("계속 재생합니다", format, 100), ElementsAre("계속 ", "재생합니다"));
    EXPECT_THAT(Lines("", format, 85), ElementsAre(""));
}

TEST(TextLayout, ShrinksBeforeItCutsAndCutsWithAnEllipsis) {
    TextFormat format{.size = 20, .maxLines = 2, .ellipsis = true};
    // The strings hold characters of the source only, so the ellipsis after the "f" does not show
    // in them.
    EXPECT_THAT(Lines("one two three four five", format, 85), ElementsAre("one two ", "three f"));
    EXPECT_TRUE(Set("one two three four five", format, {85, 100}).isCut);

    // Half of the wanted size, so the scale may fall to 0.5. This text already fits at a larger
    // scale, and nothing is cut.
    format.minSize = 10;
    const TextLayout shrunk = Set("one two three four five", format, {85, 100});
    EXPECT_FALSE(shrunk.isCut);
    EXPECT_THAT(shrunk.scale, testing::AllOf(testing::Gt(0.6f), testing::Lt(1)));
    EXPECT_EQ(Set("one", format).scale, 1);
    // Nothing fits into an empty box; shrinking stops at the limit of 10 / 20.
    EXPECT_EQ(Set("no room at all", format, {0, 0}).scale, 0.5f);
}

TEST(TextLayout, ReadsMarkupOnlyWhenAsked) {
    constexpr std::string_view Marked = "a<size=40><color=#FF0000>b</color></size><i><size=x>";
    // Without markup the tags are text like any other, one character for each byte here.
    EXPECT_EQ(Set(Marked).characters.size(), Marked.size());

    const TextLayout layout = Set(Marked, {.size = 20, .markup = true});
    // Tags that are not understood, <i> and <size=x>, stay in the text as they are written.
    ASSERT_EQ(layout.characters.size(), std::string_view("ab<i><size=x>").size());
    EXPECT_EQ(layout.glyphs[1].size, 40);
    EXPECT_EQ(layout.glyphs[1].color, Color::Hex(0xFF0000));
    // The closing tags bring back the size of the format and no colour of its own.
    EXPECT_EQ(layout.glyphs[2].size, 20);
    EXPECT_EQ(layout.glyphs[2].color, std::nullopt);
    EXPECT_GT(Set("<b>bold</b>", {.markup = true}).size.x, Set("bold").size.x);

    const TextLayout named = Set("<color=yellow>y</color><color=ochre>o", {.markup = true});
    ASSERT_EQ(named.characters.size(), std::string_view("y<color=ochre>o").size());
    // The known name is read as a colour and its tag is gone, while the unknown one remains as
    // text.
    EXPECT_EQ(named.glyphs[0].color, Color::Hex(0xFFFF00));
}

TEST(TextLayout, GivesEveryCharacterItsPlace) {
    const TextLayout layout = Set("fi日\xFF\nאב", {.size = 20, .verticalAlign = VerticalAlign::Top});
    // f, i, the sun sign, the invalid byte, the line break and two Hebrew letters. The invalid
    // byte counts as one character, and f and i keep separate places even if the font joins them.
    ASSERT_EQ(layout.characters.size(), 7u);
    const TextLayout::Character& sun = layout.characters[2];
    EXPECT_EQ(std::pair(sun.offset, sun.length), std::pair(2, 3));
    EXPECT_NEAR(sun.right - sun.left, 20, 0.01f);
    EXPECT_GT(layout.characters[1].left, layout.characters[0].left);
    EXPECT_LT(layout.characters[6].left, layout.characters[5].left) << "Hebrew runs from the right";

    // The sign is 20 wide, so its middle at 10 decides: 9 puts the caret before it, 11 behind it.
    EXPECT_EQ(layout.CaretAt({sun.left + 9, -10}), 2);
    EXPECT_EQ(layout.CaretAt({sun.left + 11, -10}), 3);
    // Above the text the first line counts, and its end is before the line break; far below, the
    // end of the text.
    EXPECT_EQ(layout.CaretAt({900, 50}), 4);
    EXPECT_EQ(layout.CaretAt({900, -900}), 7);
}

TEST(TextLayout, TellsTheCharacterUnderAPointAndTheWords) {
    const TextLayout layout = Set("foo bar,\nbaz", {.size = 20, .verticalAlign = VerticalAlign::Top});
    const TextLayout::Character& b = layout.characters[4];
    using Side = TextLayout::Side;
    EXPECT_EQ(layout.CharacterAt({b.left + 1, -10}).character, 4);
    EXPECT_EQ(layout.CharacterAt({b.left + 1, -10}).side, Side::Left);
    EXPECT_EQ(layout.CharacterAt({b.right - 1, -10}).side, Side::Right);
    // Beside a line, its nearest character; below the last, that line.
    EXPECT_EQ(layout.CharacterAt({-50, -10}).character, 0);
    EXPECT_EQ(layout.CharacterAt({layout.characters[9].left + 1, -900}).character, 9);
    // An empty text has no character to give.
    EXPECT_EQ(Set("").CharacterAt({0, 0}).character, -1);
    // Each pair names the first and last character of a word, both included. The space, the comma
    // and the line break belong to none.
    EXPECT_EQ(layout.Words(), (std::vector<std::pair<int, int>>{{0, 2}, {4, 6}, {9, 11}}));
}

TEST(DistanceField, OfARingIsTheDistanceToTheNearerCircle) {
    std::vector<Contour> ring(2);
    for (int i = 0; i < 360; ++i) {
        const float angle = i * std::numbers::pi_v<float> / 180;
        ring[0].emplace_back(0.5f * std::cos(angle), 0.5f * std::sin(angle));
        // The minus sign makes the inner circle run the other way round, which makes it a hole.
        ring[1].emplace_back(0.25f * std::cos(angle), -0.25f * std::sin(angle));
    }
    const DistanceField field = MakeDistanceField(ring, 64);
    for (int i = 0; i < field.width * field.height; ++i) {
        // The distance of the texel's centre from the ring's centre, in texels; at 64 to the unit
        // the circles have the radii 32 and 16.
        const float radius = glm::length(field.origin * 64.0f + Vector2(i % field.width, i / field.width) + 0.5f);
        // Positive within the ring: at radius 24 both circles are 8 texels away. On a circle it is
        // 0, which the next line turns into 127.5, the middle of the byte range.
        const float inside = std::min(32 - radius, radius - 16) / DistanceField::Reach;
        ASSERT_NEAR(field.texels[i], 127.5f * (1 + std::clamp(inside, -1.0f, 1.0f)), 1) << "at radius " << radius;
    }
}

TEST(Translation, LabelsFollowTheLanguageAndFallBackToEnglish) {
    const test::TempFolder folder;
    test::WriteFile(folder / "text/en.json", R"({"Count": "{0} of {1}", "Only": "English"})");
    test::WriteFile(folder / "text/de.json", R"({"Count": "Von {1} genau {0}", "Only": ""})");
    // Points the assets at the two small tables above, so the real translations play no part.
    folders::Open({.storage = folder.Path(), .data = folder / "data", .assets = folder.Path()});
    const Scene scene;
    // The argument "{1}" looks like a placeholder itself. It must be put in as it is and not be
    // filled with the 7.
    auto& label = SceneObject::Create("Label").Add<Text>(TextFormat{}, Caption(Term("Count"), "{1}", 7));
    auto& plain = SceneObject::Create("Plain").Add<Text>(TextFormat{}, "Count");
    // Ties the width to the text, so that the later check shows the label being measured again by
    // itself.
    RectOf(label).SetFitsContent(Horizontal, true);
    const float englishWidth = RectOf(label).Width();
    EXPECT_EQ(label.GetText(), "{1} of 7");

    localization::SetLanguage("de");
    EXPECT_EQ(label.GetText(), "Von 7 genau {1}");
    EXPECT_GT(RectOf(label).Width(), englishWidth);
    // A plain string is no term and stays, although the table has an entry with the same key.
    EXPECT_EQ(plain.GetText(), "Count");
    // The German text is empty, which counts as missing and gives the English one. A term that no
    // table has gives its own name.
    EXPECT_EQ(Translate(Term("Only")), "English");
    EXPECT_EQ(Translate(Term("Unknown")), "Unknown");
}

}  // namespace
}  // namespace platform
