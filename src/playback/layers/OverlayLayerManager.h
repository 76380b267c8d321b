#pragma once

#include <memory>

#include "foundation/Prelude.h"
#include "foundation/SceneSingleton.h"
#include "platform/core/EnumNames.h"
#include "platform/scene/Tween.h"

namespace platform {
class Texture;
}

namespace RidizuZO {

class ZorvixOverlay;

NAMED_ENUM(OverlayLayerShape, Quad = 0, Cylinder = 1, Cubemap = 2, Equirect = 5, Fisheye = 9, HighResolutionImage = 10,
           None = 11);

/// What a layer shows: a texture of its own, or the player's picture.
NAMED_ENUM(MediaTextureType, Base = 0, Image = 1, Video = 2);

/// Hands the picture to the headset's compositor as a layer, which is sharper than one drawn on the screen's meshes.
/// It chooses the layer's shape and each eye's part of it. OpenXR has no fisheye layer, so that shape stays on the
/// meshes, as do cubemaps and the largest pictures. Main thread only.
class OverlayLayerManager final : public SceneSingleton<OverlayLayerManager> {
public:
    using OverlayLayerShape = RidizuZO::OverlayLayerShape;
    using OverlayLayerTexType = MediaTextureType;

    /// The layer mode. Switching it off takes effect when the next medium opens.
    bool UseOverlay() const { return _useOverlay; }
    void SetUseOverlay(bool isOn);

    /// Whether the layer mode is on, and the picture has not fallen back on the meshes.
    bool UseRealTimeOverlay() const { return _useOverlay && !IsNonOverlayShape(_overlayShape); }

    /// Whether the play interface is up, so that fades have to cover layers too.
    bool UseOverlayUI() const { return _useOverlayUI; }
    void SetUseOverlayUI(bool isUp) { _useOverlayUI = isUp; }

    /// Whether a picture of this shape stays on the meshes.
    bool IsNonOverlayShape(OverlayLayerShape shape) const;

    /// Puts a layer on each of the screen's two carriers.
    void Init(SceneObject& planeCarrier, SceneObject& sphereCarrier);
    void Uninit();

    /// Chooses and sizes the layer for the present projection.
    OverlayLayerShape LayerUpdate(int width, int height, OverlayLayerTexType type);

    /// Gives each eye its part of the layer. 0 stands for the current record's 3D offset.
    void UpdateDisplayMode(float offset3D);

    /// Takes the picture off the layers until the next `LayerUpdate`, and frees the swap chain of a large one.
    void ClearTexture();

    /// The frame texture of the layer in use, or null.
    std::shared_ptr<Texture> GetMediaTex() const;

    /// Puts the black layer that `ScreenFade` works on on a carrier in front of the eyes.
    void CreateImageScreen(SceneObject& carrier);
    Routine ScreenFade(float endAlpha, float seconds);

private:
    void SingletonAwake() override;

    OverlayLayerShape CalCurShape();
    void SetTextureAttr(int width, int height, OverlayLayerShape shape, OverlayLayerTexType type);
    void PlaceCarrier(OverlayLayerShape shape) const;

    Ref<ZorvixOverlay> _overlayPlane;
    Ref<ZorvixOverlay> _overlaySphere;
    Ref<ZorvixOverlay> _overlayCom;  // The one for the present projection.
    OverlayLayerShape _overlayShape = OverlayLayerShape::None;
    Ref<ZorvixOverlay> _fadeOverlay;
    Tween _fadeTweenerOverlay;
    float _fadeAlpha = 0;
    bool _useOverlay = false;
    bool _useOverlayUI = false;
};

}  // namespace RidizuZO
