#pragma once

#include <optional>

#include "platform/headset/CompositorLayer.h"
#include "playback/layers/OverlayLayerManager.h"

namespace RidizuZO {

/// A compositor layer at its object's pose, submitted late in each frame while it is enabled. The object's scale is
/// the size of a quad or a cylinder; a sphere is as large as the screen's own. Below the main camera it is locked to
/// the head. Disabling it frees its swap chain.
///
/// Each new frame of the player goes into the swap chain once, on the GPU, however often it is then shown.
class ZorvixOverlay final : public Component {
public:
    /// An underlay for the player's picture.
    ZorvixOverlay() = default;
    /// An overlay, in front of the scene, for a texture that never changes. Only it can take a colour scale.
    explicit ZorvixOverlay(std::shared_ptr<Texture> texture);

    /// True when that changed anything. A shape that the compositor does not have changes nothing.
    bool SetTexAttr(int width, int height, OverlayLayerShape shape, MediaTextureType type);

    /// Shows nothing until the next `SetTexAttr`. True when it showed a picture of more than 6999 pixels a side.
    bool ClearTexMsg();

    /// For each eye, the region of the picture and the region of the shape that it covers.
    void SetSrcDestRects(const std::array<Rect, 2>& source, const std::array<Rect, 2>& destination);
    void SetColorScale(Vector4 scale) { _layer.colorScale = scale; }

    /// The image that is on show, or null.
    std::shared_ptr<Texture> GetTexRGBA() const;

private:
    void OnDisable() override;
    void LateUpdate() override;

    void CreateLayer();
    /// Copies a new frame into the layer. `isOnRuntimeLayer` asks no redraw of the eyes for it.
    void LatchPicture(bool isOnRuntimeLayer);
    void Place();

    std::shared_ptr<Texture> _texture;
    MediaTextureType _currentMediaTextureType = MediaTextureType::Video;
    LayerDescription _layerDesc;
    CompositorLayer _layer;
    std::vector<RenderTarget> _stageTargets;
    std::optional<std::int64_t> _latchedFrame;
    bool _needReinit = true;
};

}  // namespace RidizuZO
