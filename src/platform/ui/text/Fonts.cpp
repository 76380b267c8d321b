/*
 * Picks installed fonts through Fontconfig: for a character, the first face in a sorted fallback
 * list that has it, and for an icon name, the glyph that its letters merge into. A single Library,
 * made on first use, holds the opened faces and caches both kinds of answer, including failures.
 * Changing the language drops the fallback lists but not the faces, so face pointers handed out
 * before remain valid.
 */
#include "platform/ui/text/Fonts.h"

#include <array>
#include <map>
#include <unordered_map>

#include <fontconfig/fontconfig.h>

namespace platform::fonts {
namespace {

constexpr const char* TextFamily = "Inter";
constexpr const char* IconFamily = "Material Icons";
constexpr const char* DefaultCjkFamily = "Noto Sans CJK SC";
constexpr std::array<std::pair<std::string_view, const char*>, 3> RegionalCjkFamilies{
    {{"ja", "Noto Sans CJK JP"}, {"ko", "Noto Sans CJK KR"}, {"zh-Hant", "Noto Sans CJK TC"}}};
// Indexed by FontWeight, so the order must match; Bold asks for the demi-bold weight.
constexpr std::array FontconfigWeights{FC_WEIGHT_REGULAR, FC_WEIGHT_MEDIUM, FC_WEIGHT_DEMIBOLD};

using Config = std::unique_ptr<FcConfig, decltype([](FcConfig* config) { FcConfigDestroy(config); })>;
using Pattern = std::unique_ptr<FcPattern, decltype([](FcPattern* pattern) { FcPatternDestroy(pattern); })>;
using FontSet = std::unique_ptr<FcFontSet, decltype([](FcFontSet* set) { FcFontSetDestroy(set); })>;

/// The fonts of one weight, best first, and which of them was found for each character so far.
struct FallbackChain {
    // Null until the first lookup, and again after the language changes the CJK family.
    FontSet fonts;
    std::unordered_map<char32_t, const FontFace*> found;
};

struct Library {
    Config config{FcInitLoadConfigAndFonts()};
    // The index is part of the key because one file can hold several faces.
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces;
    std::array<FallbackChain, FontconfigWeights.size()> chains;
    std::map<std::string, std::optional<GlyphId>, std::less<>> icons;
    const char* cjkFamily = DefaultCjkFamily;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

/// The installed outline fonts in the order in which they can stand in for the given families.
FontSet Sorted(std::initializer_list<const char*> families, int weight, bool onlyWhatAddsCharacters) {
    const Pattern pattern(FcPatternCreate());
    for (const char* family : families) {
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    }
    // Families added earlier are preferred, so the order of the list decides which font wins when
    // several have a character.
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight);
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    FcDefaultSubstitute(pattern.get());
    FcResult result{};
    // Trimming leaves out fonts whose characters are all covered by those before them.
    return FontSet(FcFontSort(TheLibrary().config.get(), pattern.get(), onlyWhatAddsCharacters, nullptr, &result));
}

std::span<FcPattern*> Members(const FontSet& set) {
    // A failed sort gives an empty span, so callers can loop without a check.
    return set ? std::span(set->fonts, set->nfont) : std::span<FcPattern*>();
}

const FontFace* Open(FcPattern* font) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    const auto [entry, isNew] = TheLibrary().faces.try_emplace({reinterpret_cast<const char*>(file), index});
    // A file that cannot be opened leaves null in the map and is not tried again.
    if (isNew) entry->second = FontFace::Open(entry->first.first, index);
    return entry->second.get();
}

bool Covers(FcPattern* font, char32_t character) {
    FcCharSet* characters = nullptr;
    // Keeps this value when the font does not say whether it is coloured.
    FcBool isColour = FcFalse;
    FcPatternGetBool(font, FC_COLOR, 0, &isColour);
    return !isColour && FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
           FcCharSetHasChar(characters, character);
}

/// The icon font writes each icon as a ligature of its name.
std::optional<GlyphId> ShapeIcon(std::string_view name) {
    static const FontFace* const face = [] {
        // Not trimmed, because copies of one font add no characters to each other, and trimming
        // could drop the copy that can be read.
        const FontSet fonts = Sorted({IconFamily}, FC_WEIGHT_REGULAR, false);
        // The package also has the font in web formats, which HarfBuzz cannot read.
        for (FcPattern* font : Members(fonts)) {
            if (const FontFace* opened = Open(font); opened && opened->Has(U'a')) return opened;
        }
        return static_cast<const FontFace*>(nullptr);
    }();
    // A single letter would shape to one glyph, its own, and pass for an icon below.
    if (!face || name.size() < 2) return std::nullopt;
    const std::u32string letters(name.begin(), name.end());
    const auto glyphs = face->Shape(letters, 0, static_cast<int>(letters.size()), {.ligatures = true});
    // A known name of four letters comes back as one glyph, while an unknown one stays as several.
    if (glyphs.size() != 1) return std::nullopt;
    return GlyphId{face, glyphs.front().index};
}

}  // namespace

const FontFace* FaceFor(char32_t character, FontWeight weight) {
    Library& library = TheLibrary();
    FallbackChain& chain = library.chains[static_cast<int>(weight)];
    // Null goes in first, so a character that no font has is remembered as missing and not
    // searched for again while the chain lasts.
    const auto [entry, isNew] = chain.found.try_emplace(character, nullptr);
    if (!isNew) return entry->second;

    if (!chain.fonts) {
        chain.fonts =
            Sorted({TextFamily, library.cjkFamily, "Noto Sans"}, FontconfigWeights[static_cast<int>(weight)], true);
    }
    for (FcPattern* font : Members(chain.fonts)) {
        // Fontconfig's character set is asked first, which avoids opening files that cannot help;
        // Has then confirms it on the opened face.
        const FontFace* face = Covers(font, character) ? Open(font) : nullptr;
        if (face && face->Has(character)) return entry->second = face;
    }
    return nullptr;
}

void SetLanguage(std::string_view tag) {
    // The whole tag must match: "ko" finds the Korean family, while "en" falls back to the
    // default.
    const auto regional = std::ranges::find(RegionalCjkFamilies, tag, [](const auto& entry) { return entry.first; });
    const char* family = regional == RegionalCjkFamilies.end() ? DefaultCjkFamily : regional->second;
    // Cached answers may come from the old family, so a real change clears the chains of all
    // weights, to be sorted again when needed.
    if (std::exchange(TheLibrary().cjkFamily, family) != family) TheLibrary().chains = {};
}

std::optional<GlyphId> FindIcon(std::string_view name) {
    auto& icons = TheLibrary().icons;
    auto entry = icons.find(name);
    // An unknown name is stored as an empty optional, so each name is shaped once.
    if (entry == icons.end()) entry = icons.emplace(name, ShapeIcon(name)).first;
    return entry->second;
}

}  // namespace platform::fonts
