#pragma once

#include <array>

#include "platform/render/Renderer.h"
#include "platform/ui/drawing/CanvasMesh.h"
#include "platform/ui/graphics/Canvas.h"

namespace platform {

class GlyphAtlas;

/// Draws the canvas beside it, which adds it. Its mesh is made again only in a frame in which the canvas has changed.
class CanvasRenderer final : public Renderer {
public:
    /// After everything in the room, and before what covers the whole view.
    static constexpr int Queue = (queue::Transparent + queue::Overlay) / 2;

    CanvasRenderer(Canvas& canvas, const Canvas::Options& options);

    void Prepare() override;
    DrawOrder Order() const override;
    void Draw(DrawContext& context) override;

    /// The draw calls for one eye.
    std::size_t BatchCount() const { return _mesh.Batches().size(); }

private:
    Ref<Canvas> _canvas;
    Canvas::Options _options;
    std::shared_ptr<GlyphAtlas> _atlas;
    std::array<Material, 3> _materials;  // By Brush.
    PropertyBlock _properties;
    CanvasMesh _mesh;      // What the GPU has.
    CanvasMesh _nextMesh;  // Made anew, and kept for its room.
    GpuMesh _gpuMesh;
    std::size_t _revision = 0;
};

}  // namespace platform
