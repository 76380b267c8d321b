#pragma once

#include <map>
#include <memory>

#include "platform/ui/graphics/Sprite.h"
#include "platform/ui/text/FontFace.h"

namespace platform {

/// The distance fields of the glyphs that have been drawn, packed into textures. One field serves every size. A texture
/// holds about two thousand Latin glyphs or a thousand Chinese ones, and another is begun when it is full. Main thread.
class GlyphAtlas {
public:
    struct Entry {
        TextureRegion region;  ///< Without a texture for a glyph that has no outline.
        Rect quad;             ///< What the region covers, in ems from the pen.
    };

    /// Icons are shown larger than letters, so they get finer fields.
    enum class Detail { Text = 48, Icon = 96 };

    /// The atlas of all canvases. It lives for as long as anything holds it.
    static std::shared_ptr<GlyphAtlas> Shared();

    /// Makes the field on first use.
    const Entry& Find(GlyphId glyph, Detail detail);

private:
    Entry Add(GlyphId glyph, float texelsPerEm);
    Vector2Int Allocate(Vector2Int size);

    std::map<GlyphId, Entry> _entries;
    std::shared_ptr<Texture> _page;  // Is filled in shelves, from the bottom up.
    Vector2Int _next;
    int _shelfHeight = 0;
};

}  // namespace platform
