#pragma once

#include <memory>
#include <optional>

#include "foundation/Prelude.h"
#include "foundation/SceneSingleton.h"
#include "foundation/jobs/Job.h"
#include "media/records/RecordFwd.h"
#include "platform/scene/Tween.h"
#include "playback/screen/LoadPictureInfo.h"

namespace platform {
class Texture;
}

namespace RidizuZO {

struct ScreenObjects;

/// The screen: what the player's frame is drawn on, in which projection, and which eye sees which part of it.
///
/// It sits on the object that `BuildTextureMesh` makes when the first medium opens, so `Singleton()` is null until
/// then. It only applies settings: whoever changes one of a record's stores it. Main thread only, unless noted.
class VideoTextureManager final : public SceneSingleton<VideoTextureManager> {
public:
    explicit VideoTextureManager(ScreenObjects objects);
    ~VideoTextureManager() override;

    // ---- Opening ----

    /// Applies the record, and once more when the player has told its size, if it had none.
    void Load(const VideoPtr& videoFileInfo);
    void LoadVideoFile(const VideoPtr& videoFileInfo);

    /// Call it on the main thread, and queue the job that it returns: that fetches and decodes the picture, and gives
    /// nothing when it cannot or when another record has become current. It throws when a server takes too long.
    static Job<std::optional<LoadPictureInfo>> LoadPictureAsync(const PicturePtr& picture);

    /// Shows what the job gave, which the caller has found to be still current.
    void LoadPictureUI(const LoadPictureInfo& info, const PicturePtr& picture);

    /// Lets go of the picture's pixels.
    void CheckPictureOnDestroy() { _pictureTexture.reset(); }

    /// A plain flat screen, for a PC's desktop.
    void SetPlayerAPIMesh();

    /// Binds the player's video texture, or another, to every material.
    void InitSetLRGoTexture();
    void SetLRGoTexture(const std::shared_ptr<Texture>& texture);

    /// The frame on show, whether on the meshes or on a compositor layer.
    static std::shared_ptr<Texture> ShownTexture();

    /// The same at thumbnail size, top row first.
    static RgbImage GetCurrentTexture();

    // ---- Projection. Each setter applies itself and raises its event. ----

    TextureCategory CurTextureCategory() const { return _curTextureCategory; }
    TextureAngleType CurTextureAngleType() const { return _curTextureAngleType; }
    TextureDirection CurTextureDirection() const { return _curTextureDirection; }
    void SetCurTextureCategory(TextureCategory category);
    void SetCurTextureAngleType(TextureAngleType angleType);
    void SetCurTextureDirection(TextureDirection direction);

    /// By layout class, a key of `ConstValue::TextureTypesMap`.
    void SetCurTextureTypeByIndex(int index);
    int GetIndexByCurTextureType() const;

    /// Whether the picture wraps round the viewer, but not all the way.
    static bool IsPartialSpheres(TextureAngleType angleType);

    /// Brings meshes, materials, eyes and compositor layers in line with the present state.
    void ApplySetting();

    // ---- Stereo ----

    bool IsForceMonoscopic() const { return _isForceMonoscopic; }
    bool IsExchangeEyeTexture() const { return _isExchangeEyeTexture; }
    void SetForceMonoscopic(bool isMonoscopic);
    void SetExchangeEyeTexture(bool isExchanged);

    /// Whether each half of a flat stereo frame is a picture of full size, and not one squeezed to half.
    bool PlaneVideoFullScreenSbs() const { return _planeVideoFullScreenSbs; }
    void SetPlaneVideoFullScreenSbs(bool isFull);

    /// Moves the eyes' pictures apart.
    void SetOffset3D(float offset);

    /// Shows depth while the offset is being chosen, although the play panel otherwise flattens the picture.
    void Offset3DWith3DEffect(bool isOn);

    // ---- Colour, from 0 to 20 with 10 neutral ----

    void SetContrast(float value);
    void SetLuminance(float value);
    void SetSaturation(float value);

    // ---- Shape and place. Angles are degrees, and what moves takes 0.3 s. ----

    /// Applies all the picture settings of a record.
    void InItVideoFileInfo(const MediaFileInfo& media);

    VideoRatio CurVideoRatio() const { return _curVideoRatio; }
    void SetCurVideoRatio(VideoRatio ratio);

    /// Width and height of the flat screen as multiples of its base size, which is 10 by 10.
    Vector2 CurAspectRatio() const { return _curAspectRatio; }
    Vector2 GetPlaneAspectRatio(VideoRatio ratio, int width, int height, bool isFullScreenSbs) const;
    void OnVideoRatioChange();
    void SetVideoMaxRatioByScene(SceneModelNames scene);

    float RotationForScreen() const { return _rotationForScreen; }
    void SetScreenRotate(float degrees, bool animate);

    /// Leaves `Tilt2DValue` to the caller.
    void SetScreenTilt(float degrees, bool animate);

    void SetTextureZoom(float zoom);
    void SetVRTextureMeshHeight(float height);
    void SetPlaneTextureMeshHeight(int step);
    void SetPlaneTextureMeshHeightByScene();

    float CinemaMeshScale() const;
    void SetMeshScale(float scale);
    void SetMeshScaleWithoutAnim(float scale);

    /// The setter stores the choice.
    bool IsCurveScreen() const { return _isCurveScreen; }
    void SetIsCurveScreen(bool isCurved);
    float CurveScreenScale() const { return _curveScreenScale; }

    /// Rebuilds the screen, curved or flat, for the present record, seat and scale.
    void SetCurveScreen();

    /// Whether the flat screen follows the head.
    bool IsFrameLock() const { return _isFrameLock; }
    void SetFrameLock(bool isLocked);

    void ResetCinemaMeshAndVRMeshRotation();
    void ResetSettingByHomeButton();
    bool CanSeeVideoPlane() const;

    // ---- Compositor layers ----

    /// Hands the picture to a layer, if it fits one.
    void OverlayRun();
    /// Takes it back to the meshes.
    void OverlayModelUninit();
    void AllNonOverlayPlaneSwitch(bool show);

    // ---- For those who light, label and drag the screen ----

    /// All of the screen's objects and materials; see ScreenObjects.h.
    const ScreenObjects& Objects() const { return *_objects; }
    SceneObject& CinemaMesh() const;
    SceneObject& PlaneMeshTrs() const;
    SceneObject& VRMesh() const;
    Quaternion GetCinemaMeshRotation() const;
    Vector3 GetPlaneMeshRootScale() const;
    Vector3 GetLeftPlaneScale() const;
    Vector3 GetLeftPlaneMeshSize() const;
    Vector3 PlaneOriginScale() const { return _planeOriginScale; }

    /// The largest flat screen of this environment, in the units of `CurAspectRatio`.
    Vector2 MaxPlaneSize() const { return _maxPlaneSize; }

    /// The tilt in force, from one medium to the next.
    static inline float Tilt2DValue = 0;

    /// The local Euler angles of `VRMesh` that dragging has left, for partial spheres and for whole ones.
    Vector3 VR180MeshRotationByDrag{0, 90, 0};
    Vector3 VR360MeshRotationByDrag;

    /// `CinemaMeshScale` at the start of a drag.
    float OriScale = 1;

    /// The angle type before the one that is being set; the same as the present one at any other time.
    TextureAngleType LastModifiedTextureAngleType = TextureAngleType::NoVR;

private:
    void SingletonAwake() override;
    void Update() override;

    static constexpr float MoveSeconds = 0.3f;

    bool IsFlat() const { return _curTextureAngleType == TextureAngleType::NoVR; }
    static MediaPtr CurrentMedia();
    Routine WaitForSize(std::string url);
    void InitImageAdjust();

    // Projection
    void SwitchFlatAndVR();
    void ResetDragRotations();
    void OnUserChangeTextureType();
    void SetMeshEnable();
    void CreateOrResetEacMesh();
    void CreateOrResetFishEyeMesh();

    // Stereo
    bool ShowsOneImage() const;
    void OnSettingPanelShow(SettingPanelType panel);
    void OtherSetting();
    void SetOffset3DByForceMonoscopic();

    // Shape and place
    bool RefreshAspectRatio();
    void ScalePlaneToAspect();
    void InitScreenTilt();
    void InitScreenScale();
    void OnSeatPositionChanged(SeatType seat);
    void OnCurrentSceneChanged(SceneModelNames scene);
    void BuildCurve();
    void SwitchCurveScreen(bool isOn);
    Tween TweenCurveScale(float scale, float seconds);
    void FrameLockMode();

    // Thumbstick
    void OnScroll(ScrollDirection direction);
    void ScrollOnScreen(bool forward);
    void StopScroll();
    Routine Scroll(bool forward, ThumbStickOperate operate);
    void ScrollOnNoVR(bool forward);
    void ScrollOnVR(bool forward);
    void FinishScrollScale(float scale);

    // Compositor layers
    void OverlayModelInit();
    void OverlayModelUpdate();
    void ShapeCurvedLayer(Vector3 size, float centreAhead);

    const std::unique_ptr<ScreenObjects> _objects;
    std::shared_ptr<const RgbImage> _pictureTexture;
    RoutineHandle _sizeWait;

    TextureCategory _curTextureCategory = TextureCategory::Normal;
    TextureAngleType _curTextureAngleType = TextureAngleType::NoVR;
    TextureDirection _curTextureDirection = TextureDirection::Same;
    std::optional<EacMeshType> _currentEacMeshType;

    bool _isForceMonoscopic = false;
    bool _isExchangeEyeTexture = false;
    bool _planeVideoFullScreenSbs = false;

    VideoRatio _curVideoRatio = VideoRatio::Default;
    Vector2 _curAspectRatio{1};
    Vector2 _maxPlaneSize;
    Vector3 _planeOriginScale{1};
    float _rotationForScreen = 0;
    std::vector<Tween> _rotateTweens;
    std::vector<Tween> _tiltTweens;

    bool _isCurveScreen = false;
    float _curveScreenScale = 1;
    float _finalCurveScreenScale = 1;

    bool _isFrameLock = false;
    Tween _lockTween;

    RoutineHandle _scroll;
    float _targetRatio = 1;
    float _velocity = 0;
};

/// The template of "TextureMesh", the screen with its manager and its subtitles.
void BuildTextureMesh(SceneObject& textureMesh);

}  // namespace RidizuZO
