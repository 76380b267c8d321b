#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/SceneObject.h"

namespace platform {

class RoutineRunner;
class TweenRunner;

/// Owns every scene object and runs their frames. There is one at a time; main thread only, unless noted.
///
/// A frame is `Update`, then drawing, then `EndFrame`.
class Scene {
public:
    Scene();
    /// Destroys every object, hooks and all.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene& Current();

    /// Begins a frame of the clock, then runs: additive loads, `Start`, `Update`, routines, tweens, `LateUpdate`.
    void Update();
    /// Resumes the routines that wait for it, and frees what was destroyed.
    void EndFrame();

    std::span<SceneObject* const> Roots() const { return _roots; }
    /// The first active object with the path's first name, at any depth, and then the rest of the path below it.
    SceneObject* Find(std::string_view path) const;

    /// Builds a root object with the template's name at the start of the next frame, and then raises `OnLoaded`.
    void LoadAdditive(Template recipe);
    /// Destroys the root object of this name, or calls off its load.
    void Unload(std::string_view name);
    bool IsLoaded(std::string_view name) const;
    Event<SceneObject&> OnLoaded;

    /// Any thread, or a signal handler: asks the frame loop to end after this frame.
    static void RequestQuit() { _quitRequested = true; }
    static bool IsQuitRequested() { return _quitRequested; }

    /// Tell every component that woke, the latest in the scene first, so that start-up code hears last.
    void NotifyQuit();
    void NotifyFocus(bool focused);

    /// What is alive now, for tests that look for growth.
    size_t ObjectCount() const { return _objects.size(); }
    size_t TweenCount() const;

    TweenRunner& Tweens() { return *_tweens; }

private:
    friend class Component;
    friend class SceneObject;

    void Schedule(Component& component);
    void Bury(SceneObject& object);
    void Bury(std::unique_ptr<Component> component);
    SceneObject* FindRoot(std::string_view name) const;
    void RunLoads();
    void RunStarts();
    void RunHook(void (Component::*hook)());
    void Broadcast(const std::function<void(Component&)>& tell);

    static inline std::atomic<bool> _quitRequested;

    std::unordered_map<const SceneObject*, std::unique_ptr<SceneObject>> _objects;
    std::vector<SceneObject*> _roots;
    std::vector<Template> _loads;
    std::vector<Ref<Component>> _starting;
    std::vector<Component*> _updating;  // Loses its destroyed members before they are freed.
    bool _mayBeUnsorted = false;        // Whether components joined _updating since it was last sorted.
    std::vector<std::unique_ptr<SceneObject>> _deadObjects;
    std::vector<std::unique_ptr<Component>> _deadComponents;
    std::unique_ptr<RoutineRunner> _routines;
    std::unique_ptr<TweenRunner> _tweens;
};

}  // namespace platform
