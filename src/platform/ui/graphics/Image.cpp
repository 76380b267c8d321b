/*
 * Paints a sprite by its kind, as a box, an icon glyph or a fitted picture, and paints nothing
 * without one. The fill is handed to the painter first, because it applies to the quads painted
 * after it.
 */
#include "platform/ui/graphics/Image.h"

#include "platform/render/Texture.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/text/Fonts.h"

namespace platform {
namespace {

Rect ScaledAboutCenter(const Rect& rect, Vector2 factor) {
    const Vector2 half = rect.Size() * factor / 2.0f;
    return Rect::Between(rect.Center() - half, rect.Center() + half);
}

void PaintIcon(Painter& painter, const Rect& rect, IconName icon, Color color) {
    const std::optional<GlyphId> glyph = fonts::FindIcon(icon.name);
    // The shorter side, so an icon in 200 by 100 is a centred square of 100.
    const float size = std::min(rect.width, rect.height);
    // Each icon fills the em square, which stands on the baseline.
    if (glyph) painter.PaintGlyph(*glyph, GlyphAtlas::Detail::Icon, rect.Center() - size / 2, size, color);
}

void PaintFitted(Painter& painter, Rect rect, TextureRegion region, ImageFit fit, Color color) {
    // Units per pixel on each axis; abs allows for a flipped region. A picture of 200 by 100 in a
    // square of 100 has a zoom of (0.5, 1): Contain shrinks the rectangle to 100 by 50, Cover
    // takes the middle half of the picture's width.
    const Vector2 zoom = rect.Size() / glm::abs(Vector2(region.texture->Size()) * region.uv.Size());
    if (fit == ImageFit::Contain) rect = ScaledAboutCenter(rect, std::min(zoom.x, zoom.y) / zoom);
    if (fit == ImageFit::Cover) region.uv = ScaledAboutCenter(region.uv, zoom / std::max(zoom.x, zoom.y));
    painter.PaintPicture(rect, region, color);
}

}  // namespace

void Image::SetTexture(std::shared_ptr<Texture> texture) {
    SetSprite(texture ? Sprite(TextureRegion{std::move(texture)}) : Sprite());
}

void Image::Paint(Painter& painter, const Rect& rect) const {
    // An empty side would make a zoom of zero, by which PaintFitted divides.
    if (rect.width <= 0 || rect.height <= 0) return;
    painter.SetFill(_fillMethod, _fillAmount);
    if (const auto* box = std::get_if<BoxShape>(&_sprite)) {
        painter.PaintBox(rect, *box, GetColor());
    } else if (const auto* icon = std::get_if<IconName>(&_sprite)) {
        PaintIcon(painter, rect, *icon, GetColor());
    } else if (const auto* region = std::get_if<TextureRegion>(&_sprite); region && region->texture) {
        PaintFitted(painter, rect, *region, _fit, GetColor());
    }
}

Tween TweenFillAmount(Image& image, float goal, float seconds) {
    return TweenValue(
        image, "fill", [&image] { return image.FillAmount(); }, [&image](float amount) { image.SetFillAmount(amount); },
        goal, seconds);
}

}  // namespace platform
