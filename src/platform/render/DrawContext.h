#pragma once

#include <optional>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTarget.h"

namespace platform {

enum class Eye { Left, Right };

/// The point of view of one pass.
struct View {
    Eye eye = Eye::Left;
    Vector3 position;
    Matrix4 clipFromWorld;

    /// False only when none of a box can be in the picture.
    bool MaySee(const Bounds& bounds, const Matrix4& worldFromLocal) const;
};

/// One pass of drawing into a viewport. When it ends, OpenGL is back in its default state. Passes do not nest.
class DrawContext {
public:
    /// With a background, clears colour and depth first.
    DrawContext(const Viewport& viewport, const View& view, std::optional<Color> background);
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    const View& GetView() const { return _view; }
    Vector2Int ViewportSize() const { return _size; }

    /// `overrides` take the place of the material's own properties for this call.
    void Draw(const GpuMesh& mesh, const Material& material, const Matrix4& worldFromLocal,
              const PropertyBlock* overrides = nullptr, IndexRange range = {});

private:
    View _view;
    Vector2Int _size;
    PropertyBlock _builtIns;
    int _unitsUsed = 0;
};

}  // namespace platform
