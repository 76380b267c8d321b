/*
 * Breaks a shaped text into lines, shrinks it if allowed, and places its glyphs and characters in
 * the box; it also answers where a point falls in the result. Breaking works on unshrunk lengths
 * and widens the box instead, so the text is shaped just once, and the scale is applied when the
 * lines are placed. Glyphs are added in visual order, characters are stored in reading order. Even
 * an empty text gets one line, which the searches by point rely on.
 */
#include "platform/ui/text/TextLayout.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include "platform/ui/text/ShapedText.h"

namespace platform {
namespace {

constexpr float CapitalHeight = 0.727f;  // Inter's, in ems.
// A size of 24 with a minimum of 18 is tried at 1, 0.96, 0.92 and so on to 0.76, and last at 0.75.
constexpr float ShrinkStep = 0.04f;

/// A box that was sized to its text must hold it, whatever rounding did to either.
constexpr float Slack = 0.05f;

bool IsBlank(char32_t character) {
    return character == U' ' || character == U'\n' || character == U'\r' || character == U'\u3000';
}

/// The characters of one line, before they are placed. Lengths are those of the unshrunk text.
struct Span {
    int first = 0;
    int end = 0;
    float width = 0;  ///< Without the blanks at its end.
    float size = 0;   ///< Of its largest character.
    bool hasEllipsis = false;
};

struct Breaking {
    std::vector<Span> spans;
    Vector2 size;
    bool isCut = false;
    bool splitsWord = false;
};

class LineBreaker {
public:
    LineBreaker(const ShapedText& text, const TextFormat& format, float width)
        : _characters(text.characters), _format(format), _width(width + Slack) {}

    // Can be called once, since it moves the result out. An empty text still passes through the
    // loop and gives one empty line.
    Breaking Break() {
        const int count = static_cast<int>(_characters.size());
        for (int first = 0;;) {
            const int end = LineEnd(first, _format.wraps);
            // With a limit of 0 this is never true, so the number of lines is unbounded.
            const bool isLast = std::ssize(_result.spans) + 1 == _format.maxLines;
            const bool dropsRest = isLast && end < count;
            Span span = Measure(first, end);
            // Only the span is shortened. The next line still starts at the end found above, so
            // without wrapping each paragraph keeps a line of its own.
            if (_format.ellipsis && (dropsRest || span.width > _width)) span = Shorten(first);
            _result.isCut |= dropsRest || span.hasEllipsis;
            _result.spans.push_back(span);
            _result.size = {std::max(_result.size.x, span.width), _result.size.y + span.size * _format.lineHeight};
            // A line feed at the very end opens one more, empty line: "a" with a line feed gives
            // two lines.
            const bool opensLine = end > first && _characters[end - 1].value == U'\n';
            if (isLast || (end == count && !opensLine)) return std::move(_result);
            first = end;
        }
    }

private:
    // The index after the line's last character. With room for five characters, "abc def" breaks
    // before "d", while "abcdefg" has no word to break at and is split before "f".
    int LineEnd(int first, bool wraps) {
        float pen = 0;
        int lastWord = first;
        int lastCluster = first;
        for (int i = first; i < std::ssize(_characters); ++i) {
            const auto& character = _characters[i];
            if (character.value == U'\n') return i + 1;
            if (character.startsWord) lastWord = i;
            if (character.startsCluster) lastCluster = i;
            pen += character.advance;
            // Blanks may hang over the edge, so they stay on the line they end. The first cluster
            // is kept however wide it is; otherwise the line would be empty and the loop in Break
            // would never advance.
            if (!wraps || pen <= _width || IsBlank(character.value) || lastCluster == first) continue;
            _result.splitsWord |= lastWord == first;
            return lastWord > first ? lastWord : lastCluster;
        }
        return static_cast<int>(_characters.size());
    }

    Span Measure(int first, int end) const {
        // An empty line has no characters to take its height from, so it uses the size of the
        // format.
        Span span{.first = first, .end = end, .size = first == end ? _format.size : 0};
        float pen = 0;
        for (int i = first; i < end; ++i) {
            pen += _characters[i].advance;
            if (!IsBlank(_characters[i].value)) span.width = pen;
            span.size = std::max(span.size, _characters[i].style.size);
        }
        return span;
    }

    /// As much from `first` on as leaves room for an ellipsis.
    Span Shorten(int first) {
        // Shaped in the format's own style, whatever tags are open at the cut. PlaceLine does the
        // same, so the width reserved is the width drawn.
        const float ellipsis = ShapeText("…", _format).characters.front().advance;
        int end = first;
        float pen = ellipsis;
        // Runs past the word break that LineEnd chose. With characters and ellipsis 10 wide and a
        // box of 100, "hello worldly" becomes "hello wor…" and not "hello…".
        for (int i = first; i < std::ssize(_characters) && _characters[i].value != U'\n'; ++i) {
            pen += _characters[i].advance;
            if (pen > _width) break;
            // Moves only on visible characters, so that no blank is left before the ellipsis.
            if (!IsBlank(_characters[i].value)) end = i + 1;
        }
        Span span = Measure(first, end);
        span.width += ellipsis;
        span.hasEllipsis = true;
        return span;
    }

    const std::vector<ShapedText::Character>& _characters;
    const TextFormat& _format;
    float _width;
    Breaking _result;
};

/// Breaks the text at the largest scale at which it fits, or at the smallest allowed.
Breaking BreakToFit(const ShapedText& text, const TextFormat& format, Vector2 box, float& scale) {
    // Without a minimum size this is 1, and the loop ends after its first try.
    const float smallest = format.minSize > 0 ? std::min(format.minSize / format.size, 1.0f) : 1.0f;
    for (scale = 1;; scale = std::max(scale - ShrinkStep, smallest)) {
        Breaking breaking = LineBreaker(text, format, box.x / scale).Break();
        // A split word counts as not fitting, so the text shrinks before a word is broken. A
        // single line is never shrunk for its height.
        const bool fits = !breaking.isCut && !breaking.splitsWord && breaking.size.x * scale <= box.x + Slack &&
                          (breaking.spans.size() == 1 || breaking.size.y * scale <= box.y + Slack);
        // The comparison is exact because the step is clamped to the smallest scale, which is thus
        // always reached.
        if (fits || scale == smallest) return breaking;
    }
}

/// The characters of a line from left to right, counted from its first.
std::vector<int> VisualOrder(const ShapedText& text, const Span& span) {
    std::vector<UBiDiLevel> levels;
    for (int i = span.first; i < span.end; ++i) levels.push_back(text.characters[i].level);
    std::vector<int> order(levels.size());
    // Gives the reading index for each visual place: levels 0 0 1 1 1 0 give 0 1 4 3 2 5. It has
    // to be done line by line, as reordering depends on where the line ends.
    ubidi_reorderVisual(levels.data(), static_cast<int>(levels.size()), order.data());
    return order;
}

void PlaceGlyphs(const ShapedText& text, const ShapedText::Character& character, Vector2 pen, TextLayout& layout) {
    if (IsBlank(character.value)) return;
    for (const auto& glyph : std::span(text.glyphs).subspan(character.firstGlyph, character.glyphCount)) {
        layout.glyphs.push_back(
            {glyph.id, pen + glyph.offset * layout.scale, character.style.size * layout.scale, character.style.color});
    }
}

void PlaceLine(const ShapedText& text, const TextFormat& format, const Span& span, Vector2 topLeft,
               TextLayout& layout) {
    const float size = span.size * layout.scale;
    const float height = size * format.lineHeight;
    // Counted in the layout, which falls behind the index in the shaped text once an earlier line
    // has been shortened.
    const int first = static_cast<int>(layout.characters.size());
    const int line = static_cast<int>(layout.lines.size());
    // Centres the capitals: at size 24 and line height 1.25 the line is 30 high and the baseline
    // 23.7 below its top, which leaves about 6.3 above and below them.
    Vector2 pen(topLeft.x, topLeft.y - (height + CapitalHeight * size) / 2);
    layout.lines.push_back({first, span.end - span.first, topLeft.y, pen.y, topLeft.y - height});
    // Sized in advance, because the loop below fills the entries in visual order.
    layout.characters.resize(first + span.end - span.first);

    for (const int i : VisualOrder(text, span)) {
        const auto& character = text.characters[span.first + i];
        const float right = pen.x + character.advance * layout.scale;
        layout.characters[first + i] = {character.value, character.offset, character.length, line, pen.x, right};
        PlaceGlyphs(text, character, pen, layout);
        pen.x = right;
    }
    // The ellipsis adds glyphs but no character, so carets and hits never land on it.
    if (span.hasEllipsis) {
        const ShapedText ellipsis = ShapeText("…", format);
        PlaceGlyphs(ellipsis, ellipsis.characters.front(), pen, layout);
    }
}

/// Both kinds of alignment count 0, 1, 2 from the start to the end.
float Lead(auto alignment, float room, float used) {
    // The factor is 0, 0.5 or 1, so the order of the enumerators matters. With 300 of room and 200
    // used, centring leads by 50. Text larger than the box gives a negative lead and sticks out on
    // both sides when centred. An infinite side is caught first, as infinity times 0 is NaN.
    return std::isfinite(room) ? (room - used) * static_cast<float>(alignment) / 2 : 0;
}

}  // namespace

TextLayout LayOutText(const ShapedText& text, const TextFormat& format, Vector2 box) {
    TextLayout layout;
    const Breaking breaking = BreakToFit(text, format, box, layout.scale);
    layout.size = breaking.size * layout.scale;
    layout.isCut = breaking.isCut;
    float top = -Lead(format.verticalAlign, box.y, layout.size.y);
    for (const Span& span : breaking.spans) {
        PlaceLine(text, format, span, {Lead(format.align, box.x, span.width * layout.scale), top}, layout);
        top = layout.lines.back().bottom;
    }
    return layout;
}

int TextLayout::CaretAt(Vector2 point) const {
    // Stops before the last line, which is therefore the answer for a point below the text.
    const auto line = std::find_if(lines.begin(), lines.end() - 1, [&](const Line& l) { return point.y >= l.bottom; });
    const int end = line->firstCharacter + line->characterCount;
    for (int i = line->firstCharacter; i < end; ++i) {
        // Stopping at the line feed keeps a point far to the right on this line; the place after
        // it belongs to the next.
        if (point.x < (characters[i].left + characters[i].right) / 2 || characters[i].value == U'\n') return i;
    }
    return end;
}

TextLayout::Hit TextLayout::CharacterAt(Vector2 point) const {
    if (characters.empty()) return {};
    const auto line = std::find_if(lines.begin(), lines.end() - 1, [&](const Line& l) { return point.y >= l.bottom; });
    // The empty line after a final line feed starts past the last character. It is clamped to that
    // line feed, so there is still something to hit.
    const int first = std::min(line->firstCharacter, static_cast<int>(characters.size()) - 1);
    const int end = std::max(first + 1, line->firstCharacter + line->characterCount);
    int nearest = first;
    float distance = std::numeric_limits<float>::infinity();
    for (int i = first; i < end && i < std::ssize(characters); ++i) {
        const Character& character = characters[i];
        if (point.x >= character.left && point.x < character.right) {
            nearest = i;
            break;
        }
        // Distance to the nearer edge decides when the point is beside the line, which also works
        // where reading order runs right to left.
        const float away = std::min(std::abs(point.x - character.left), std::abs(point.x - character.right));
        if (away < distance) {
            distance = away;
            nearest = i;
        }
    }
    const Character& hit = characters[nearest];
    return {nearest, point.x < (hit.left + hit.right) / 2 ? Side::Left : Side::Right};
}

// Both ends are inclusive: "it's 10" gives (0, 1), (3, 3) and (5, 6). A word that wraps onto the
// next line stays one pair.
std::vector<std::pair<int, int>> TextLayout::Words() const {
    const auto isWordCharacter = [](char32_t value) {
        const auto code = static_cast<UChar32>(value);
        return u_isalnum(code) || (U_GET_GC_MASK(code) & U_GC_M_MASK) != 0;
    };
    std::vector<std::pair<int, int>> words;
    for (int i = 0; i < std::ssize(characters);) {
        if (!isWordCharacter(characters[i].value)) {
            ++i;
            continue;
        }
        const int first = i;
        while (i + 1 < std::ssize(characters) && isWordCharacter(characters[i + 1].value)) ++i;
        words.emplace_back(first, i);
        ++i;
    }
    return words;
}

}  // namespace platform
