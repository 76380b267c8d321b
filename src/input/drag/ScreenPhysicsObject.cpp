/*
 * Turns the flat screen after the reticle while it is held and settles it when the drag ends.
 * OnSelect stores the angle between reticle and screen, RotateObject eases the screen towards the
 * reticle less that offset, and OnDeselect calls SpringToLimitRotation, which also runs after a
 * recentre. Where the scene sets limits, a screen at or beyond one is tweened back inside;
 * otherwise it stays and its tilt is announced. LateUpdate keeps the collider fitted to the
 * picture.
 */
#include "input/drag/ScreenPhysicsObject.h"

#include "foundation/ActionManager.h"
#include "input/Context.h"
#include "input/devices/VrControllerManager.h"
#include "input/pointer/ZorvixPointer.h"
#include "pcstream/PlayerAPILauncher.h"
#include "platform/scene/Collider.h"
#include "playback/environment/SceneManager.h"
#include "playback/screen/ScreenObjects.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/InterfaceAnimation.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {
namespace {

constexpr float MaxOffset = 5;      // How far beyond a limit the screen can be held.
constexpr float SpringOffset = 10;  // How far inside it the screen comes to rest.
constexpr float SpringBackTime = 0.5f;
constexpr float FollowRate = 8;

// For a pitch range of -50 to 10, Hold turns 18 into 15 and Rest turns 15 into 0, while 5 passes
// through both unchanged. The rest angle lies well inside the limit, so a screen that has sprung
// back does not count as having reached it again.
struct AngleRange {
    float min, max;

    bool IsReached(float angle) const { return angle <= min || angle >= max; }
    float Hold(float angle) const { return std::clamp(angle, min - MaxOffset, max + MaxOffset); }
    float Rest(float angle) const {
        constexpr float Near = 0.1f;
        return angle <= min + Near ? min + SpringOffset : angle >= max - Near ? max - SpringOffset : angle;
    }
};

struct DragLimits {
    AngleRange pitch, yaw;
};

std::optional<DragLimits> LimitsHere() {
    const SceneManager& scenes = *SceneManager::Singleton();
    if (scenes.IsPassthrough()) return std::nullopt;
    switch (scenes.ActiveScene()) {
        case SceneModelNames::SpaceScene: return DragLimits{.pitch = {-50, 10}, .yaw = {-85, 85}};
        case SceneModelNames::LunarCinemaMesh: return DragLimits{.pitch = {-50, 10}, .yaw = {-60, 60}};
        default: return std::nullopt;
    }
}

// Euler angles may come as 0 to 360, and the limits need them signed: 350 becomes -10.
Vector3 SignedAngles(Quaternion rotation) {
    const Vector3 angles = EulerAngles(rotation);
    return {DeltaAngle(0, angles.x), DeltaAngle(0, angles.y), DeltaAngle(0, angles.z)};
}

void AnnounceTilt(float pitch) {
    // The value is stored before the event, so a subscriber that reads it finds the new tilt. A
    // pitch of -40 is a tilt of 40.
    VideoTextureManager::Tilt2DValue = -pitch;
    ActionManager::OnTiltChangedByDrag.Raise(-pitch);
}

}  // namespace

ScreenPhysicsObject::ScreenPhysicsObject(SceneObject& cinemaMesh, BoxCollider& collider)
    : BaseScreenDragableObject(cinemaMesh, collider), _box(collider) {}

void ScreenPhysicsObject::Awake() {
    BaseScreenDragableObject::Awake();
    ActionManager::OnRecenterScreenPositionCompleted.Subscribe(this, &ScreenPhysicsObject::SpringToLimitRotation);
}

void ScreenPhysicsObject::LateUpdate() {
    // The collider covers the picture, be that flat or curved, upright or on its side.
    const ScreenObjects& screen = VideoTextureManager::Singleton()->Objects();
    const MeshRenderer& picture = *screen.For(TextureCategory::Normal, TextureAngleType::NoVR).left;
    const Matrix4 colliderFromPicture = Object().LocalFromWorld() * picture.Object().WorldFromLocal();
    // The 0 as fourth component leaves the translation out. A picture on its side can give a size
    // such as (-0.9, 1.6), hence the absolute value below.
    const Vector2 size = colliderFromPicture * Vector4(picture.mesh->GetBounds().Size(), 0);
    _box->size = {glm::abs(size), 0};
}

bool ScreenPhysicsObject::HeedsDrag() const {
    return BaseScreenDragableObject::HeedsDrag() && !PlayerAPILauncher::Control_status;
}

void ScreenPhysicsObject::OnSelect() {
    VideoTextureManager& screen = *VideoTextureManager::Singleton();
    if (!SceneManager::Singleton()->ScreenCanChange() || screen.IsFrameLock()) return;

    // A spring still running must finish first, or the offset would be measured from a screen in
    // motion.
    _resetTweenerMesh.Complete();
    BaseScreenDragableObject::OnSelect();
    // With the reticle at yaw 30 and the screen at 10, the offset is 20; a reticle at 50 then asks
    // for 30.
    _controllerScreenYawPitchRotationOffset = EulerAngles(_onSelectYawPitchRotation) - _childTrans->LocalEulerAngles();

    screen.OriScale = screen.CinemaMeshScale();
    const Vector3 grabPoint = Object().WorldPose().Inverse() * ZorvixPointer::Singleton()->Position();
    VrControllerManager::Singleton()->SetSelected(&Object(), grabPoint);
}

void ScreenPhysicsObject::RotateObject(Quaternion yawPitchRotation, Quaternion) {
    const Vector3 target = SignedAngles(Euler(EulerAngles(yawPitchRotation) - _controllerScreenYawPitchRotationOffset));
    Vector3 angles = SignedAngles(_childTrans->LocalRotation());
    // At 80 frames a second the share is 0.1 of the way left; a frame of 0.125 s or more goes the
    // whole way and not past it.
    const float share = Clamp01(FollowRate * Clock::DeltaTime());
    angles.x += (target.x - angles.x) * share;
    angles.y += DeltaAngle(angles.y, target.y) * share;  // The short way, also behind the viewer.
    if (const auto limits = LimitsHere()) {
        angles.x = limits->pitch.Hold(angles.x);
        angles.y = limits->yaw.Hold(angles.y);
    }
    _childTrans->SetLocalEulerAngles(angles);
}

void ScreenPhysicsObject::ReportDrag() const {
    ZorvixEventTrackManager::UploadEventWithoutValue("move_screen");
}

void ScreenPhysicsObject::OnDeselect() {
    // The base clears the selection first, so that Update no longer turns the screen against the
    // tween.
    BaseScreenDragableObject::OnDeselect();
    SpringToLimitRotation();
}

void ScreenPhysicsObject::SpringToLimitRotation() {
    const SceneManager& scenes = *SceneManager::Singleton();
    if (scenes.IsPassthrough() || !input::IsFlatContent() || !scenes.ScreenCanChange()) return;

    const Vector3 angles = SignedAngles(_childTrans->LocalRotation());
    const auto limits = LimitsHere();
    if (limits && (limits->pitch.IsReached(angles.x) || limits->yaw.IsReached(angles.y))) {
        // In the space scene a yaw of 88 comes to rest at 75, while a pitch of -20 stays as it is.
        return SpringTo({limits->pitch.Rest(angles.x), limits->yaw.Rest(angles.y), angles.z});
    }
    InterfaceAnimation::Singleton()->ResetInterfaceRootRotation();
    AnnounceTilt(angles.x);
}

void ScreenPhysicsObject::SpringTo(Vector3 angles) {
    AnnounceTilt(angles.x);
    // The play UI is held back while the screen moves, and the interface root is turned only when
    // the screen has arrived.
    InterfaceAnimation::Singleton()->CanShowPlayUI = false;
    _resetTweenerMesh.Kill();
    _resetTweenerMesh = TweenLocalRotation(*_childTrans, Euler(angles), SpringBackTime).SetEase(Ease::OutSine);
    _resetTweenerMesh.OnComplete([] {
        InterfaceAnimation::Singleton()->CanShowPlayUI = true;
        InterfaceAnimation::Singleton()->ResetInterfaceRootRotation();
    });
}

}  // namespace RidizuZO
