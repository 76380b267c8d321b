/*
 * Turns a UTF-8 text into characters that each carry a style and their byte range in the source.
 * With markup on, what stands between a '<' and the next '>' is offered to the record of open
 * tags, which either changes the current style or refuses. After a refusal the bracket is decoded
 * like any other character. A tag that is still open at the end applies to the rest of the text.
 */
#include "platform/ui/text/Markup.h"

#include <charconv>

#include "platform/core/Strings.h"
#include "platform/core/Utf8.h"

namespace platform {
namespace {

constexpr float LargestSize = 1000;

/// The names that a colour tag may give in place of "#RRGGBB".
constexpr std::pair<std::string_view, std::uint32_t> NamedColors[] = {
    {"black", 0x000000}, {"blue", 0x0000FF},  {"cyan", 0x00FFFF},   {"green", 0x008000},
    {"grey", 0x808080},  {"lime", 0x00FF00},  {"orange", 0xFFA500}, {"purple", 0x800080},
    {"red", 0xFF0000},   {"white", 0xFFFFFF}, {"yellow", 0xFFFF00},
};

std::optional<Color> ParseColor(std::string_view text) {
    for (const auto& [name, rgb] : NamedColors) {
        if (text == name) return Color::Hex(rgb);
    }
    // Six digits, or eight with alpha, so the number fits in 32 bits.
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    std::uint32_t rgba = 0;
    const char* const end = text.data() + text.size();
    // Parsing stops at the first character that is no hex digit, so stopping short of the end
    // means a malformed colour.
    if (std::from_chars(text.data() + 1, end, rgba, 16).ptr != end) return std::nullopt;
    // Without alpha the colour is opaque: "#FF8000" becomes 0xFF8000FF, which the shifts below
    // split into 1, about 0.5, 0 and 1.
    if (text.size() == 7) rgba = rgba << 8 | 0xFF;
    const auto channel = [rgba](int shift) { return static_cast<float>(rgba >> shift & 0xFF) / 255; };
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

/// The tags that are open. Each kind nests by itself.
class OpenTags {
public:
    // Keeps a reference, so the format must outlive this object.
    explicit OpenTags(const TextFormat& format) : _format(format) {}

    CharacterStyle Style() const {
        return {.size = _sizes.empty() ? _format.size : _sizes.back(),
                .weight = _bold > 0 ? FontWeight::Bold : _format.weight,
                .color = _colors.empty() ? std::nullopt : std::optional(_colors.back())};
    }

    /// Takes what stands between the angle brackets. False when that is no tag.
    bool Apply(std::string_view tag) {
        if (tag.starts_with("size=")) {
            const auto size = strings::Parse<float>(tag.substr(5));
            // Phrased as a negated range so that a NaN, which fails both comparisons, is refused
            // too.
            if (!size || !(*size > 0 && *size <= LargestSize)) return false;
            _sizes.push_back(*size);
        } else if (const auto color = tag.starts_with("color=") ? ParseColor(tag.substr(6)) : std::nullopt) {
            _colors.push_back(*color);
        } else if (tag == "b") {
            ++_bold;
        } else if (tag == "/size" && !_sizes.empty()) {
            // A closing tag needs an open one of its own kind, or it stays as text. Kinds may
            // overlap: in "<b><color=red></b>" bold ends while red goes on.
            _sizes.pop_back();
        } else if (tag == "/color" && !_colors.empty()) {
            _colors.pop_back();
        } else if (tag == "/b" && _bold > 0) {
            --_bold;
        } else {
            return false;
        }
        return true;
    }

private:
    const TextFormat& _format;
    std::vector<float> _sizes;
    std::vector<Color> _colors;
    int _bold = 0;
};

}  // namespace

std::vector<StyledCharacter> ReadCharacters(std::string_view text, const TextFormat& format) {
    std::vector<StyledCharacter> characters;
    characters.reserve(text.size());
    OpenTags tags(format);
    for (std::size_t offset = 0; offset < text.size();) {
        if (format.markup && text[offset] == '<') {
            const std::size_t close = text.find('>', offset);
            if (close != text.npos && tags.Apply(text.substr(offset + 1, close - offset - 1))) {
                offset = close + 1;
                continue;
            }
        }
        // Only one character is consumed after a refused tag. In "a < b <b>c" the first bracket
        // pairs with " b <b" and fails, yet the real tag is still found.
        const std::size_t start = offset;
        const char32_t value = utf8::Next(text, offset);
        characters.push_back({value, static_cast<int>(start), static_cast<int>(offset - start), tags.Style()});
    }
    return characters;
}

}  // namespace platform
