#pragma once

#include <atomic>
#include <chrono>

#include "foundation/SceneSingleton.h"
#include "platform/net/HttpClient.h"

namespace RidizuZO {

class ZorvixInputMoudule;

/// The app's entry. It runs the start-up procedure, which configures the headset, unpacks data, builds the interface
/// and adds every manager to this component's object, and it holds a few things that the whole app shares.
/// Main thread, unless noted.
class MainProcedure final : public SceneSingleton<MainProcedure> {
public:
    /// The shared HTTP client. Any thread.
    HttpClient Client{std::chrono::seconds(15)};

    /// Restricted mode: the cast receiver's files or the video-information runtime could not be made ready, so rooms,
    /// casting and YouTube are off. Any thread.
    std::atomic<bool> IsSubAccount = false;

    /// The head. Null until the player has been added.
    Ref<SceneObject> centerEyeAnchor;

    /// Null until the last step of start-up.
    ZorvixInputMoudule* InputModule() const { return _inputModule.Get(); }

    /// Measured once a second; 0 before that.
    float CurrentFPS() const { return _currentFps; }

    /// Whether the start-up procedure has run to its end.
    bool IsStartedUp() const { return _isStartedUp; }

private:
    void SingletonAwake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

    // The start-up procedure, and its steps in their order.
    Routine StartProcedure();
    Routine UnpackRuntimeData(std::function<void(float)> advance);
    void AddMediaManagers();
    void AddPlayer(SceneObject& cameraRig);
    void AddInput();
    void AddServices();

    /// Adds a manager to this object, and logs the line if there is one.
    template <class Manager>
    Manager& AddManager(std::string_view line = {});

    Ref<ZorvixInputMoudule> _inputModule;
    bool _isStartedUp = false;

    int _frames = 0;
    double _lastMeasured = 0;
    float _currentFps = 0;
};

}  // namespace RidizuZO
