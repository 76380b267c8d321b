/*
 * Decides what each eye sees, by putting the two eye materials on the current surfaces and turning
 * or shifting them by the 3D offset. The flags for one image and for exchanged eyes are stored
 * first, and the settings are applied again only when a flag has changed. Closing the settings
 * panel with a record loaded also renews the materials. The left side is the reference, which the
 * right side either copies or mirrors.
 */
#include "playback/screen/VideoTextureManager.h"

#include "foundation/ActionManager.h"
#include "playback/layers/OverlayLayerManager.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/ScreenObjects.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {
namespace {

// What one step of the 3D offset moves an eye's picture by.
constexpr float OffsetDegrees = 10.8f;
constexpr float OffsetShareOfFrame = 0.03f;

}  // namespace

void VideoTextureManager::SetForceMonoscopic(bool isMonoscopic) {
    if (std::exchange(_isForceMonoscopic, isMonoscopic) == isMonoscopic) return;
    ActionManager::OnForceMonoscopicChanged.Raise(isMonoscopic);
    ApplySetting();
}

void VideoTextureManager::SetExchangeEyeTexture(bool isExchanged) {
    if (std::exchange(_isExchangeEyeTexture, isExchanged) != isExchanged) ApplySetting();
}

void VideoTextureManager::SetPlaneVideoFullScreenSbs(bool isFull) {
    // The packing is an input of the aspect, so a change needs a refit.
    if (std::exchange(_planeVideoFullScreenSbs, isFull) != isFull) OnVideoRatioChange();
}

// A panel in front of a picture that seems nearer than it would strain the eyes.
bool VideoTextureManager::ShowsOneImage() const {
    return _isForceMonoscopic || InterfaceAnimation::Singleton()->IsPlayUIShow();
}

void VideoTextureManager::OnSettingPanelShow(SettingPanelType panel) {
    if (panel == SettingPanelType::None && CurrentMedia()) OtherSetting();
}

void VideoTextureManager::OtherSetting() {
    const auto& surfaces = _objects->For(_curTextureCategory, _curTextureAngleType);
    auto [left, right] = _objects->materials.For(_curTextureCategory, _curTextureAngleType);
    // Exchanged before the choice of one image, so with both in force the two eyes get the
    // material that is otherwise the right eye's.
    if (_isExchangeEyeTexture) std::swap(left, right);
    surfaces.left->material = left;
    surfaces.right->material = ShowsOneImage() ? left : right;
    SetOffset3DByForceMonoscopic();

    if (OverlayLayerManager& layers = *OverlayLayerManager::Singleton(); layers.UseOverlay())
        layers.UpdateDisplayMode(0);
    ZorvixFullScreenSubImgModified(false, 1);
    _objects->materials.SetShaderProperty({_curTextureCategory, _curTextureAngleType, _curTextureDirection});
}

void VideoTextureManager::SetOffset3D(float offset) {
    const float rightSign = _isForceMonoscopic ? 1 : -1;
    const float yaw = -OffsetDegrees * offset;
    TweenLocalRotation(*_objects->sphereContainers.left, Euler(0, yaw, 0), MoveSeconds);
    TweenLocalRotation(*_objects->sphereContainers.right, Euler(0, yaw * rightSign, 0), MoveSeconds);

    // Side by side, an eye's picture is half as wide, and so moves as far with half the share of the frame.
    const float steps = _curTextureDirection == TextureDirection::Same        ? 0
                        : _curTextureDirection == TextureDirection::TopBottom ? 2
                                                                              : 1;
    // For an offset of 2 this is 0.03 * 2 * 2 = 0.12 with top and bottom packing and 0.06 side by
    // side; monoscopic flips the sign.
    _objects->materials.SetHorizontalOffset(-rightSign * OffsetShareOfFrame * steps * offset);

    if (OverlayLayerManager& layers = *OverlayLayerManager::Singleton(); layers.UseOverlay())
        layers.UpdateDisplayMode(offset);
}

void VideoTextureManager::Offset3DWith3DEffect(bool isOn) {
    // A surrounding picture without packing has no second image to switch to.
    if (!IsFlat() && _curTextureDirection == TextureDirection::Same) return;
    auto [left, right] = _objects->materials.For(_curTextureCategory, _curTextureAngleType);
    if (_isExchangeEyeTexture) std::swap(left, right);
    _objects->For(_curTextureCategory, _curTextureAngleType).right->material = isOn ? right : left;
}

void VideoTextureManager::SetOffset3DByForceMonoscopic() {
    // Reads where the left container is at this moment, even halfway through a tween: 10 degrees
    // about y there gives -10 on the right, or 10 when one image is shown.
    Vector3 angles = _objects->sphereContainers.left->LocalEulerAngles();
    if (!ShowsOneImage()) angles.y = -angles.y;
    _objects->sphereContainers.right->SetLocalEulerAngles(angles);
}

}  // namespace RidizuZO
