#include "playback/layers/OverlayLayerManager.h"

namespace RidizuZO {

bool OverlayLayerManager::IsNonOverlayShape(OverlayLayerShape shape) const {
    using enum OverlayLayerShape;
    return shape == Cubemap || shape == HighResolutionImage || shape == Fisheye;
}

void OverlayLayerManager::Init(SceneObject&, SceneObject&) {}

void OverlayLayerManager::Uninit() {}

OverlayLayerManager::OverlayLayerShape OverlayLayerManager::LayerUpdate(int, int, OverlayLayerTexType) {
    return OverlayLayerShape::None;
}

void OverlayLayerManager::UpdateDisplayMode(float) {}

void OverlayLayerManager::ClearTexture() {}

std::shared_ptr<Texture> OverlayLayerManager::GetMediaTex() const {
    return nullptr;
}

void OverlayLayerManager::CreateImageScreen(SceneObject&) {}

Routine OverlayLayerManager::ScreenFade(float, float) {
    co_return;
}

}  // namespace RidizuZO
