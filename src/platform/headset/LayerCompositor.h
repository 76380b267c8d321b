#pragma once

#include <optional>

#include "platform/headset/Headset.h"

namespace platform {

/// Does a runtime's work for the layers that no runtime takes: all of them in a window, and in a headset those of a
/// kind that its runtime lacks. They become part of the eyes' pictures. Main thread only.
class LayerCompositor {
public:
    LayerCompositor();

    /// Draws what an eye's camera sees, between this frame's underlays and overlays. The camera is a child of tracking
    /// space. While there is an underlay, of either compositor, the camera's background lets it through.
    void Render(const Headset& headset, Camera& camera, const Viewport& viewport, Eye eye);

private:
    void DrawLayers(DrawContext& context, const Headset& headset, bool underlays);
    void RenderScene(const Camera& camera, Vector2Int size, int samples, Eye eye);

    std::array<Mesh, 3> _grids;  // By shape.
    Material _layerMaterial;
    Material _sceneMaterial;
    std::optional<RenderTarget> _scene;  // Only while there is an underlay of ours.
    int _samples = 1;
};

}  // namespace platform
