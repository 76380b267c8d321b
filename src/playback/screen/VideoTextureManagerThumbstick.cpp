/*
 * Turns a held thumbstick into volume changes, a larger or smaller flat screen, or a nearer or
 * farther surrounding picture. OnScroll filters out input that belongs to something else, then
 * starts or stops a single routine that acts once a frame. The routine picks the action anew each
 * frame, so the grip can change it while the stick is held. The spring's velocity and the growth
 * ratio live in the manager between frames.
 */
#include "playback/screen/VideoTextureManager.h"

#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "input/module/SourceInputManager.h"
#include "input/module/ZorvixInputMoudule.h"
#include "pcstream/PlayerAPILauncher.h"
#include "pcstream/PlayerAPIManager.h"
#include "playback/environment/SceneManager.h"
#include "playback/screen/ScreenObjects.h"
#include "shell/InterfaceAnimation.h"
#include "shell/MainProcedure.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {
namespace {

constexpr double ChangeVolumeTime = 0.2;

constexpr float MinScale = 0.5f;
constexpr float MaxScale = 3.5f;
constexpr float RatioStep = 0.005f;
constexpr float ScaleSeconds = 0.6f;

constexpr float MaxZoomDepth = 16.2f;
constexpr float MaxZoomSpeed = 20;
constexpr float ZoomSmoothTime = 0.1f;

/// One frame of a critically damped spring, pulled from no farther than keeps it under `MaxZoomSpeed`.
float Smooth(float position, float goal, float& velocity) {
    constexpr float Stiffness = 2 / ZoomSmoothTime;
    // The limit is 20 * 0.1 = 2 units, so from 0 towards -16.2 the anchor is at -2, and it moves
    // on with the position in later frames.
    const float anchor = MoveTowards(position, goal, MaxZoomSpeed * ZoomSmoothTime);
    // This is the exact solution of the spring for a fixed anchor, so a long frame stays stable
    // where a plain step could overshoot.
    const float decay = std::exp(-Stiffness * Clock::DeltaTime());
    const float travel = (velocity + Stiffness * (position - anchor)) * Clock::DeltaTime();
    velocity = (velocity - Stiffness * travel) * decay;
    return anchor + (position - anchor + travel) * decay;
}

ZorvixInputMoudule& InputModule() {
    return *MainProcedure::Singleton()->InputModule();
}

}  // namespace

void VideoTextureManager::OnScroll(ScrollDirection direction) {
    const SourceInputManager& input = *SourceInputManager::Singleton();
    // Gaze on a canvas claims the stick, except over the volume button, where scrolling is still
    // let through.
    const bool isStickTaken = input.CustomFoucsObj ||
                              (PlayerAPILauncher::High_status && PlayerAPILauncher::Control_status) ||
                              (InputModule().IsGazeOnCanvas() && !input.IsOnVolumeButton);
    if (InterfaceAnimation::Singleton()->IsInHomeInterface() || isStickTaken) return;
    if (direction == ScrollDirection::Up || direction == ScrollDirection::Down) {
        ScrollOnScreen(direction == ScrollDirection::Up);
    } else {
        StopScroll();
    }
}

void VideoTextureManager::ScrollOnScreen(bool forward) {
    const InterfaceAnimation& shell = *InterfaceAnimation::Singleton();
    // A running routine makes further calls do nothing, which keeps it to one routine and one
    // tracked event until the scroll stops.
    if (_scroll.IsRunning() || shell.IsThumbStickMessageIsShow || shell.IsControllerTutorialsShow) return;
    _scroll = StartRoutine(Scroll(forward, PlayerPrefsSetting::GetThumbStickOperate()));
    ZorvixEventTrackManager::UploadEventWithoutValue(forward ? "zoom_in" : "zoom_out");
}

void VideoTextureManager::StopScroll() {
    _scroll.Stop();
    // Lets the next zoom start from rest.
    _velocity = 0;
}

Routine VideoTextureManager::Scroll(bool forward, ThumbStickOperate operate) {
    // A continue still passes through the await, so a skipped turn waits for the next frame.
    // Starting volumeDue at 0 lets the first volume change through at once; later ones are at
    // least 0.2 seconds apart.
    for (double volumeDue = 0; !InterfaceAnimation::Singleton()->IsInHomeInterface(); co_await NextFrame()) {
        // The grip switches the stick from its usual role to the other.
        const bool meansVolume = InputModule().IsGripButtonDown() == (operate == ThumbStickOperate::ZoomOnly);
        const bool isFlat = IsFlat() || PlayerAPIManager::IsPlaying();
        const bool isBuiltIn =
            _curTextureCategory == TextureCategory::Normal && !SceneManager::Singleton()->ScreenCanChange();
        // With ZoomOnly, a released grip gives false == true and so zooms, and a held grip changes
        // the volume. With another setting it is the reverse.
        if (meansVolume) {
            if (SourceInputManager::Singleton()->GetTrigger() || Clock::Now() < volumeDue) continue;
            volumeDue = Clock::Now() + ChangeVolumeTime;
            ActionManager::OnScrollVolume.Raise(forward);
        } else if (!isFlat) {
            ScrollOnVR(forward);
        } else if (!isBuiltIn || _isFrameLock) {
            ScrollOnNoVR(forward);
        }
    }
}

void VideoTextureManager::ScrollOnNoVR(bool forward) {
    // The longer the stick is held one way, the faster the screen grows or shrinks.
    const float ratio = forward ? std::max(_targetRatio, 1.0f) + RatioStep : std::min(_targetRatio, 1.0f) - RatioStep;
    // A reversal starts again from 1: after 1.2, one backward frame gives 0.995. Twenty forward
    // frames from 1 reach 1.1, and a screen at scale 2 then aims for 2.2.
    _targetRatio = std::clamp(ratio, MinScale, MaxScale);
    const float goal =
        std::clamp((_isCurveScreen ? _curveScreenScale : CinemaMeshScale()) * _targetRatio, MinScale, MaxScale);
    if (_isCurveScreen && !PlayerAPIManager::IsPlaying()) {
        TweenCurveScale(goal, ScaleSeconds).OnComplete([this] { FinishScrollScale(_curveScreenScale); });
    } else {
        TweenScale(CinemaMesh(), {goal, goal, 1}, ScaleSeconds).OnComplete([this] {
            FinishScrollScale(CinemaMeshScale());
        });
    }
}

// Called once a tween completes, with the scale really reached. The preference is written only if
// the scene lets its screen change or the frame is locked, so a built-in screen does not replace
// the saved size.
void VideoTextureManager::FinishScrollScale(float scale) {
    _finalCurveScreenScale = _curveScreenScale = scale;
    if (SceneManager::Singleton()->ScreenCanChange() || _isFrameLock) PlayerPrefsSetting::SetScreenScale(scale);
    ActionManager::OnScrollScaleScreen.Raise(scale);
}

void VideoTextureManager::ScrollOnVR(bool forward) {
    Vector3 position = _objects->mesh->LocalPosition();
    // Zooming in ends at -16.2, where SetTextureZoom would put a zoom of 9.
    position.z = Smooth(position.z, forward ? -MaxZoomDepth : MaxZoomDepth, _velocity);
    _objects->mesh->SetLocalPosition(position);
    // Listeners get a depth here, positive when zoomed in, but a scale from the flat path.
    ActionManager::OnScrollScaleScreen.Raise(-position.z);
}

}  // namespace RidizuZO
