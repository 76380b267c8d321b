/*
 * Sizes, turns and places the picture's meshes: the flat plane, the curved screen and the spheres
 * for surrounding video. Loading a record resets the mesh, then runs the setters in an order where
 * later ones read fields stored by earlier ones. Ratio, quarter turns, full-size packing and the
 * scene's largest size all lead to OnVideoRatioChange, which refits the screen. Much of the
 * movement is tweened, so the scene objects can lag behind the stored fields.
 */
#include "playback/screen/VideoTextureManager.h"

#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/records/MediaFileInfo.h"
#include "pcstream/PlayerAPIManager.h"
#include "playback/environment/SceneManager.h"
#include "playback/screen/PlaneAspect.h"
#include "playback/screen/ScreenObjects.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {
namespace {

// A zoom of 2 becomes a local z of 2 * -1.8 = -3.6, so a larger zoom moves the mesh towards
// negative z.
constexpr float MetresPerZoomStep = -1.8f;

/// Several objects that turn as one. Making a turn stops the one before it.
class Turn {
public:
    // Empties the owner's list and kills its tweens even when the new turn is immediate; an old
    // tween left running would overwrite the angles set by this turn. The list is held by
    // reference and must outlive the Turn.
    Turn(std::vector<Tween>& running, float seconds) : _running(running), _seconds(seconds) {
        for (const Tween& tween : std::exchange(running, {})) tween.Kill();
    }

    void operator()(SceneObject& object, Vector3 localAngles) const {
        if (_seconds == 0) return object.SetLocalEulerAngles(localAngles);
        _running.push_back(TweenLocalRotation(object, Euler(localAngles), _seconds));
    }

private:
    std::vector<Tween>& _running;
    float _seconds;
};

}  // namespace

void VideoTextureManager::InItVideoFileInfo(const MediaFileInfo& media) {
    // The old tweens have to go first, or they would pull the mesh away from the origin again.
    KillTweens(*_objects->mesh);
    _objects->mesh->SetLocalPosition({});
    SetCurVideoRatio(VideoRatio(media.AspectRatio));
    // Asks for a refit even when the ratio is unchanged and SetCurVideoRatio returned early,
    // because the new record may have another frame size.
    SetScreenRotate(media.ScreenRotate, true);
    SetForceMonoscopic(media.Monoscopic);
    SetExchangeEyeTexture(media.ExchangeEye);
    // The monoscopic choice must be stored by now, since it decides which way the right eye turns.
    SetOffset3D(media.Offset3D);
    InitScreenTilt();
    InitScreenScale();
    SetPlaneVideoFullScreenSbs(media.FullScreenSBS && _curTextureDirection != TextureDirection::Same);
    if (media.IsVRVideo()) {
        SetTextureZoom(media.VRZoom);
        SetVRTextureMeshHeight(float(media.ScreenHeight));
    } else {
        SetPlaneTextureMeshHeightByScene();
    }
    CreateOrResetEacMesh();
}

// ---- Aspect ----

void VideoTextureManager::SetCurVideoRatio(VideoRatio ratio) {
    if (std::exchange(_curVideoRatio, ratio) == ratio) return;
    OnVideoRatioChange();
    ActionManager::OnVideoRatioChanged.Raise(ratio);
    // In a hall the height of a step is derived from the mesh scale, so this follows the refit.
    SetPlaneTextureMeshHeightByScene();
}

Vector2 VideoTextureManager::GetPlaneAspectRatio(VideoRatio ratio, int width, int height, bool isFullScreenSbs) const {
    const PlaneAspect aspect{.frameSize = {width, height},
                             .isQuarterTurned = IsQuarterTurn(_rotationForScreen),
                             .fullSizePacking = isFullScreenSbs ? _curTextureDirection : TextureDirection::Same,
                             .ratio = ratio,
                             .maxSize = _maxPlaneSize};
    return aspect.Fit();
}

/// False, with nothing changed, when there is no current record.
bool VideoTextureManager::RefreshAspectRatio() {
    const MediaPtr media = CurrentMedia();
    if (!media) return false;
    Vector2Int size(media->Width, media->Height);
    // A 1920 by 1080 record turned by 90 degrees is fitted as 1080 by 1920.
    if (IsQuarterTurn(_rotationForScreen)) std::swap(size.x, size.y);
    _curAspectRatio = GetPlaneAspectRatio(_curVideoRatio, size.x, size.y, _planeVideoFullScreenSbs);
    return true;
}

void VideoTextureManager::ScalePlaneToAspect() {
    PlaneMeshTrs().SetLocalScale(Vector3(_curAspectRatio, 1) * _planeOriginScale);
}

// Leaves the screen alone while PlayerAPIManager reports playing. A flat plane also keeps its old
// scale when there is no current record.
void VideoTextureManager::OnVideoRatioChange() {
    if (PlayerAPIManager::IsPlaying()) return;
    if (_isCurveScreen) {
        SetCurveScreen();
    } else if (RefreshAspectRatio()) {
        ScalePlaneToAspect();
    }
}

void VideoTextureManager::SetVideoMaxRatioByScene(SceneModelNames scene) {
    _maxPlaneSize =
        scene == SceneModelNames::IMAXCinemaScene ? PlaneAspect::GiantMaxSize : PlaneAspect::OrdinaryMaxSize;
    OnVideoRatioChange();
}

// ---- Roll and tilt ----

void VideoTextureManager::SetScreenRotate(float degrees, bool animate) {
    // Stored before the refit at the end, which tests this angle for a quarter turn.
    _rotationForScreen = degrees;
    const Turn turn(_rotateTweens, animate ? MoveSeconds : 0);
    if (IsFlat()) {
        // The planes' half turn about y mirrors their roll, so 90 on a plane matches -90 on the
        // overlay.
        for (const auto& plane : _objects->planes.Both()) turn(plane->Object(), {0, 180, degrees});
        turn(*_objects->overlayPlaneMesh, {0, 0, -degrees});
    } else {
        const Vector3 roll = IsPartialSpheres(_curTextureAngleType) ? Vector3(degrees, 0, 0) : Vector3(0, 0, -degrees);
        turn(*_objects->sphereTrs, roll);
        turn(*_objects->overlaySphereGo, roll);
    }
    OnVideoRatioChange();
}

// Tilts the cinema mesh and full spheres about x, but partial spheres about z. The other two
// angles come from the mesh itself or from the last drag, so a tilt does not undo them.
void VideoTextureManager::SetScreenTilt(float degrees, bool animate) {
    const Turn turn(_tiltTweens, animate ? MoveSeconds : 0);
    if (_curTextureCategory == TextureCategory::Normal && SceneManager::Singleton()->ScreenCanChange()) {
        const Vector3 angles = CinemaMesh().LocalEulerAngles();
        turn(CinemaMesh(), {-degrees, angles.y, angles.z});
    }
    if (IsPartialSpheres(_curTextureAngleType)) {
        turn(VRMesh(), {VR180MeshRotationByDrag.x, VR180MeshRotationByDrag.y, -degrees});
    } else if (!IsFlat()) {
        turn(VRMesh(), {-degrees, VR360MeshRotationByDrag.y, VR360MeshRotationByDrag.z});
    }
}

void VideoTextureManager::InitScreenTilt() {
    SetScreenTilt(Tilt2DValue, false);
    if (IsFlat()) {
        InterfaceAnimation::Singleton()->ResetInterfaceRootRotation();
    } else if (IsPartialSpheres(_curTextureAngleType)) {
        // Keeps the drag angles in step with the tilt just set, so that the next turn built from
        // them does not jump.
        VR180MeshRotationByDrag.z = -Tilt2DValue;
    } else {
        VR360MeshRotationByDrag.x = -Tilt2DValue;
    }
}

// ---- Zoom, height and scale ----

void VideoTextureManager::SetTextureZoom(float zoom) {
    TweenLocalZ(*_objects->mesh, zoom * MetresPerZoomStep, MoveSeconds);
}

void VideoTextureManager::SetVRTextureMeshHeight(float height) {
    TweenLocalY(VRMesh(), -height, MoveSeconds);
}

void VideoTextureManager::SetPlaneTextureMeshHeight(int step) {
    if (PlayerAPIManager::IsPlaying()) return;
    // In a hall, the ten steps each way take the picture to the edge of the built-in screen.
    const float freeHeight = _maxPlaneSize.y * _planeOriginScale.y - GetPlaneMeshRootScale().y;
    // If no height is free, a step in a hall moves nothing. Elsewhere a step is one unit and a
    // positive one lowers the picture: step 3 gives a local y of -3.
    const float stepHeight = SceneManager::Singleton()->IsInHall() ? freeHeight / 2 : 1;
    TweenLocalY(CinemaMesh(), -float(step) * stepHeight, MoveSeconds);
}

void VideoTextureManager::SetPlaneTextureMeshHeightByScene() {
    const std::string scene = EnumName(SceneManager::Singleton()->ActiveScene());
    SetPlaneTextureMeshHeight(PlayerPrefsSetting::GetPlaneVideoHeightIndexBySceneName(scene));
}

float VideoTextureManager::CinemaMeshScale() const {
    return CinemaMesh().LocalScale().x;
}

// Stores and announces the goal at once, while the tween is still on its way. For a flat screen
// the curved scale is stored as well, so both kinds of screen agree on the size.
void VideoTextureManager::SetMeshScale(float scale) {
    _finalCurveScreenScale = scale;
    if (_isCurveScreen) {
        TweenCurveScale(scale, MoveSeconds);
    } else {
        _curveScreenScale = scale;
        TweenScale(CinemaMesh(), {scale, scale, 1}, MoveSeconds);
    }
    ActionManager::OnCinemaMeshScaleChanged.Raise(scale);
}

void VideoTextureManager::SetMeshScaleWithoutAnim(float scale) {
    CinemaMesh().SetLocalScale({scale, scale, 1});
}

void VideoTextureManager::InitScreenScale() {
    if (SceneManager::Singleton()->ScreenCanChange()) SetMeshScale(PlayerPrefsSetting::GetScreenScale());
}

}  // namespace RidizuZO
