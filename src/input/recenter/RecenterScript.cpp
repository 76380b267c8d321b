/*
 * Turns the scene root to the head's yaw, or aims the screen meshes at the head while the scene
 * stays put. StartRecenter activates the ring, whose Update fills it in two seconds and ends in
 * FinishCountdown; the other methods act at once. Turning the scene by the head takes only its
 * yaw, so the floor isn't tilted, while aiming the screen also takes pitch and roll. The scene
 * root is the ring's parent, so the ring must be attached to it before the scene is turned.
 */
#include "input/recenter/RecenterScript.h"

#include "foundation/ActionManager.h"
#include "input/Context.h"
#include "pcstream/PlayerAPILauncher.h"
#include "pcstream/PlayerAPIManager.h"
#include "platform/ui/graphics/Image.h"
#include "playback/environment/SceneManager.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/InterfaceAnimation.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {
namespace {

constexpr float ProcessTime = 2;

float HeadYaw() {
    return input::Head().EulerAngles().y;
}

void ResetMeshRotations() {
    if (auto* screen = VideoTextureManager::Singleton()) screen->ResetCinemaMeshAndVRMeshRotation();
}

/// `head` holds the head's Euler angles within the scene root, and `root` those of the scene root in the world.
void AimMeshes(VideoTextureManager& screen, Vector3 head, Vector3 root) {
    screen.CinemaMesh().SetLocalEulerAngles(head);
    // For a head at pitch 10, yaw 30 and roll 5, the dome gets (-5, 120, 10) and the other mesh
    // (10, 30, 5).
    if (VideoTextureManager::IsPartialSpheres(screen.CurTextureAngleType())) {
        // A dome is turned a quarter about y, so its pitch and roll trade axes.
        const Vector3 dome(-head.z, head.y + 90, head.x);
        screen.VR180MeshRotationByDrag = dome - root;
        screen.VRMesh().SetLocalEulerAngles(dome);
    } else {
        screen.VR360MeshRotationByDrag = head - root;
        screen.VRMesh().SetLocalEulerAngles(head);
    }
}

}  // namespace

RecenterScript::RecenterScript(Image& processImage, SceneObject& interfaceRoot)
    : _processImage(processImage), _interfaceRoot(interfaceRoot) {}

void RecenterScript::SingletonAwake() {
    ActionManager::OnBackButtonLongClick.Subscribe(this, &RecenterScript::OnBackButtonLongClick);
    _processImage->SetFillAmount(0);
    Object().SetActive(false);
}

void RecenterScript::StartRecenter() {
    Object().SetActive(true);
}

void RecenterScript::Update() {
    InterfaceAnimation::Singleton()->CanShowPlayUI = false;
    _processImage->SetFillAmount(_processImage->FillAmount() + Clock::DeltaTime() / ProcessTime);
    Object().SetEulerAngles({0, HeadYaw(), 0});
    if (_processImage->FillAmount() >= 1) FinishCountdown();
}

void RecenterScript::FinishCountdown() {
    // Emptied here because StartRecenter doesn't do it, and a full ring would finish on its first
    // frame.
    _processImage->SetFillAmount(0);
    // The ring's world rotation is read before the parent turns and carries the ring along. With
    // the root at 40 and the ring at 90, the root goes to 90 and takes the ring to 140, until the
    // cleared local rotation puts it back at 90.
    SceneRoot().SetRotation(Object().Rotation());
    Object().SetLocalRotation({});
    InterfaceAnimation::Singleton()->ResetInterfaceRootRotation();
    Object().SetActive(false);
    ResetMeshRotations();
    ActionManager::OnSceneModelRotate.Raise();
    InterfaceAnimation::Singleton()->CanShowPlayUI = true;
}

void RecenterScript::Recenter() {
    SceneRoot().SetEulerAngles({0, HeadYaw(), 0});
    ResetMeshRotations();
}

void RecenterScript::OnBackButtonLongClick() {
    const auto* screen = VideoTextureManager::Singleton();
    if (!screen || screen->CurTextureAngleType() == TextureAngleType::Angle360) return;
    if (PlayerAPIManager::IsPlaying() && PlayerAPILauncher::Control_status) return;
    input::HidePanels();
    RecenterScreenPos();
}

void RecenterScript::RecenterScreenPos() {
    if (input::IsAtHome()) return;
    VideoTextureManager& screen = *VideoTextureManager::Singleton();
    const SceneManager& scenes = *SceneManager::Singleton();
    if ((input::IsFlatContent() && !scenes.ScreenCanChange()) || screen.IsFrameLock()) return;

    const Vector3 head = input::Head().EulerAngles();
    // The meshes take angles local to the scene root, so its yaw is taken off first: head yaw 50
    // under a root at 20 gives 30.
    AimMeshes(screen, head - Vector3(0, SceneRoot().LocalEulerAngles().y, 0), SceneRoot().EulerAngles());

    if (input::IsFlatContent()) {
        if (scenes.ActiveScene() == SceneModelNames::VoidBackground) {
            InterfaceAnimation::Singleton()->ResetInterfaceRootRotation();
        } else {
            ActionManager::OnRecenterScreenPositionCompleted.Raise();
        }
    }
    // Euler angles run from 0 to 360, so a pitch of 350 is first folded to -10 and gives a tilt of
    // 10.
    VideoTextureManager::Tilt2DValue = -DeltaAngle(0, head.x);
    ActionManager::OnTiltChangedByDrag.Raise(VideoTextureManager::Tilt2DValue);
    ZorvixEventTrackManager::UploadEventWithoutValue("reset_screen");
}

void RecenterScript::ResetCinemaMeshByLockFrame() {
    Recenter();
    InterfaceAnimation::Singleton()->ResetInterfaceRootRotation();
}

void RecenterScript::ResetSceneRootYByCamera() {
    SetSceneRootYaw(HeadYaw());
}

void RecenterScript::ResetSceneRootYByReturnHome() {
    VideoTextureManager& screen = *VideoTextureManager::Singleton();
    // The screen's yaw must be read before the meshes are reset below, which would lose it.
    SetSceneRootYaw(input::IsFlatContent() ? screen.CinemaMesh().EulerAngles().y : HeadYaw());
    screen.ResetCinemaMeshAndVRMeshRotation();
    input::HidePanels();
    InterfaceAnimation::Singleton()->ResetInterfaceRoot();
}

void RecenterScript::ResetSceneRootByScreen() {
    SceneRoot().SetEulerAngles({0, VideoTextureManager::Singleton()->CinemaMesh().EulerAngles().y, 0});
}

void RecenterScript::SetSceneRootHeight(float height) {
    SceneRoot().SetPosition({0, height, 0});
    // A lift of 0.5 lowers the menus by 0.5 within the lifted scene, so the two cancel out.
    _interfaceRoot->SetLocalPosition({0, -height, 0});
}

float RecenterScript::GetSceneRootYRotation() const {
    return SceneRoot().EulerAngles().y;
}

void RecenterScript::SetSceneRootYaw(float yaw) {
    // Pitch and roll are kept, unlike in Recenter, which sets both to 0.
    const Vector3 angles = SceneRoot().LocalEulerAngles();
    SceneRoot().SetLocalEulerAngles({angles.x, yaw, angles.z});
}

}  // namespace RidizuZO
