/*
 * Runs the frame's input in a fixed order: the hand lock, then the choice of the laser's owner,
 * then buttons, and last the pointer events along the ray. Each step relies on the one before,
 * since the lock can silence input and the owner decides where the ray starts. `UpdateGaze` closes
 * the frame by recording what the ray meets, which the button code reads in the next frame.
 */
#include "input/module/ZorvixInputMoudule.h"

#include "input/devices/VrControllerManager.h"
#include "input/drag/ScreenPhysicsObject.h"
#include "input/module/ZorvixInputMap.h"
#include "platform/headset/Headset.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Tween.h"
#include "platform/ui/graphics/Canvas.h"
#include "platform/ui/pointer/Raycaster.h"

namespace RidizuZO {
namespace {

// A quarter larger than the resting 0.012.
constexpr float PressablePointerScale = 0.015f;
constexpr float PointerScaleSeconds = 0.1f;
constexpr float StickDeadZone = 0.15f;

}  // namespace

void ZorvixInputMoudule::Awake() {
    Object().Add<ColliderRaycaster>();
}

void ZorvixInputMoudule::Update() {
    if (!VrControllerManager::Singleton()) return;
    UpdateHandLock();
    SwitchLaser();
    Process();
}

Quaternion ZorvixInputMoudule::PointerRotation() const {
    return _rayTransform ? _rayTransform->Rotation() : Quaternion();
}

void ZorvixInputMoudule::Process() {
    if (IsIgnoreInputEvent()) {
        // The release would go unseen, and leave whatever is held pressed for good.
        if (_dispatcher.State().pressed || _dispatcher.State().dragged) _dispatcher.Cancel();
        return;
    }
    // Buttons are judged before the ray is needed, so Back and the stick work even while there is
    // no ray.
    JudageButtonState();
    if (!_rayTransform) return;

    const Ray ray{_rayTransform->Position(), _rayTransform->Forward()};
    const bool hasHandled =
        _dispatcher.Process({.ray = ray, .button = GetGazeButtonState(), .scrollDelta = GetExtraScrollDeltaTest()});
    UpdateGaze(ray, hasHandled);
}

FramePressState ZorvixInputMoudule::GetGazeButtonState() const {
    using namespace ZorvixInputMap;
    // Pinches of both hands are read directly, whichever hand has the laser. Space is left out, so
    // it clicks nothing on the interface.
    const auto is = [](Edge edge) {
        const auto pinches = [edge](Side side) {
            return Has(Headset::Current().Hand(side).buttons, ControllerButton::Trigger, edge);
        };
        return OnGamepad(ZorvixTrigger, edge) || OnController(ZorvixTrigger, edge) || pinches(Side::Left) ||
               pinches(Side::Right);
    };
    // A quick tap can bring both edges within one frame; asking for Down alone would lose the
    // release.
    if (is(Edge::Down)) return is(Edge::Up) ? FramePressState::PressedAndReleased : FramePressState::Pressed;
    return is(Edge::Up) ? FramePressState::Released : FramePressState::NotChanged;
}

Vector2 ZorvixInputMoudule::GetExtraScrollDeltaTest() const {
    const Vector2 stick = Headset::Current().Controller(_scrollSide).stick;
    // The step is 0 below the dead zone and 1 from it upwards, for each axis by itself: (0.1, 0.8)
    // becomes (0, 0.8). What passes is not rescaled.
    return stick * glm::step(StickDeadZone, glm::abs(stick));
}

void ZorvixInputMoudule::UpdateGaze(const Ray& ray, bool hasHandled) {
    const auto solid = Raycast(ray);
    _isGazeOnPlane = solid && solid->collider->Object().Name() == FlatScreenName;
    // Converted to the screen's own space, so the point doesn't depend on where the screen stands.
    // It is left as it was when the ray meets something else.
    if (_isGazeOnPlane) _gazeOnPlanePercent = solid->collider->Object().InverseTransformPoint(solid->point);

    // Cast anew when handlers just ran, since they may have changed what is there; else the dispatcher's hit stands.
    const PointerHit hit = hasHandled ? Raycaster::CastAll(ray) : _dispatcher.State().hit;
    // A press keeps the pointer large even after the ray has slid off the object.
    const bool isPressable = _dispatcher.State().pressed || IsPressable(hit.object.Get());
    const float scale = isPressable ? PressablePointerScale : RestingPointerScale;
    // A pointer that has come to rest at its size needs no tween to keep it there.
    if (scale != _pointerScaleGoal || _pointerScaleMultiplier != scale) {
        // The goal is remembered because the current size can mislead. If the ray touches a button
        // for one frame, the size may still be 0.012 when it leaves, yet a tween towards 0.015 is
        // under way and has to be replaced.
        _pointerScaleGoal = scale;
        TweenValue(
            *this, "pointer scale", [this] { return _pointerScaleMultiplier; },
            [this](float value) { _pointerScaleMultiplier = value; }, scale, PointerScaleSeconds);
    }

    _isGazeOnCanvas = bool(hit.canvas);
    // Keeping the last depth lets the reticle hold its size off the canvases: at a depth of 5 and
    // at rest it is 0.06.
    if (!_isGazeOnCanvas) return;
    _gazeOnTrans = hit.object;
    _pointerDepth = hit.distance;
}

}  // namespace RidizuZO
