#include "platform/ui/drawing/CanvasRenderer.h"

#include <glm/gtc/matrix_access.hpp>

#include "platform/ui/drawing/Painter.h"

namespace platform {
namespace {

/// In metres. A canvas that is not depth tested takes part in the test as if it were no further off than this, so that
/// only what the user holds can hide it.
constexpr float ArmsReach = 0.8f;

Material MaterialFor(std::string shader) {
    return Material(std::move(shader), RenderState::Transparent(BlendMode::Premultiplied));
}

float DepthAt(const View& view, float distance) {
    const Vector3 forward = Normalized(glm::row(view.clipFromWorld, 3));
    const Vector4 clip = view.clipFromWorld * Vector4(view.position + forward * distance, 1);
    return clip.z / clip.w;
}

}  // namespace

CanvasRenderer::CanvasRenderer(Canvas& canvas, const Canvas::Options& options)
    : _canvas(canvas),
      _options(options),
      _atlas(GlyphAtlas::Shared()),
      _materials{MaterialFor("CanvasBox"), MaterialFor("CanvasGlyph"), MaterialFor("CanvasPicture")} {}

void CanvasRenderer::Prepare() {
    if (!_canvas || !_canvas->IsEnabled() || _canvas != Canvas::RootOf(Object())) {
        _revision = 0;
        return _mesh.Clear();
    }
    const CanvasContents& contents = _canvas->Contents();
    if (std::exchange(_revision, contents.Revision()) == contents.Revision()) return;

    _nextMesh.Clear();
    for (const CanvasContents::Visible& item : contents.Visibles()) {
        Painter painter(_nextMesh, *_atlas, item, contents.ClipAt(item.clip));
        item.graphic->Paint(painter, item.rect);
    }
    // A change that shows nothing new, as a list that grows below what is in view, uploads nothing and so asks for no
    // redraw.
    if (_nextMesh.DrawsAsSame(_mesh)) return;
    std::swap(_mesh, _nextMesh);
    _mesh.UploadTo(_gpuMesh);
}

DrawOrder CanvasRenderer::Order() const {
    return {Queue, _options.sortingOrder, Object().Position()};
}

void CanvasRenderer::Draw(DrawContext& context) {
    _properties.SetFloat("_FurthestDepth", _options.isDepthTested ? 1 : DepthAt(context.GetView(), ArmsReach));
    IndexRange range{0, 0};
    for (const CanvasMesh::Batch& batch : _mesh.Batches()) {
        range = {range.first + range.count, static_cast<std::uint32_t>(batch.indices.size())};
        _properties.SetTexture("_MainTex", batch.texture);
        context.Draw(_gpuMesh, _materials[static_cast<int>(batch.brush)], Object().WorldFromLocal(), &_properties,
                     range);
    }
}

}  // namespace platform
