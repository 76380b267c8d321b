#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Transform.h"

namespace platform {

/// A behaviour of a scene object, made by `SceneObject::Add`. Main thread only.
///
/// Its constructor only stores what it is given: `Object()` is known from `OnAdded` on. Any hook may deactivate or
/// destroy anything, this component included; an exception that leaves a hook is reported and stops nothing else.
class Component : public Trackable {
public:
    ~Component() override;

    SceneObject& Object() const { return *_object; }

    /// "Object (Type)".
    std::string Describe() const override;

    /// Its own flag, whatever the state of its object.
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsAwake() const { return _awake; }

    /// Removes this component alone. `Object().Destroy()` takes the object with it.
    void Destroy();

    /// Runs the routine up to its first wait, then once a frame until it ends, the object is deactivated or this
    /// component is destroyed. Disabling the component does not stop it. On an inactive object nothing starts.
    RoutineHandle StartRoutine(Routine routine);

    /// A fact about this component's class, worked out by `find` the first time that fact `index` (0 to 31) is asked of
    /// this component, and kept: for questions that a cast answers slowly and that are asked every frame.
    template <class Find>
    bool ClassFact(int index, Find find) const {
        const std::uint64_t known = std::uint64_t{1} << index, is = known << 32;
        if (!(_classFacts & known)) _classFacts |= known | (find() ? is : 0);
        return (_classFacts & is) != 0;
    }
    void StopAllRoutines();

protected:
    Component() = default;

    /// At once when it is added, even to an inactive object or inside a template.
    virtual void OnAdded() {}
    /// Once, when its object is first active, even if the component is disabled. When a subtree becomes active all
    /// of it wakes, parents first, and then all of it is enabled.
    virtual void Awake() {}
    virtual void OnEnable() {}
    /// Once, before its first `Update`.
    virtual void Start() {}
    virtual void Update() {}
    /// After every `Update`, routine and tween of the frame.
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    /// Only if it woke. References into the subtree that is being destroyed still hold.
    virtual void OnDestroy() {}

    /// Told to every component that woke.
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    /// Told at once, awake or not. For marking caches stale: it must not throw or change the scene.
    virtual void OnObjectChanged(ObjectChange) {}

    /// Components update by rising order, and those of one order as they were enabled. A component keeps its order.
    virtual int UpdateOrder() const { return 0; }

private:
    friend class Scene;
    friend class SceneObject;

    // Most components have no per-frame hook, and the frame loop never visits those.
    template <class T>
    static constexpr bool HasFrameHook() {
        using Inherited = void (Component::*)();
        return !requires {
            requires std::same_as<decltype(&T::Update), Inherited>;
            requires std::same_as<decltype(&T::LateUpdate), Inherited>;
        };
    }

    void Wake();
    /// Calls `OnEnable` or `OnDisable` if the last of them no longer matches the state.
    void Settle();
    void TellDestroyed();

    SceneObject* _object = nullptr;
    std::vector<RoutineHandle> _routines;
    bool _enabled = true;
    bool _awake = false;
    bool _waking = false;   // Inside Awake.
    bool _running = false;  // Between OnEnable and OnDisable.
    bool _started = false;
    bool _dying = false;
    bool _toldDestroyed = false;
    bool _hasFrameHook = false;
    bool _scheduled = false;                // In the scene's list of components to update.
    mutable std::uint64_t _classFacts = 0;  // Bit i: fact i is known; bit 32 + i: its answer.
};

}  // namespace platform
