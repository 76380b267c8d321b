/*
 * Turns boxes, pictures and glyphs into fans of vertices in canvas space. A paint call picks its
 * brush and texture in Use, which closes the current piece of the mesh when either changes. Paint
 * then cuts the quad to the fill amount, VertexAt fills in the vertices, and PaintFan drops a fan
 * that lies wholly beyond one edge of the mask. The destructor closes the last piece, so a painter
 * has to end before its mesh is read.
 */
#include "platform/ui/drawing/Painter.h"

#include <array>

namespace platform {
namespace {

/// Room around a box for the pixels that its edge covers in part.
constexpr float Fringe = 2;
constexpr float ShadowAlpha = 0.7f;
/// Stands for the distance to a mask that is not there.
constexpr float Far = 1e4f;
/// The centre, the top, four corners and the end of a clockwise fill.
constexpr std::size_t MostCorners = 7;

Rect Grown(const Rect& rect, float by) {
    return Rect::Between(rect.Min() - by, rect.Max() + by);
}

/// Where a hand that has made part of a clockwise turn from the top meets the rectangle's edge.
Vector2 OnEdge(const Rect& rect, float turn) {
    const float angle = glm::radians(360 * turn);
    const Vector2 direction(std::sin(angle), std::cos(angle));
    // Dividing by the longer component pushes the direction out to a square, which the size then
    // stretches, so an eighth of a turn meets the corner whatever the proportions: (0.71, 0.71)
    // becomes (1, 1), the top right.
    return rect.Center() + direction / std::max(std::abs(direction.x), std::abs(direction.y)) * rect.Size() / 2.0f;
}

}  // namespace

Painter::Painter(CanvasMesh& mesh, GlyphAtlas& atlas, const CanvasContents::Visible& item,
                 const CanvasContents::Clip* clip)
    : _mesh(mesh), _atlas(atlas), _item(item), _clip(clip) {
    if (clip) _maskFromLocal = clip->maskFromCanvas * item.canvasFromLocal;
}

Painter::~Painter() {
    _mesh.ClosePiece(_brush, _texture);
}

void Painter::SetFill(FillMethod method, float amount) {
    _fillMethod = method;
    _fillAmount = amount;
}

void Painter::PaintBox(const Rect& rect, const BoxShape& shape, Color color) {
    if (rect.width <= 0 || rect.height <= 0) return;
    // Goes first, to lie under the box. A shadow of 8 is a box 2 lower, with 4 more radius and a
    // blur of 8.
    if (shape.shadow > 0) {
        const Rect below{rect.x, rect.y - shape.shadow / 4, rect.width, rect.height};
        PaintBox(below, {.radius = shape.radius + shape.shadow / 2, .blur = shape.shadow},
                 Color::Grey(0, ShadowAlpha * color.a));
    }
    const Vector2 half = rect.Size() / 2.0f;
    const Rect reach = Grown(rect, Fringe + shape.blur);
    const Color inside = shape.isHollow ? color.WithAlpha(0) : color;
    const Color border = shape.isHollow ? color : shape.borderColor.WithAlpha(shape.borderColor.a * color.a);
    Use(Brush::Box, nullptr);
    // The uv of a box is the offset from its centre in local units: a box 100 wide without blur
    // runs from -52 to 52.
    Paint({.rect = reach,
           .uv = Rect::Between(reach.Min() - rect.Center(), reach.Max() - rect.Center()),
           .topColor = Light(inside),
           .bottomColor = Light(inside * shape.bottomTint),
           .box = {half, std::min({shape.radius, half.x, half.y}), shape.border},
           .borderColor = Light(border),
           .blur = shape.blur});
}

void Painter::PaintPicture(const Rect& rect, const TextureRegion& region, Color color) {
    Use(Brush::Picture, region.texture);
    Paint({.rect = rect, .uv = region.uv, .topColor = Light(color)});
}

void Painter::PaintGlyph(GlyphId glyph, GlyphAtlas::Detail detail, Vector2 pen, float size, Color color) {
    const GlyphAtlas::Entry& entry = _atlas.Find(glyph, detail);
    if (!entry.region.texture) return;
    if (std::exchange(_glyphColor, color) != color) _glyphLight = Light(color);
    Use(Brush::Glyph, entry.region.texture);
    Paint({.rect = Rect::Between(pen + entry.quad.Min() * size, pen + entry.quad.Max() * size),
           .uv = entry.region.uv,
           .topColor = _glyphLight});
}

// Gives linear colour premultiplied by alpha. The colour's own alpha and the one inherited from
// the groups multiply, so 0.5 and 0.5 give 0.25.
Vector4 Painter::Light(Color color) const {
    const Vector4 light = color.Linear();
    const float alpha = color.a * _item.alpha;
    return {Vector3(light) * alpha, alpha};
}

void Painter::Use(Brush brush, const std::shared_ptr<Texture>& texture) {
    if (brush == _brush && texture == _texture) return;
    _mesh.ClosePiece(_brush, _texture);
    _brush = brush;
    _texture = texture;
}

void Painter::Paint(const Quad& quad) {
    if (_fillAmount <= 0 || quad.rect.width <= 0 || quad.rect.height <= 0) return;
    if (_fillAmount < 1 && _fillMethod == FillMethod::Clockwise) {
        // The corners that the hand has passed, at 1/8, 3/8, 5/8 and 7/8 of a turn, go between the
        // top and the hand itself. An amount of 0.5 gives five points, one above 0.875 all seven.
        std::vector corners{quad.rect.Center(), OnEdge(quad.rect, 0)};
        for (float turn = 0.125f; turn < _fillAmount; turn += 0.25f) corners.push_back(OnEdge(quad.rect, turn));
        corners.push_back(OnEdge(quad.rect, _fillAmount));
        return PaintFan(quad, corners);
    }
    const Vector2 low = quad.rect.Min();
    Vector2 high = quad.rect.Max();
    if (_fillAmount < 1) {
        const Axis axis = _fillMethod == FillMethod::FromLeft ? Horizontal : Vertical;
        // The cut is measured on the item's rectangle, so that several quads of one item share one
        // edge: with an item from 0 to 200 at 0.5, a quad from 120 to 140 shrinks to no width.
        high[axis] = std::clamp((_item.rect.Min() + _item.rect.Size() * _fillAmount)[axis], low[axis], high[axis]);
    }
    PaintFan(quad, std::array{low, Vector2(low.x, high.y), high, Vector2(high.x, low.y)});
}

void Painter::PaintFan(const Quad& quad, std::span<const Vector2> corners) {
    std::array<CanvasVertex, MostCorners> vertices;
    // Keeps the greatest distance inside for each mask edge. If one of the four is not above zero,
    // no corner lies inside that edge and the fan cannot show.
    Vector4 deepest(-Far);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        vertices[i] = VertexAt(quad, corners[i]);
        deepest = glm::max(deepest, vertices[i].clipDistances);
    }
    const bool isMaskedOut = std::min({deepest.x, deepest.y, deepest.z, deepest.w}) <= 0;
    if (!isMaskedOut) _mesh.AddFan(std::span(vertices).first(corners.size()));
}

CanvasVertex Painter::VertexAt(const Quad& quad, Vector2 point) const {
    // Measured on the whole quad even when a fill has cut it, so a partly filled picture is
    // cropped, not squeezed. Paint has ruled out a zero size.
    const Vector2 across = (point - quad.rect.Min()) / quad.rect.Size();
    CanvasVertex vertex{.position = _item.canvasFromLocal * Vector4(point, 0, 1),
                        .uv = quad.uv.Min() + quad.uv.Size() * across,
                        .color = glm::mix(quad.bottomColor, quad.topColor, across.y),
                        .box = quad.box,
                        .borderColor = quad.borderColor,
                        .clipDistances = Vector4(Far),
                        .mask = {0, 0, Far, Far},
                        .maskRadiusAndBlur = {0, quad.blur}};
    if (_clip) {
        const Vector2 inMask = _maskFromLocal * Vector4(point, 0, 1);
        // Distances in from the low and high edges, negative outside: x at 30 in bounds from 0 to
        // 100 gives 30 and 70.
        vertex.clipDistances = {inMask - _clip->bounds.Min(), _clip->bounds.Max() - inMask};
        vertex.mask = {inMask - _clip->rounded.Center(),
                       _clip->radius > 0 ? _clip->rounded.Size() / 2.0f : Vector2(Far)};
        vertex.maskRadiusAndBlur.x = _clip->radius;
    }
    return vertex;
}

}  // namespace platform
