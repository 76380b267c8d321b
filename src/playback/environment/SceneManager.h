#pragma once

#include "foundation/Prelude.h"
#include "foundation/SceneSingleton.h"
#include "media/records/RecordFwd.h"

namespace RidizuZO {

/// Knows where the user sits: in which environment, in which row, and whether the real room shows in its place.
/// It belongs to the first scene. Main thread only.
class SceneManager final : public SceneSingleton<SceneManager> {
public:
    /// Goes to an environment and opens `info` there: a medium, a PC's desktop, or nothing when it is null.
    /// Returns at once; `onComplete` runs when the record has been handed on, which may wait for a tutorial.
    void LoadScene(SceneModelNames sceneName, RecordPtr info, bool needUnload, bool needFade, Action onComplete = {});

    /// Lobby at home. The setter only takes note, and loads or unloads nothing.
    SceneModelNames ActiveScene() const { return _activeScene; }
    void SetActiveScene(SceneModelNames scene) { _activeScene = scene; }

    /// Whether the active environment is one of the two halls, which have seats and a screen that is built in.
    bool IsInHall() const;

    /// The seat changes once the view has faded out.
    SeatType CurrentSeatType() const { return _currentSeatType; }
    void SetCurrentSeatType(SeatType seat);

    bool IsPassthrough() const { return _isPassthough; }
    void SetPassthrough(bool isOn);

    /// Whether the user may move, tilt and scale the screen. Where they may, there are no seats to choose.
    bool ScreenCanChange() const;

    /// Whether the environment picks the eye textures' scale, as it does on a slower headset left on Auto.
    bool CanChangeResolutionScale() const;

    /// Shows or hides the environment. It stays hidden in passthrough.
    void ShowModel(bool show);

private:
    void SingletonAwake() override;

    Routine LoadModel(SceneModelNames sceneName, RecordPtr info, bool needUnload, bool needFade, Action onComplete);
    Routine ChangeSeatPosition(SeatType seat);
    void SwitchEnvironment(SceneModelNames sceneName, bool needUnload);
    void Open(const RecordPtr& info);

    SceneModelNames _activeScene = SceneModelNames::Lobby;
    SeatType _currentSeatType = SeatType::Middle;
    bool _isPassthough = false;
};

}  // namespace RidizuZO
