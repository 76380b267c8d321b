/*
 * Makes a distance field for each glyph on first request and packs it into a square texture page,
 * shelf by shelf. Find answers from the map or has Add make the field, reserve a place through
 * Allocate and work out which part of the page to draw where.
 */
#include "platform/ui/drawing/GlyphAtlas.h"

#include "platform/render/Texture.h"
#include "platform/ui/text/DistanceField.h"

namespace platform {
namespace {

constexpr int PageSide = 2048;

}  // namespace

std::shared_ptr<GlyphAtlas> GlyphAtlas::Shared() {
    // Weak, so this does not keep the atlas alive: once its last holder lets go, the next call
    // makes an empty one.
    static std::weak_ptr<GlyphAtlas> current;
    std::shared_ptr<GlyphAtlas> atlas = current.lock();
    if (!atlas) current = atlas = std::make_shared<GlyphAtlas>();
    return atlas;
}

const GlyphAtlas::Entry& GlyphAtlas::Find(GlyphId glyph, Detail detail) {
    const auto known = _entries.find(glyph);
    if (known != _entries.end()) return known->second;
    // The detail counts only on a glyph's first request. A std::map keeps its elements in place,
    // so returned references outlast later insertions.
    return _entries.emplace(glyph, Add(glyph, static_cast<float>(detail))).first->second;
}

GlyphAtlas::Entry GlyphAtlas::Add(GlyphId glyph, float texelsPerEm) {
    const DistanceField field = MakeDistanceField(glyph.face->Outline(glyph.index), texelsPerEm);
    const Vector2Int size(field.width, field.height);
    // The empty entry is stored too, so such a glyph is not tried again.
    if (field.texels.empty() || std::max(size.x, size.y) > PageSide) return {};

    const Vector2Int corner = Allocate(size);
    _page->SetPixels(corner, size, field.texels);
    // From centre to centre of the outermost texels, so that no neighbour is ever read.
    const Vector2 low(0.5f);
    const Vector2 high = Vector2(size) - 0.5f;
    const auto uv = [&](Vector2 texel) { return (Vector2(corner) + texel) / static_cast<float>(PageSide); };
    // The quad is trimmed by the same half texel as the region, which keeps the glyph's scale and
    // place.
    return {.region = {_page, Rect::Between(uv(low), uv(high))},
            .quad = Rect::Between(field.origin + low / texelsPerEm, field.origin + high / texelsPerEm)};
}

Vector2Int GlyphAtlas::Allocate(Vector2Int size) {
    // A glyph 20 wide at x 2040 does not fit in 2048, so a new shelf starts above the tallest
    // glyph of the last.
    if (_next.x + size.x > PageSide) _next = {0, _next.y + std::exchange(_shelfHeight, 0)};
    if (!_page || _next.y + size.y > PageSide) {
        const std::vector<std::uint8_t> farOutside(PageSide * PageSide);
        _page = Texture::Create(Vector2Int(PageSide), farOutside, {.format = TextureFormat::R8});
        _next = {};
        _shelfHeight = 0;
    }
    _shelfHeight = std::max(_shelfHeight, size.y);
    return std::exchange(_next, {_next.x + size.x, _next.y});
}

}  // namespace platform
