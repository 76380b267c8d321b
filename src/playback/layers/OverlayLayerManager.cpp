/*
 * Decides whether a compositor layer or the meshes show the picture, and sets that layer up.
 * `LayerUpdate` derives the shape from the texture manager's state, enables at most one of the two
 * picture layers, and hands it its size and each eye's rectangles. `Init` has to come first, or
 * `LayerUpdate` returns `None`. `_overlayCom` and `_overlayShape` carry the choice over to later
 * calls. The black layer for fades is separate and keeps its own state.
 */
#include "playback/layers/OverlayLayerManager.h"

#include <cstdint>

#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/records/MediaFileInfo.h"
#include "playback/layers/ZorvixOverlay.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/ProjectionMeshes.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {
namespace {

using enum OverlayLayerShape;

constexpr int MaxQuadCylinderWidthHeight = 9000;
constexpr int MaxEquirectWidthHeight = 13500;
/// Flat video of more pixels than this would have its layer rendered with a lower shading rate, where the renderer
/// offers one.
constexpr std::int64_t RescaleResolutionFloor = 20'000'000;

/// What one step of the 3D offset moves an eye's picture by, and the least offset that counts.
constexpr float OffsetShareOfShape = 0.03f;
constexpr float LeastOffset = 0.01f;

bool IsPlane(OverlayLayerShape shape) {
    return shape == Quad || shape == Cylinder;
}

// The left eye's part comes first. In a top-bottom picture that is the half from 0.5 up, as y
// counts from the bottom.
std::array<Rect, 2> SourceRects(const VideoTextureManager& screen) {
    Rect left{0, 0, 1, 1}, right = left;
    if (screen.CurTextureDirection() == TextureDirection::SideBySide) {
        left = {0, 0, 0.5f, 1};
        right = {0.5f, 0, 0.5f, 1};
    } else if (screen.CurTextureDirection() == TextureDirection::TopBottom) {
        left = {0, 0.5f, 1, 0.5f};
        right = {0, 0, 1, 0.5f};
    }
    if (screen.IsExchangeEyeTexture()) std::swap(left, right);
    // While the play interface is up, both eyes get the same image. This follows the swap, so an
    // exchanged picture shows its other half.
    const bool showsOneImage = screen.IsForceMonoscopic() || InterfaceAnimation::Singleton()->IsPlayUIShow();
    return {left, showsOneImage ? left : right};
}

// The sign decides which eye's rectangle starts further in. With a width of 1, an offset of 2
// gives a shift of 0.06, so the right eye's starts at 0.06; with -2 the left eye's does. Offsets
// up to 0.01 leave both at 0.
std::array<Rect, 2> DestinationRects(float width, float offset3D) {
    const float shift = std::abs(offset3D) > LeastOffset ? offset3D * OffsetShareOfShape : 0;
    if (shift > 0) return {Rect{0, 0, width - shift, 1}, Rect{shift, 0, width, 1}};
    return {Rect{-shift, 0, width, 1}, Rect{0, 0, width + shift, 1}};
}

}  // namespace

void OverlayLayerManager::SingletonAwake() {
    SetUseOverlay(PlayerPrefsSetting::GetOverlaySwitcher());
}

void OverlayLayerManager::SetUseOverlay(bool isOn) {
    // The new value is stored even when this returns early, as it does before `CreateImageScreen`
    // has made the fade layer.
    if (std::exchange(_useOverlay, isOn) == isOn || !_fadeOverlay) return;
    _fadeOverlay->SetEnabled(false);
}

bool OverlayLayerManager::IsNonOverlayShape(OverlayLayerShape shape) const {
    return shape == Cubemap || shape == HighResolutionImage || shape == Fisheye;
}

// ---- The picture's layers ----

void OverlayLayerManager::Init(SceneObject& planeCarrier, SceneObject& sphereCarrier) {
    _overlayPlane = planeCarrier.Add<ZorvixOverlay>();
    _overlaySphere = sphereCarrier.Add<ZorvixOverlay>();
    Uninit();
}

void OverlayLayerManager::Uninit() {
    if (!_overlayPlane || !_overlaySphere) return;
    _overlayPlane->SetEnabled(false);
    _overlaySphere->SetEnabled(false);
    _overlayShape = None;
}

// Also points `_overlayCom` at the layer for the projection. Fisheye and EAC return before that,
// so it then still holds the previous layer, or null if there was none.
OverlayLayerShape OverlayLayerManager::CalCurShape() {
    const VideoTextureManager& screen = *VideoTextureManager::Singleton();
    if (screen.CurTextureCategory() == TextureCategory::Fisheye) return Fisheye;
    if (screen.CurTextureCategory() == TextureCategory::Eac) return Cubemap;
    const bool isFlat = screen.CurTextureAngleType() == TextureAngleType::NoVR;
    _overlayCom = isFlat ? _overlayPlane : _overlaySphere;
    if (!isFlat) return Equirect;
    return screen.IsCurveScreen() ? Cylinder : Quad;
}

OverlayLayerShape OverlayLayerManager::LayerUpdate(int width, int height, OverlayLayerTexType type) {
    if (!_overlayPlane || !_overlaySphere) return None;
    OverlayLayerShape shape = CalCurShape();
    const int largest = IsPlane(shape) ? MaxQuadCylinderWidthHeight : MaxEquirectWidthHeight;
    // Only still images fall back for their size. One of 10000 x 5000 leaves the layer on a flat
    // screen, where 9000 is the limit, but keeps it on a sphere, where 13500 is.
    if (type == OverlayLayerTexType::Image && !IsNonOverlayShape(shape) && std::max(width, height) > largest) {
        shape = HighResolutionImage;
    }

    const bool isNewShape = std::exchange(_overlayShape, shape) != shape;
    // For a shape that stays on the meshes both conditions are false, so neither layer covers
    // them.
    _overlayPlane->SetEnabled(IsPlane(shape));
    _overlaySphere->SetEnabled(shape == Equirect);
    // Has to return here, since `_overlayCom` may be null or belong to an earlier projection.
    if (IsNonOverlayShape(shape)) return shape;

    SetTextureAttr(width, height, shape, type);
    if (isNewShape) PlaceCarrier(shape);
    UpdateDisplayMode(0);
    return shape;
}

// The pixel count is taken in 64 bits, as the product of two large sides could overflow an int.
void OverlayLayerManager::SetTextureAttr(int width, int height, OverlayLayerShape shape, OverlayLayerTexType type) {
    // The renderers here have no shading rate to lower, so the flag is only reported; the layer is drawn as any other.
    const bool useShadingRate =
        IsPlane(shape) && type == OverlayLayerTexType::Video && std::int64_t{width} * height > RescaleResolutionFloor;
    LogHelper::Info("OverlayLayerManager Msg, type: {}, shape: {}, useShadingRate: {}, w = {}, h = {}.", type, shape,
                    useShadingRate, width, height);
    _overlayCom->SetTexAttr(width, height, shape, type);
}

/// A cylinder is placed with the curved screen.
void OverlayLayerManager::PlaceCarrier(OverlayLayerShape shape) const {
    if (shape == Cylinder) return;
    SceneObject& carrier = _overlayCom->Object();
    carrier.SetLocalPose({});
    // A sphere keeps scale 1 because `ZorvixOverlay::Place` multiplies by the sphere's radius
    // itself.
    carrier.SetLocalScale(shape == Quad ? ProjectionMeshes::PlaneSize : 1);
}

void OverlayLayerManager::UpdateDisplayMode(float offset3D) {
    if (!_overlayCom) return;
    const VideoTextureManager& screen = *VideoTextureManager::Singleton();
    if (screen.CurTextureCategory() != TextureCategory::Normal) return;

    const MediaPtr& media = VideoPlayerCtrl::Singleton()->CurrentMediaFileInfo();
    // An offset below 0.01 counts as not given and is replaced by the record's. The next line
    // comes after this so that a picture without separate eye images drops the record's offset
    // too.
    if (std::abs(offset3D) < LeastOffset && media) offset3D = media->Offset3D;
    if (screen.CurTextureDirection() == TextureDirection::Same) offset3D = 0;
    // A 180-degree picture covers only half of the sphere's width.
    const float width = screen.CurTextureAngleType() == TextureAngleType::Angle180 ? 0.5f : 1;
    _overlayCom->SetSrcDestRects(SourceRects(screen), DestinationRects(width, offset3D));
}

void OverlayLayerManager::ClearTexture() {
    for (const Ref<ZorvixOverlay>& layer : {_overlayPlane, _overlaySphere}) {
        // `ClearTexMsg` stands before the test for enabled because it empties the layer's size,
        // which a disabled layer needs as well. With no size, `LateUpdate` makes no new swap chain
        // after the switch off and on below.
        if (!layer || !layer->ClearTexMsg() || !layer->IsEnabled()) continue;
        layer->SetEnabled(false);
        layer->SetEnabled(true);
    }
    if (IsNonOverlayShape(_overlayShape)) _overlayShape = None;
}

std::shared_ptr<Texture> OverlayLayerManager::GetMediaTex() const {
    return _overlayCom ? _overlayCom->GetTexRGBA() : nullptr;
}

// ---- The fade ----

void OverlayLayerManager::CreateImageScreen(SceneObject& carrier) {
    _fadeOverlay = carrier.Add<ZorvixOverlay>(Texture::Solid(Color::Black()));
    // `Base` is what gives the layer a colour scale, through which `ScreenFade` sets its opacity.
    _fadeOverlay->SetTexAttr(2, 2, Quad, OverlayLayerTexType::Base);
    _fadeOverlay->SetColorScale({1, 1, 1, 0});
    _fadeOverlay->SetEnabled(false);
}

// Starts from the alpha that the last fade reached, so a fade that is cut short goes on without a
// jump. `CreateImageScreen` has to have run.
Routine OverlayLayerManager::ScreenFade(float endAlpha, float seconds) {
    const auto setAlpha = [this](float alpha) {
        _fadeAlpha = alpha;
        // Blending is in linear light, in which half of white still looks bright.
        _fadeOverlay->SetColorScale({1, 1, 1, 1 - Color::Grey(1 - alpha).Linear().r});
    };
    // Otherwise two tweens would write `_fadeAlpha` at once.
    _fadeTweenerOverlay.Kill();
    _fadeOverlay->SetEnabled(true);
    // A fade to 0 ends with the layer disabled; after any other it stays on and keeps covering the
    // view.
    _fadeTweenerOverlay = TweenValue(
                              *this, "fadeAlpha", [this] { return _fadeAlpha; }, setAlpha, endAlpha, seconds)
                              .SetEase(Ease::InOutQuad)
                              .OnComplete([this] { _fadeOverlay->SetEnabled(!Approximately(_fadeAlpha, 0)); });
    co_await Delay(seconds);
}

}  // namespace RidizuZO
