/*
 * Places the flat or curved screen for scene, seat and scale, turns it after the head, and tells
 * whether the viewer has it in sight. A change of scene leads to OnSeatPositionChanged and on to
 * SetCurveScreen, which the curve switch and the scale tween call too. That method refreshes the
 * aspect, builds the curve or scales the plane, and ends in ApplySetting, so that the layers
 * follow. The frame lock works apart from this, by turning CinemaMesh towards the head.
 */
#include "playback/screen/VideoTextureManager.h"

#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "input/recenter/RecenterScript.h"
#include "platform/render/Camera.h"
#include "playback/environment/SceneManager.h"
#include "playback/screen/PlaneAspect.h"
#include "playback/screen/ProjectionMeshes.h"
#include "playback/screen/ScreenObjects.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {
namespace {

// Where the flat screen stands. The tables go by seat: front, middle, back.
constexpr Vector3 OpenAirPosition{0, 1.915f, 19.88f};
constexpr Vector3 HallPosition{0, 2.797f, 17.622f};
// Added to HallPosition: the middle seat puts the screen at y 2.797 - 0.67 = 2.127 and z 17.622 +
// 2.17 = 19.792.
constexpr std::array<Vector3, 3> CinemaSeatOffsets{{{0, 0.682f, -2.326f}, {0, -0.67f, 2.17f}, {0, -2.02f, 6.668f}}};
constexpr std::array<Vector3, 3> GiantSeatOffsets{{{0, 3.433f, -1.812f}, {0, 1.033f, 5.388f}, {0, -1.367f, 12.588f}}};

struct CinemaCurveScreenPreset {
    float curvePosZ;  ///< How far before the flat screen the curve has its centre.
    float radius;
    // Width and height of the arc for an aspect of 1 by 1 at scale 1.
    Vector2 originCurveArcLength;
};

constexpr std::array<CinemaCurveScreenPreset, 3> CurvePresets{{
    {15.295f, 20.55f, {15.2f, 9.53f}},
    {19.81f, 24.14f, {14.74f, 9.48f}},
    {24.289f, 28, {14.55f, 9.43f}},
}};

constexpr float FrameLockedAngleOffset = 5;
constexpr float FrameLockSeconds = 1;

/// Where the screen can move, it flattens as it grows, and would otherwise close round the viewer.
CinemaCurveScreenPreset FreeCurve(float scale) {
    constexpr float MaxRadius = 80;
    constexpr float MaxZpos = 76;
    constexpr float MaxGrowth = 2.5f;
    CinemaCurveScreenPreset curve = CurvePresets[size_t(SeatType::Middle)];
    // The scale counts in tenths, and up to 1 the middle seat's curve is kept. Scale 2 gives a
    // growth of 1 / 2.5 = 0.4, thus a radius of 24.14 + 0.4 * 55.86 = 46.48 and a centre at 42.29;
    // scale 3.5 reaches both limits.
    const float growth = std::max(float(RoundToInt(scale * 10)) / 10 - 1, 0.0f) / MaxGrowth;
    curve.radius = Lerp(curve.radius, MaxRadius, growth);
    curve.curvePosZ = Lerp(curve.curvePosZ, MaxZpos, growth);
    return curve;
}

SceneObject& Head() {
    return Camera::Main()->Object();
}

}  // namespace

// ---- Scene and seat ----

void VideoTextureManager::OnSeatPositionChanged(SeatType seat) {
    const SceneManager& scenes = *SceneManager::Singleton();
    const auto& offsets =
        scenes.ActiveScene() == SceneModelNames::IMAXCinemaScene ? GiantSeatOffsets : CinemaSeatOffsets;
    PlaneMeshTrs().SetLocalPosition(scenes.IsInHall() ? HallPosition + offsets.at(size_t(seat)) : OpenAirPosition);
    SetCurveScreen();
}

void VideoTextureManager::OnCurrentSceneChanged(SceneModelNames) {
    const SceneManager& scenes = *SceneManager::Singleton();
    RecenterScript::Singleton()->ResetSceneRootByScreen();
    // A hall squares the screen up completely, while elsewhere only its yaw goes: (10, 30, 0)
    // becomes (10, 0, 0).
    CinemaMesh().SetLocalEulerAngles(scenes.IsInHall() ? Vector3()
                                                       : CinemaMesh().LocalEulerAngles() * Vector3(1, 0, 1));
    InterfaceAnimation::Singleton()->ResetInterfaceRootRotation();
    OnSeatPositionChanged(scenes.CurrentSeatType());
}

// ---- The curved screen ----

void VideoTextureManager::SetIsCurveScreen(bool isCurved) {
    if (std::exchange(_isCurveScreen, isCurved) == isCurved) return;
    SetCurveScreen();
    PlayerPrefsSetting::SetCurvedDisplay(isCurved);
}

void VideoTextureManager::SetCurveScreen() {
    // When this fails, the screen stays as it was, and ApplySetting does not run either.
    if (!RefreshAspectRatio()) return;
    if (_isCurveScreen) {
        BuildCurve();
        PlaneMeshTrs().SetLocalScale(1);
    } else {
        ScalePlaneToAspect();
    }
    // The arc lengths already contain the scale, so a curve would be scaled twice if it did not
    // get 1 here.
    SetMeshScaleWithoutAnim(_isCurveScreen ? 1 : _finalCurveScreenScale);
    // Has to precede ApplySetting: it turns renderers on without regard to layers, and
    // AllNonOverlayPlaneSwitch reads the curve's active state to decide about the planes.
    SwitchCurveScreen(_isCurveScreen);
    ApplySetting();
}

// The meshes are built in layer mode too, for a picture that turns out to be too large for a layer.
void VideoTextureManager::BuildCurve() {
    const SceneManager& scenes = *SceneManager::Singleton();
    const auto [z, radius, baseArc] =
        scenes.ScreenCanChange() ? FreeCurve(_curveScreenScale) : CurvePresets.at(size_t(scenes.CurrentSeatType()));
    const Vector2 aspect =
        IsQuarterTurn(_rotationForScreen) ? Vector2(_curAspectRatio.y, _curAspectRatio.x) : _curAspectRatio;
    // In the middle seat an aspect of (1, 0.5) at scale 1 gives an arc of 14.74 by 4.74; the layer
    // and its mask get 1.5 times that height, 7.11.
    const Vector2 arc = baseArc * aspect * _curveScreenScale;

    _objects->curves.left->mesh->SetData(ProjectionMeshes::CreateSphereArc(radius, arc.x, arc.y));
    for (const auto& curve : _objects->curves.Both()) curve->Object().SetLocalPosition({0, 0, z});
    ShapeCurvedLayer({arc.x, 1.5f * arc.y, radius}, z);
}

void VideoTextureManager::SwitchCurveScreen(bool isOn) {
    for (const auto& plane : _objects->planes.Both()) plane->SetEnabled(!isOn);
    for (const auto& curve : _objects->curves.Both()) {
        curve->SetEnabled(isOn);
        curve->Object().SetActive(isOn);
    }
    LogHelper::Info("_leftCurveGo and _rightCurveGo SetActive: {}", isOn);
}

Tween VideoTextureManager::TweenCurveScale(float scale, float seconds) {
    const auto step = [this](float value) {
        // Both scales move together, so the flat screen has the same scale when the curve is
        // switched off. Each step rebuilds the whole screen.
        _finalCurveScreenScale = _curveScreenScale = value;
        SetCurveScreen();
    };
    return TweenValue(*this, "curveScreenScale", [this] { return _curveScreenScale; }, step, scale, seconds);
}

// ---- Following the head ----

void VideoTextureManager::SetFrameLock(bool isLocked) {
    if (std::exchange(_isFrameLock, isLocked) == isLocked) return;
    SceneManager& scenes = *SceneManager::Singleton();
    if (IsFlat() && !scenes.IsPassthrough()) scenes.ShowModel(!isLocked);
    if (!isLocked) {
        // A turn still under way would go on moving CinemaMesh after the reset below.
        _lockTween.Kill();
        RecenterScript::Singleton()->ResetCinemaMeshByLockFrame();
        ActionManager::OnSceneModelRotate.Raise();
    }
    ActionManager::OnLockFrameChanged.Raise(isLocked);
}

void VideoTextureManager::FrameLockMode() {
    // Within 5 degrees the screen stays, or finishes a turn already begun. Beyond that, each call
    // starts a new turn of one second from where the screen is now.
    if (Angle(Head().Rotation(), CinemaMesh().Rotation()) <= FrameLockedAngleOffset) return;
    _lockTween.Kill();
    _lockTween = TweenRotation(CinemaMesh(), Head().Rotation(), FrameLockSeconds);
}

void VideoTextureManager::ResetCinemaMeshAndVRMeshRotation() {
    CinemaMesh().SetLocalRotation({});
    VRMesh().SetLocalEulerAngles({0, IsPartialSpheres(_curTextureAngleType) ? 90 : 0, 0});
    Tilt2DValue = 0;
    ActionManager::OnTiltChangedByDrag.Raise(0);
    InterfaceAnimation::Singleton()->ResetInterfaceRootRotation();
}

void VideoTextureManager::ResetSettingByHomeButton() {
    Tilt2DValue = 0;
    SetFrameLock(false);
    ResetDragRotations();
    RecenterScript::Singleton()->ResetSceneRootYByReturnHome();
}

bool VideoTextureManager::CanSeeVideoPlane() const {
    const SceneObject& head = Head();
    if (_curTextureAngleType == TextureAngleType::Angle360) return true;
    if (IsFlat()) {
        constexpr float HalfView = 40;
        const float yaw = EulerAngles(head.Rotation() * glm::inverse(CinemaMesh().Rotation())).y;
        const float distance = glm::distance(head.Position(), _objects->planes.left->Object().Position());
        const float reach = glm::degrees(std::atan2(PlaneMeshTrs().WorldScale().y / 2, distance));
        return std::abs(DeltaAngle(yaw, reach)) <= HalfView;
    }
    if (_curTextureCategory != TextureCategory::Fisheye)
        return glm::dot(head.Forward(), -_objects->sphereContainers.left->Right()) > 0;

    const SceneObject& dome = _objects->domes.left->Object();
    // Takes out the yaw that CreateOrResetFishEyeMesh gave the dome to suit its stock mesh.
    const Vector3 lens = Euler(0, -dome.LocalEulerAngles().y, 0) * -dome.Right();
    // A 180 degree lens counts as seen up to 90 degrees off its axis, the others up to about 127,
    // whose cosine is -0.6.
    return glm::dot(head.Forward(), lens) > (_curTextureAngleType == TextureAngleType::Angle180 ? 0 : -0.6f);
}

}  // namespace RidizuZO
