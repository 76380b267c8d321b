#pragma once

#include <optional>

#include "foundation/Prelude.h"
#include "platform/headset/InputState.h"
#include "platform/ui/pointer/PointerDispatcher.h"

namespace RidizuZO {

/// Turns each frame's input into pointer events on the interface and into the input events of `ActionManager`: clicks
/// beside the interface, Back, and the thumbstick. It decides which device has the laser, and knows what that is on.
///
/// It is reached as `MainProcedure::Singleton()->InputModule()`, and updates before everything that reads it.
class ZorvixInputMoudule final : public Component {
public:
    enum class ControllerType { None = 0, LTouch = 1, RTouch = 2, LHand = 3, RHand = 4, HeadSet = 5 };
    enum class BackButtonState { None = 0, ShortPress = 1, LongPress = 2 };

    /// Every release of the trigger, wherever the laser is. A menu subscribes while it is open, to close itself.
    using OnTriggerUpDelegate = HandlerChain<>;
    OnTriggerUpDelegate OnTriggerUp;

    // ---- What the laser is on ----

    bool IsGazeOnCanvas() const { return _isGazeOnCanvas; }
    bool LastFrameIsGazeOnCanvas() const { return _lastFrameIsGazeOnCanvas; }

    /// The object of a canvas under the laser, and how far away it is. Both stay when the laser leaves the canvases.
    SceneObject* GazeOnTrans() const { return _gazeOnTrans.Get(); }
    float PointerDepth() const { return _pointerDepth; }

    /// Whether the laser meets the flat screen, and where it last did, in the screen's own space.
    bool IsGazeOnPlane() const { return _isGazeOnPlane; }
    Vector2 GazeOnPlanePercent() const { return _gazeOnPlanePercent; }

    /// The reticle's size, which keeps its angle at any depth and grows over what can be pressed.
    float PointerScale() const { return _pointerDepth * _pointerScaleMultiplier; }
    Quaternion PointerRotation() const;

    // ---- Who has the laser ----

    ControllerType LaserRoot() const { return _laserRoot; }
    /// A change ends any drag.
    void SetLaserRoot(ControllerType owner);

    bool IsLaserOnLeftController() const;
    bool IsLaserOnRightController() const;
    bool IsLaserOnHeadSet() const { return _laserRoot == ControllerType::HeadSet; }
    /// The right, unless the laser is on the left.
    Side LaserSide() const { return IsLaserOnLeftController() ? Side::Left : Side::Right; }

    /// The ray leaves this object along its z axis. Null until the controllers have started.
    SceneObject* RayTransform() const { return _rayTransform.Get(); }
    void SetRayTransform(SceneObject& origin) { _rayTransform = origin; }

    // ---- Hands ----

    /// Hands are connected, and no controller is.
    bool IsUsingHand() const;
    /// And the user has not switched them off.
    bool IsHandsActive() const;
    /// The laser's hand shows its palm.
    bool IsHandsPalmup() const;
    static bool CaculateIsHandsPalmup(Side side);

    /// Locked hands can rest without clicking.
    bool IsLocked() const { return _isLocked; }
    void SetIsLocked(bool isLocked);

    /// While this holds nothing is pointed at, pressed or scrolled.
    bool IsIgnoreInputEvent() const;

    // ---- Buttons ----

    bool IsGripButtonDown() const { return _isGripButtonDown; }
    /// In this frame alone.
    bool IsStartButtonUp() const { return _isStartButtonUp; }
    bool IsThumbStickUp() const { return _isThumbStickUp; }

private:
    void Awake() override;
    void Update() override;
    void LateUpdate() override { _lastFrameIsGazeOnCanvas = _isGazeOnCanvas; }
    int UpdateOrder() const override { return -100; }

    // Pointing
    void Process();
    FramePressState GetGazeButtonState() const;
    Vector2 GetExtraScrollDeltaTest() const;
    /// `hasHandled`: whether the dispatcher just called any handler, which may have changed what the ray hits.
    void UpdateGaze(const Ray& ray, bool hasHandled);

    // Buttons
    void JudageButtonState();
    void CountClicks();
    void HandleBack();
    BackButtonState GetBackButtonState();
    void HandleStick();

    // The laser and the hand lock
    void SwitchLaser();
    void TakeLaserByPress();
    void UpdateHandLock();
    Routine UnLockHand();

    static constexpr float AngleDragThreshold = 2;
    static constexpr float RestingPointerScale = 0.012f;

    PointerDispatcher _dispatcher{AngleDragThreshold};
    Ref<SceneObject> _rayTransform;
    ControllerType _laserRoot = ControllerType::None;
    Side _scrollSide = Side::Right;
    bool _isLocked = false;

    bool _isGazeOnCanvas = true;
    bool _lastFrameIsGazeOnCanvas = false;
    Ref<SceneObject> _gazeOnTrans;
    bool _isGazeOnPlane = false;
    Vector2 _gazeOnPlanePercent;
    float _pointerDepth = 5;
    float _pointerScaleMultiplier = RestingPointerScale;
    float _pointerScaleGoal = RestingPointerScale;  // Of the latest tween of the multiplier.

    // The click that is being counted.
    int _curDownCount = 0;
    int _curUpCount = 0;
    double _lastEdgeTime = -1;
    bool _isLastPressOnUI = false;

    std::optional<double> _initialDownTime;  // Of the press of Back that is being timed.
    bool _isCustomScrolling = false;
    bool _isGripButtonDown = false;
    bool _isStartButtonUp = false;
    bool _isThumbStickUp = false;
};

}  // namespace RidizuZO
