/*
 * Turns a text into glyphs in four steps: read the characters, find line breaks and writing
 * directions, split into runs, and shape each run. The character list and the list of code points
 * to draw run in parallel, so one index serves both. Analysis must come before the split, because
 * a change of direction ends a run. Advances and glyph offsets are gathered per character, which
 * lets the layout break lines without shaping again.
 */
#include "platform/ui/text/ShapedText.h"

#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include "platform/core/Utf8.h"
#include "platform/ui/text/Fonts.h"

namespace platform {
namespace {

using Character = ShapedText::Character;

/// Asks ICU where lines may break and which way each character runs. A paragraph always runs left to right, as all
/// our interface languages do.
void Analyse(std::vector<Character>& characters) {
    std::u16string units;
    std::vector<int> starts;
    for (const Character& character : characters) {
        // ICU counts UTF-16 units, so this maps each character to its first unit. A character
        // above U+FFFF takes two, and the one after it starts two units later.
        starts.push_back(static_cast<int>(units.size()));
        if (character.value > 0xFFFF) units.push_back(U16_LEAD(character.value));
        units.push_back(character.value > 0xFFFF ? U16_TRAIL(character.value) : character.value);
    }

    UErrorCode status = U_ZERO_ERROR;
    // Shared by all calls and pointed at the local string each time, so the text must be set
    // before every use.
    static const icu::LocalUBreakIteratorPointer breaks(ubrk_open(UBRK_LINE, "", nullptr, 0, &status));
    const icu::LocalUBiDiPointer directions(ubidi_open());
    ubrk_setText(breaks.getAlias(), units.data(), static_cast<int>(units.size()), &status);
    ubidi_setPara(directions.getAlias(), units.data(), static_cast<int>(units.size()), UBIDI_LTR, nullptr, &status);
    // The defaults then stand: everything runs left to right, and no line breaks between words.
    if (U_FAILURE(status)) return;

    // Breaks and characters both come in ascending order, so a single pass over each is enough.
    int nextBreak = ubrk_first(breaks.getAlias());
    for (std::size_t i = 0; i < characters.size(); ++i) {
        while (nextBreak != UBRK_DONE && nextBreak < starts[i]) nextBreak = ubrk_next(breaks.getAlias());
        // ICU would break Korean between any two syllables; readers expect whole words.
        const bool insideKoreanWord =
            i > 0 && characters[i - 1].value != U' ' && ublock_getCode(characters[i].value) == UBLOCK_HANGUL_SYLLABLES;
        characters[i].startsWord = nextBreak == starts[i] && !insideKoreanWord;
        characters[i].level = ubidi_getLevelAt(directions.getAlias(), starts[i]);
    }
}

/// Characters that are shaped together.
struct Run {
    int first;
    int count;
    const FontFace* face;  ///< Null for characters that show nothing.
    UScriptCode script;
};

/// Picks the face for a character, and replaces the character when there is none.
const FontFace* ChooseFace(char32_t& value, FontWeight weight, const FontFace* previous) {
    // Must come before the next check, since a tab is itself a control character and would show
    // nothing.
    if (value == U'\t') value = U' ';
    if (u_charType(value) == U_CONTROL_CHAR) return nullptr;
    // Joiners and the like stay with the face before them, so that they do not split the run they
    // act on.
    if (u_hasBinaryProperty(value, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) return previous;
    if ((U_GET_GC_MASK(value) & U_GC_M_MASK) != 0 && previous && previous->Has(value)) return previous;
    if (const FontFace* face = fonts::FaceFor(value, weight)) return face;
    // The replacement goes into the list for shaping; the character record keeps its source value.
    // The face may still be null, and the run is then left unshaped.
    value = utf8::Replacement;
    return fonts::FaceFor(value, weight);
}

std::vector<Run> SplitIntoRuns(const std::vector<Character>& characters, std::u32string& values) {
    std::vector<Run> runs;
    for (int i = 0; i < std::ssize(characters); ++i) {
        Run* run = runs.empty() ? nullptr : &runs.back();
        const FontFace* face = ChooseFace(values[i], characters[i].style.weight, run ? run->face : nullptr);
        UErrorCode status = U_ZERO_ERROR;
        // ICU numbers the common and inherited scripts lowest, so this folds both into one neutral
        // value.
        const UScriptCode script = std::max(uscript_getScript(values[i], &status), USCRIPT_INHERITED);
        // A neutral character joins a run of any script, and the run takes on the first real
        // script it meets: in "(a)" the bracket opens a neutral run, which "a" makes Latin, and
        // the last bracket joins it.
        const bool continues = run && run->face == face && characters[i - 1].level == characters[i].level &&
                               characters[i - 1].style == characters[i].style &&
                               (script == run->script || std::min(script, run->script) == USCRIPT_INHERITED);
        if (continues) {
            ++run->count;
            run->script = std::max(run->script, script);
        } else {
            runs.push_back({i, 1, face, script});
        }
    }
    return runs;
}

void ShapeRun(const Run& run, const std::u32string& values, bool tabularFigures, ShapedText& shaped) {
    const std::span members = std::span(shaped.characters).subspan(run.first, run.count);
    const ShapingOptions options{.rightToLeft = members.front().level % 2 == 1, .tabularFigures = tabularFigures};
    for (const ShapedGlyph& glyph : run.face->Shape(values, run.first, run.count, options)) {
        Character& character = shaped.characters[glyph.character];
        // A character's glyphs are stored as a first index and a count, so they must come one
        // after another.
        if (character.glyphCount++ == 0) character.firstGlyph = static_cast<int>(shaped.glyphs.size());
        const float size = character.style.size;
        // Starts from what the character has advanced so far. At size 20, a first glyph 0.6 em
        // wide puts the next glyph of the same character at 12, plus its own offset.
        shaped.glyphs.push_back({{run.face, glyph.index}, Vector2(character.advance, 0) + glyph.offset * size});
        character.advance += glyph.advance * size;
    }
    // A character left without a glyph was merged into a neighbour, as in a ligature, so no line
    // may break before it.
    for (Character& character : members) character.startsCluster = character.glyphCount > 0;
}

}  // namespace

ShapedText ShapeText(std::string_view text, const TextFormat& format) {
    ShapedText shaped;
    std::u32string values;
    for (const StyledCharacter& character : ReadCharacters(text, format)) {
        shaped.characters.push_back({character});
        values.push_back(character.value);
    }
    if (values.empty()) return shaped;

    Analyse(shaped.characters);
    for (const Run& run : SplitIntoRuns(shaped.characters, values)) {
        if (run.face) ShapeRun(run, values, format.tabularFigures, shaped);
    }
    return shaped;
}

}  // namespace platform
