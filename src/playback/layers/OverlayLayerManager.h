#pragma once

#include <memory>

#include "foundation/Prelude.h"
#include "foundation/SceneSingleton.h"

namespace platform {
class Texture;
}

namespace RidizuZO {

/// Hands the picture to the headset's compositor as a layer, which is sharper than one drawn on the screen's meshes.
/// It holds the layer mode, which is off. Main thread only.
class OverlayLayerManager final : public SceneSingleton<OverlayLayerManager> {
public:
    enum class OverlayLayerShape {
        Quad = 0,
        Cylinder = 1,
        Cubemap = 2,
        OffcenterCubemap = 4,
        Equirect = 5,
        Fisheye = 9,
        HighResolutionImage = 10,
        None = 11,
    };
    enum class OverlayLayerTexType { Base, Image, Video };

    bool UseOverlay() const { return _useOverlay; }
    void SetUseOverlay(bool isOn) { _useOverlay = isOn; }

    /// Whether the picture is on a layer now.
    bool UseRealTimeOverlay() const { return false; }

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

    /// Frees the swap chain of a large picture.
    void ClearTexture();

    /// The frame texture of the layer in use, or null.
    std::shared_ptr<Texture> GetMediaTex() const;

    /// Puts the black layer that `ScreenFade` works on on a carrier in front of the eyes.
    void CreateImageScreen(SceneObject& carrier);
    Routine ScreenFade(float endAlpha, float seconds);

private:
    bool _useOverlay = false;
    bool _useOverlayUI = false;
};

}  // namespace RidizuZO
