/*
 * Moves the picture between the ordinary meshes and a compositor layer. OverlayModelUpdate lets
 * OverlayLayerManager choose a shape from the medium's size and kind, then shows the mask of that
 * shape and turns the meshes off, or on again if no layer fits. OverlayModelUninit goes back to
 * the meshes in any case. ShapeCurvedLayer gives the curved mask and the layer the arc that
 * BuildCurve has worked out.
 */
#include "playback/screen/VideoTextureManager.h"

#include "foundation/LogHelper.h"
#include "media/records/MediaFileInfo.h"
#include "playback/layers/OverlayLayerManager.h"
#include "playback/screen/ProjectionMeshes.h"
#include "playback/screen/ScreenObjects.h"

namespace RidizuZO {
namespace {

using Shape = OverlayLayerManager::OverlayLayerShape;

void ShowMaskFor(const ScreenObjects& screen, Shape shape) {
    screen.underlayMaskQuad->Object().SetActive(shape == Shape::Quad);
    screen.underlayMaskCurve->Object().SetActive(shape == Shape::Cylinder);
}

}  // namespace

void VideoTextureManager::OverlayModelInit() {
    LogHelper::Info("_overlayPlaneGo and _overlaySphereGo SetActive: true");
    OverlayLayerManager::Singleton()->Init(*_objects->overlayPlaneGo, *_objects->overlaySphereGo);
}

void VideoTextureManager::OverlayModelUninit() {
    ShowMaskFor(*_objects, Shape::None);
    OverlayLayerManager::Singleton()->Uninit();
    AllNonOverlayPlaneSwitch(true);
}

void VideoTextureManager::OverlayRun() {
    if (_isCurveScreen) {
        // SetCurveScreen ends in ApplySetting and so in OverlayModelUpdate, which means that the
        // layer has its arc before its shape is chosen.
        SetCurveScreen();
    } else {
        OverlayModelUpdate();
    }
}

void VideoTextureManager::OverlayModelUpdate() {
    OverlayLayerManager& layers = *OverlayLayerManager::Singleton();
    const MediaPtr media = CurrentMedia();
    // Without layers or a medium, masks and meshes stay as they are.
    if (!layers.UseOverlay() || !media) return;

    using Type = OverlayLayerManager::OverlayLayerTexType;
    const Shape shape =
        layers.LayerUpdate(media->Width, media->Height, media->Is<PictureFileInfo>() ? Type::Image : Type::Video);
    AllNonOverlayPlaneSwitch(layers.IsNonOverlayShape(shape));
    ShowMaskFor(*_objects, shape);
}

void VideoTextureManager::AllNonOverlayPlaneSwitch(bool show) {
    const bool isCurved = _objects->curves.left->Object().IsActiveSelf();
    // A curved screen stands in for the flat planes, so these stay off even when the meshes come
    // back.
    for (const auto& plane : _objects->planes.Both()) plane->SetEnabled(show && !isCurved);
    for (const auto& curve : _objects->curves.Both()) curve->SetEnabled(show);
    for (const auto& container : _objects->sphereContainers.Both()) container->SetActive(show);
    LogHelper::Info("_leftSphereGo and _rightSphereGo SetActive: {}", show);
}

/// `size` is the arc's width, its height and its radius.
void VideoTextureManager::ShapeCurvedLayer(Vector3 size, float centreAhead) {
    constexpr float MaskGap = 0.05f;
    MeshRenderer& mask = *_objects->underlayMaskCurve;
    mask.mesh->SetData(ProjectionMeshes::CreateCylinderArc(size.x, size.y, size.z));
    mask.Object().SetLocalScale(size);
    // With a centre 19.81 ahead, the layer lies at z -19.81 and its mask at -19.76.
    mask.Object().SetLocalPosition({0, 0, MaskGap - centreAhead});
    _objects->overlayPlaneGo->SetLocalScale(size);
    _objects->overlayPlaneGo->SetLocalPosition({0, 0, -centreAhead});
}

}  // namespace RidizuZO
