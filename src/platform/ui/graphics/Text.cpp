#include "platform/ui/graphics/Text.h"

#include <limits>
#include <unordered_set>

#include "platform/core/Utf8.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/text/Localization.h"
#include "platform/ui/text/ShapedText.h"
#include "platform/ui/text/TextLayout.h"

namespace platform {
namespace {

constexpr float Unbounded = std::numeric_limits<float>::infinity();

/// One subscription serves them all: a subscription for each would make building a thousand labels quadratic.
std::unordered_set<Text*> allTexts;

/// The layout in the box that was last asked for.
class LayoutSlot {
public:
    const TextLayout& In(Vector2 box, const ShapedText& text, const TextFormat& format) {
        if (std::exchange(_box, box) != box) _layout = LayOutText(text, format, box);
        return _layout;
    }

private:
    std::optional<Vector2> _box;
    TextLayout _layout;
};

}  // namespace

/// Made when it is first needed, so that a text which is never measured or seen is never shaped.
struct Text::Cache {
    ShapedText shaped;
    LayoutSlot unwrapped;
    LayoutSlot wrapped;
    LayoutSlot shown;
};

Text::Text(const TextFormat& format, Caption caption)
    : _format(format), _caption(std::move(caption)), _text(_caption.Resolve()) {
    // Also those without a term: the language picks the forms of Chinese characters.
    [[maybe_unused]] static const bool followsLanguage = [] {
        static const Subscriber forEver;
        localization::OnLanguageChanged.Subscribe(&forEver, [] {
            for (Text* text : allTexts) {
                if (!text->IsDestroyed()) text->Refresh();
            }
        });
        return true;
    }();
    allTexts.insert(this);
}

Text::~Text() {
    allTexts.erase(this);
}

void Text::SetText(Caption caption) {
    if (caption == _caption) return;
    _caption = std::move(caption);
    Refresh();
}

void Text::SetFormat(const TextFormat& format) {
    if (std::exchange(_format, format) != format) Refresh();
}

bool Text::IsCut() const {
    return Layout().isCut;
}

float Text::Advance(char32_t character) const {
    return ShapeText(utf8::Encode(character), _format).characters.front().advance;
}

const TextLayout& Text::Layout() const {
    return Cached().shown.In(RectOf(*this).Size(), Cached().shaped, _format);
}

float Text::ContentSize(Axis axis) const {
    LayoutSlot& slot = axis == Horizontal ? Cached().unwrapped : Cached().wrapped;
    const float width = axis == Horizontal ? Unbounded : RectOf(*this).Width();
    return slot.In({width, Unbounded}, Cached().shaped, _format).size[axis];
}

void Text::Paint(Painter& painter, const Rect& rect) const {
    const Vector2 topLeft(rect.x, rect.y + rect.height);
    for (const TextLayout::Glyph& glyph : Layout().glyphs) {
        const Color color = glyph.color ? glyph.color->WithAlpha(glyph.color->a * Alpha()) : GetColor();
        painter.PaintGlyph(glyph.id, GlyphAtlas::Detail::Text, topLeft + glyph.pen, glyph.size, color);
    }
}

void Text::OnAdded() {
    RectOf(*this).MarkLayoutStale();
}

Text::Cache& Text::Cached() const {
    if (!_cache) _cache = std::make_unique<Cache>(Cache{ShapeText(_text, _format)});
    return *_cache;
}

void Text::Refresh() {
    _text = _caption.Resolve();
    _cache.reset();
    RectOf(*this).MarkLayoutStale();
    Repaint();
}

}  // namespace platform
