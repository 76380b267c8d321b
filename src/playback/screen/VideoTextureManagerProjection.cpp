/*
 * Keeps category, angle type and direction as one state and turns it into active meshes.
 * SetCurTextureTypeByIndex splits an index among three setters, each of which stores its part,
 * raises its event and calls ApplySetting. A new angle type also passes through SwitchFlatAndVR,
 * which clears the drag rotations and turns the sphere or the flat screen for the new projection.
 * ApplySetting then works from the stored state alone, helped by the current medium's size and
 * path.
 */
#include "playback/screen/VideoTextureManager.h"

#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "input/recenter/RecenterScript.h"
#include "library/DataBaseManager.h"
#include "media/records/MediaFileInfo.h"
#include "playback/environment/SceneManager.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/ProjectionMeshes.h"
#include "playback/screen/ScreenObjects.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {

bool VideoTextureManager::IsPartialSpheres(TextureAngleType angleType) {
    return angleType != TextureAngleType::NoVR && angleType != TextureAngleType::Angle360;
}

void VideoTextureManager::SetCurTextureTypeByIndex(int index) {
    const auto row = ConstValue::TextureTypesMap.find(index);
    // An unknown index leaves all three parts as they are.
    if (row == ConstValue::TextureTypesMap.end())
        return LogHelper::Error("CurTextureType OutOfIndex, index : {}", index);
    // Each setter applies itself, so the new category is shown with the old angle type until the
    // next one has run.
    SetCurTextureCategory(row->second.category);
    SetCurTextureAngleType(row->second.angle);
    SetCurTextureDirection(row->second.direction);
}

// Looks for a match of all three parts; a combination that the map lacks gives 0 and a warning.
int VideoTextureManager::GetIndexByCurTextureType() const {
    const ConstValue::TextureType current{_curTextureCategory, _curTextureAngleType, _curTextureDirection};
    for (const auto& [index, type] : ConstValue::TextureTypesMap) {
        if (type == current) return index;
    }
    LogHelper::Warning(
        "GetIndexByCurTextureType Failed! CurTextureCategory: {}, CurTextureAngleType:{}, CurTextureDirection:{}",
        current.category, current.angle, current.direction);
    return 0;
}

void VideoTextureManager::SetCurTextureCategory(TextureCategory category) {
    // An equal category does not return early, since the next medium can have another size and
    // need another cubemap.
    _curTextureCategory = category;
    ActionManager::OnTextureCategoryChanged.Raise(category);
    // Comes before ApplySetting, so that the cubemap is ready when SetMeshEnable shows it.
    CreateOrResetEacMesh();
    ApplySetting();
}

void VideoTextureManager::SetCurTextureAngleType(TextureAngleType angleType) {
    if (angleType == _curTextureAngleType) return;
    LogHelper::Info("Texture Angle Type Change beforeType : {}, afterType ： {}", _curTextureAngleType, angleType);
    _curTextureAngleType = angleType;
    // Needs the new type, stored just above, and the old one, still in
    // LastModifiedTextureAngleType.
    SwitchFlatAndVR();
    ActionManager::OnTextureAngleTypeChanged.Raise(angleType);
    ApplySetting();
    SetScreenRotate(_rotationForScreen, false);
    // Comes last, so that listeners to the event above still find the former type here.
    LastModifiedTextureAngleType = angleType;
}

void VideoTextureManager::SetCurTextureDirection(TextureDirection direction) {
    if (direction == _curTextureDirection) return;
    _curTextureDirection = direction;
    OnVideoRatioChange();
    ActionManager::OnTextureDirectionChanged.Raise(direction);
    ApplySetting();
}

void VideoTextureManager::OnUserChangeTextureType() {
    const MediaPtr media = CurrentMedia();
    if (!media) return;
    media->UserSetType = GetIndexByCurTextureType();
    DataBaseManager::Singleton()->UpdateMediaMeta(*media, DBMediaTableColumn::UserSetType, media->UserSetType);
}

void VideoTextureManager::ResetDragRotations() {
    // A partial sphere rests at a yaw of 90, a whole one at 0.
    VR180MeshRotationByDrag = {0, 90, 0};
    VR360MeshRotationByDrag = {};
}

void VideoTextureManager::SwitchFlatAndVR() {
    ResetDragRotations();
    // The caller has ruled out equal types, so a flat start means that the new type is a sphere.
    // The other branches go from sphere to sphere and from a sphere to the flat screen.
    const bool wasFlat = LastModifiedTextureAngleType == TextureAngleType::NoVR;
    if (wasFlat) {
        // A partial sphere stands a quarter turned, so its pitch and its roll trade axes.
        const Vector3 screen = CinemaMesh().LocalEulerAngles();
        // A screen pitched by 20 degrees gives Euler(0, 90, 20). A whole sphere starts unturned.
        if (IsPartialSpheres(_curTextureAngleType))
            VR180MeshRotationByDrag = EulerAngles(Euler(-screen.z, 90, screen.x));
    } else if (!IsFlat()) {
        ActionManager::OnTiltChangedByDrag.Raise(Tilt2DValue);
    } else {
        RecenterScript::Singleton()->ResetSceneRootYByCamera();
        ActionManager::OnSceneModelRotate.Raise();
        const float pitch = IsPartialSpheres(LastModifiedTextureAngleType) ? VRMesh().LocalEulerAngles().x : 0;
        CinemaMesh().SetLocalEulerAngles({pitch, 0, 0});
        InterfaceAnimation::Singleton()->ResetInterfaceRootRotation();
        const SceneManager& scenes = *SceneManager::Singleton();
        if (scenes.IsInHall()) ActionManager::OnCurrentSceneChanged.Raise(scenes.ActiveScene());
    }
}

void VideoTextureManager::ApplySetting() {
    OverlayModelUpdate();
    SetMeshEnable();
    _objects->materials.ResetTilingAndOffset(_planeVideoFullScreenSbs);
    OtherSetting();
    if (IsFlat()) return;
    VRMesh().SetLocalEulerAngles(IsPartialSpheres(_curTextureAngleType) ? VR180MeshRotationByDrag
                                                                        : VR360MeshRotationByDrag);
}

void VideoTextureManager::SetMeshEnable() {
    const auto activate = [](const ScreenObjects::Renderers& pair, std::string_view name, bool isActive) {
        for (const auto& surface : pair.Both()) surface->Object().SetActive(isActive);
        LogHelper::Info("_left{0}Go and _right{0}Go SetActive: {1}", name, isActive);
    };
    const bool isNormal = _curTextureCategory == TextureCategory::Normal;
    const bool isFisheye = _curTextureCategory == TextureCategory::Fisheye;
    // At most one of the four pairs is active: a Normal picture uses the planes for NoVR and the
    // spheres for any other angle type, while Fisheye and Eac do not look at the angle type here.
    activate(_objects->planes, "Plane", isNormal && IsFlat());
    activate(_objects->spheres, "SphereNormal", isNormal && !IsFlat());
    activate(_objects->domes, "SphereDome", isFisheye);
    activate(_objects->cubemaps, "SphereEac", _curTextureCategory == TextureCategory::Eac);
    if (isFisheye) CreateOrResetFishEyeMesh();
}

void VideoTextureManager::CreateOrResetEacMesh() {
    if (_curTextureCategory != TextureCategory::Eac) return;
    const MediaPtr media = CurrentMedia();
    const EacMeshType type = ProjectionMeshes::CubemapTypeFor(media ? media->Width : 0, media ? media->Height : 0);
    // An empty `_currentEacMeshType` differs from every type, so the first cubemap is built in any
    // case, and later ones only when the type changes.
    if (std::exchange(_currentEacMeshType, type) != type)
        _objects->cubemaps.left->mesh->SetData(ProjectionMeshes::Cubemap(type));
}

void VideoTextureManager::CreateOrResetFishEyeMesh() {
    const auto& domes = _objects->domes;
    const auto stock = _objects->stockDomes.find(_curTextureAngleType);
    const bool hasStock = stock != _objects->stockDomes.end();
    if (!hasStock) LogHelper::Warning("Create FishEye But CurTextureAngleType == {}", _curTextureAngleType);
    for (const auto& dome : domes.Both()) {
        dome->Object().SetLocalScale(ProjectionMeshes::SphereRadius);
        // An angle type without a stock dome gets the scale, but keeps the mesh and yaw that were
        // there before.
        if (!hasStock) continue;
        dome->mesh = stock->second.mesh;
        dome->Object().SetLocalEulerAngles({0, stock->second.yaw, 0});
    }

    const MediaPtr media = CurrentMedia();
    // Without a medium the stock domes stand as they are, for there is no path to look up.
    if (!media) return;
    const Vector3 sphereSize = _objects->spheres.left->mesh->GetBounds().Size();
    VideoPlayerCtrl::GetGoogleVRData(media->PathOrUrl, domes.left->Object(), domes.right->Object(), sphereSize);
}

}  // namespace RidizuZO
