#pragma once

#include "platform/ui/drawing/CanvasMesh.h"
#include "platform/ui/drawing/GlyphAtlas.h"
#include "platform/ui/graphics/CanvasContents.h"
#include "platform/ui/graphics/Image.h"

namespace platform {

/// What one graphic paints with, in its own space. It applies the graphic's place, its canvas groups and its masks.
class Painter {
public:
    Painter(CanvasMesh& mesh, GlyphAtlas& atlas, const CanvasContents::Visible& item, const CanvasContents::Clip* clip);
    /// Hands the last of the painting to the mesh.
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    /// From here on shows only a part of the graphic's rectangle.
    void SetFill(FillMethod method, float amount);

    void PaintBox(const Rect& rect, const BoxShape& shape, Color color);
    void PaintPicture(const Rect& rect, const TextureRegion& region, Color color);
    void PaintGlyph(GlyphId glyph, GlyphAtlas::Detail detail, Vector2 pen, float size, Color color);

private:
    struct Quad {
        Rect rect;
        Rect uv;
        Vector4 topColor;
        Vector4 bottomColor = topColor;
        Vector4 box;
        Vector4 borderColor;
        float blur = 0;
    };

    Vector4 Light(Color color) const;
    void Use(Brush brush, const std::shared_ptr<Texture>& texture);
    void Paint(const Quad& quad);
    void PaintFan(const Quad& quad, std::span<const Vector2> corners);
    CanvasVertex VertexAt(const Quad& quad, Vector2 point) const;

    CanvasMesh& _mesh;
    GlyphAtlas& _atlas;
    const CanvasContents::Visible& _item;
    const CanvasContents::Clip* _clip;
    Matrix4 _maskFromLocal;
    Brush _brush = Brush::Box;
    std::shared_ptr<Texture> _texture;
    FillMethod _fillMethod = FillMethod::FromLeft;
    float _fillAmount = 1;
    // The glyphs of a text nearly always share their colour, and converting one is slow.
    Color _glyphColor = Color::Clear();
    Vector4 _glyphLight;
};

}  // namespace platform
