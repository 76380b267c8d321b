#pragma once

#include "foundation/SceneSingleton.h"

namespace RidizuZO {

/// Answers for the controllers, the hands, a gamepad and the keyboard at once. Every answer holds for the whole frame.
///
/// It also knows whether something is being dragged, and takes every press of Back that nothing else wants: that goes
/// home from a film, and quits from home when it is repeated.
class SourceInputManager final : public SceneSingleton<SourceInputManager> {
public:
    /// A trigger, A, X, a pinch or Space.
    bool GetTrigger() const;
    bool GetTriggerDown() const;
    bool GetTriggerUp() const;

    bool GetGripDown() const;
    bool GetGripUp() const;

    /// B or Y, or the same places on a gamepad. Escape is not among them.
    bool GetBackButtonDown() const;
    bool GetBackButtonUp() const;

    /// A thumbstick is pushed, or an arrow key is held.
    bool GetStickButton() const;
    bool GetStickButtonUp() const;
    bool GetLeftStickButton() const;
    bool GetRightStickButton() const;

    /// The stick of the device that has the laser, and the direction in which it mostly points.
    Vector2 GetMousePosition() const;
    ScrollDirection GetScrollDirection() const;

    bool GetStartButtonUp() const;
    bool GetThumbStickButtonDown() const;
    bool GetThumbStickButtonUp() const;
    bool GetAnyLeftButtonDown() const;
    bool GetAnyRightButtonDown() const;

    /// From `ActionManager::OnBeginDrag` to `OnEndDrag`.
    bool IsCustomDragging() const { return _isCustomDragging; }
    bool IsDraggingScreen() const { return _isCustomDragging && !CustomFoucsObj; }

    /// What the drag holds, when that is not the picture.
    Ref<SceneObject> CustomFoucsObj;

    /// The volume bar is open, and the thumbstick is for it.
    bool IsOnVolumeButton = false;

private:
    void SingletonAwake() override;

    bool OnBackButtonDown();
    void BackFromPlay();
    /// The first press shows the tip and gives false; one more within the time gives true.
    bool IsSecondPress(double& deadline, const Term& tip);

    bool _isCustomDragging = false;
    double _canBackToLauncherUntil = -1;
    double _canBackToHomeUntil = -1;
};

}  // namespace RidizuZO
