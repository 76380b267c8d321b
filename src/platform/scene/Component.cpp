/*
 * Drives a component through its life: `Wake` calls `Awake` once, `Settle` pairs `OnEnable` with
 * `OnDisable`, and `Destroy` winds everything down. Flags are changed before the hook they belong
 * to is called, so a hook that re-enters these methods finds the new state.
 */
#include "platform/scene/Component.h"

#include <utility>

#include "platform/scene/RoutineRunner.h"
#include "platform/scene/Scene.h"

namespace platform {

Component::~Component() = default;

std::string Component::Describe() const {
    return _object->Name() + " (" + Trackable::Describe() + ")";
}

void Component::SetEnabled(bool enabled) {
    _enabled = enabled;
    Settle();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_dying && _object && _object->IsActive();
}

void Component::Destroy() {
    if (IsDestroyed() || std::exchange(_dying, true)) return;
    StopAllRoutines();
    // With `_dying` set the component no longer counts as enabled, so this calls `OnDisable` if it
    // was running, ahead of `OnDestroy`.
    Settle();
    TellDestroyed();
    EndLife();
    _object->Remove(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (_dying || !_object->IsActive()) {
        console::Info("A routine was not started because " + _object->Path() + " is inactive");
        return {};
    }
    std::erase_if(_routines, [](const RoutineHandle& handle) { return !handle.IsRunning(); });

    // It is listed before its first step, which may well deactivate this object.
    RoutineRunner& runner = *Scene::Current()._routines;
    // A copy, because the first step may start or stop routines and so change `_routines`.
    const RoutineHandle handle = _routines.emplace_back(runner.Add(std::move(routine)));
    runner.Begin(handle);
    return handle;
}

void Component::StopAllRoutines() {
    for (const RoutineHandle& routine : std::exchange(_routines, {})) routine.Stop();
}

void Component::Wake() {
    if (_awake || _dying || !_object->IsActive()) return;
    _awake = true;
    _waking = true;
    console::Guard([this] { Awake(); });
    _waking = false;
}

void Component::Settle() {
    // During `Awake` nothing is settled: a component that disables itself there never sees
    // `OnEnable`, as callers settle after waking.
    if (!_awake || _waking || _running == IsActiveAndEnabled()) return;
    _running = !_running;
    if (_running) Scene::Current().Schedule(*this);
    console::Guard([this] { _running ? OnEnable() : OnDisable(); });
}

void Component::TellDestroyed() {
    if (_awake && !std::exchange(_toldDestroyed, true)) console::Guard([this] { OnDestroy(); });
}

}  // namespace platform
