#include "playback/layers/ZorvixOverlay.h"

#include "platform/core/Redraw.h"
#include "platform/headset/CameraRig.h"
#include "platform/headset/Headset.h"
#include "platform/render/PixelCopy.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/ProjectionMeshes.h"

namespace RidizuZO {
namespace {

using Shape = CompositorLayer::Shape;

constexpr int LargestKeptPicture = 6999;

std::optional<Shape> CompositorShape(OverlayLayerShape shape) {
    switch (shape) {
        case OverlayLayerShape::Quad: return Shape::Quad;
        case OverlayLayerShape::Cylinder: return Shape::Cylinder;
        case OverlayLayerShape::Equirect: return Shape::Equirect;
        default: return std::nullopt;
    }
}

}  // namespace

ZorvixOverlay::ZorvixOverlay(std::shared_ptr<Texture> texture) : _texture(std::move(texture)) {
    _layer.underlay = false;
}

bool ZorvixOverlay::SetTexAttr(int width, int height, OverlayLayerShape shape, MediaTextureType type) {
    const std::optional<Shape> known = CompositorShape(shape);
    if (!known) return false;
    const bool isMedia = type != MediaTextureType::Base;
    const LayerDescription wanted{.shape = *known,
                                  .size = glm::min(Vector2Int(width, height), Texture::MaxSize()),
                                  .mipmaps = isMedia && *known != Shape::Equirect,
                                  .usesColorScale = !isMedia};
    if (wanted == _layerDesc && type == _currentMediaTextureType) return false;
    _layerDesc = wanted;
    _currentMediaTextureType = type;
    _needReinit = true;
    return true;
}

bool ZorvixOverlay::ClearTexMsg() {
    const Vector2Int size = std::exchange(_layerDesc.size, {});
    return _currentMediaTextureType == MediaTextureType::Image && std::max(size.x, size.y) > LargestKeptPicture;
}

void ZorvixOverlay::SetSrcDestRects(const std::array<Rect, 2>& source, const std::array<Rect, 2>& destination) {
    _layer.source = source;
    _layer.destination = destination;
}

std::shared_ptr<Texture> ZorvixOverlay::GetTexRGBA() const {
    return _layer.HasPicture() && !_needReinit ? _layer.images->Stages()[size_t(_layer.images->Latest())] : nullptr;
}

void ZorvixOverlay::OnDisable() {
    if (!_texture) platform::redraw::SetFilmOnRuntimeLayer(false);
    _stageTargets.clear();
    _layer.images.reset();
    _needReinit = true;
}

void ZorvixOverlay::LateUpdate() {
    Headset& headset = Headset::Current();
    const bool isShown = headset.Input().userPresent && _layerDesc.size.x > 0 && _layerDesc.size.y > 0;
    if (isShown && _needReinit) CreateLayer();
    // The runtime composes a layer of its own images each time it shows a frame: the eyes need not be drawn again for
    // each of the film's frames. The engine composites any other layer into the eyes.
    const bool isOnRuntimeLayer = isShown && _layer.images && _layer.images->BelongsToRuntime();
    if (!_texture) platform::redraw::SetFilmOnRuntimeLayer(isOnRuntimeLayer);
    if (!isShown) return;
    LatchPicture(isOnRuntimeLayer);
    Place();
    headset.SubmitLayer(_layer);
}

void ZorvixOverlay::CreateLayer() {
    OnDisable();  // So that the old images and the new never take memory together.
    _layer.shape = _layerDesc.shape;
    _layer.images = Headset::Current().CreateLayerSwapchain(_layerDesc);
    for (const auto& stage : _layer.images->Stages()) _stageTargets.emplace_back(stage);
    _latchedFrame.reset();
    _needReinit = false;
}

void ZorvixOverlay::LatchPicture(bool isOnRuntimeLayer) {
    const VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
    const std::int64_t frame = _texture ? 0 : ZorvixPlayerGetFramesDrawn();
    if (std::exchange(_latchedFrame, frame) == frame) return;
    std::optional<platform::redraw::FilmFrame> film;
    if (isOnRuntimeLayer) film.emplace();
    const int stage = _layer.images->Acquire();
    const std::shared_ptr<Texture>& picture = _texture ? _texture : player.TexRGBA();
    RenderTarget& target = _stageTargets.at(size_t(stage));
    // A frame of the layer's own size and format is copied as it is stored: drawn, a 4K film's 30 frames a second took
    // software OpenGL some two cores.
    if (!picture || !CopyStoredPixels(*picture, *target.GetTexture())) Blit(picture, target);
    _layer.images->Release(stage);
}

void ZorvixOverlay::Place() {
    const CameraRig& rig = *CameraRig::Current();
    _layer.headLocked = Object().GetInParent<Camera>() != nullptr;
    const SceneObject& space = _layer.headLocked ? rig.CenterEyeAnchor() : rig.TrackingSpace();
    _layer.pose = space.WorldPose().Inverse() * Object().WorldPose();

    // Along its own axes, which a roll turns against those of a stretched parent.
    const glm::mat3 axes(Object().WorldFromLocal());
    _layer.size = Vector3(glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2]));
    if (_layer.shape == Shape::Equirect) _layer.size *= ProjectionMeshes::SphereRadius;
}

}  // namespace RidizuZO
