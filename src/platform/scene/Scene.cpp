/*
 * Runs the frame loop over all live objects and holds the destroyed ones until the frame ends.
 * Enabled components arrive through `Schedule`, get `Start` from `RunStarts` and then their frame
 * hooks from `RunHook`. Destroyed objects and components arrive through `Bury` and are freed in
 * `EndFrame`, so pointers taken during a frame stay valid until then. Since hooks can add work at
 * any point, pending lists are swapped out before they are walked.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/scene/RoutineRunner.h"
#include "platform/scene/TweenRunner.h"

namespace platform {
namespace {

Scene* current = nullptr;

// Searches depth first, parents before children, and skips everything below an inactive object.
SceneObject* FindActive(std::span<SceneObject* const> objects, std::string_view name) {
    for (SceneObject* object : objects) {
        if (!object->IsActive()) continue;
        if (SceneObject* match = object->Name() == name ? object : FindActive(object->Children(), name)) return match;
    }
    return nullptr;
}

}  // namespace

Scene::Scene() : _routines(std::make_unique<RoutineRunner>()), _tweens(std::make_unique<TweenRunner>()) {
    assert(!current);
    current = this;
    _quitRequested = false;
}

Scene::~Scene() {
    while (!_roots.empty()) _roots.back()->Destroy();
    // Frees the buried objects while `Current()` still works, since a destructor that destroys
    // more needs it.
    EndFrame();
    _tweens.reset();
    current = nullptr;
}

Scene& Scene::Current() {
    assert(current);
    return *current;
}

void Scene::Update() {
    Clock::BeginFrame();
    // Loads come before starts, so a loaded object gets `Start` and its first `Update` in this
    // same frame.
    RunLoads();
    RunStarts();
    // Only components scheduled since the last frame can be out of order: each keeps its order for good.
    if (std::exchange(_mayBeUnsorted, false)) {
        const auto order = [](const Component* component) { return component->UpdateOrder(); };
        if (!std::ranges::is_sorted(_updating, {}, order)) std::ranges::stable_sort(_updating, {}, order);
    }
    RunHook(&Component::Update);
    _routines->Step(false);
    _tweens->Step(Clock::DeltaTime());
    RunStarts();  // What this frame brought to life is not drawn before it has started.
    RunHook(&Component::LateUpdate);
}

void Scene::EndFrame() {
    _routines->Step(true);
    do {
        std::erase_if(_updating, [](Component* component) {
            // A disabled component keeps its place until now, so one that is enabled again within
            // the frame is not listed twice.
            component->_scheduled = component->_running;
            return !component->_scheduled;
        });
        // A destructor may destroy more. Components go first, since they may still look at their object.
        const auto objects = std::exchange(_deadObjects, {});
        std::exchange(_deadComponents, {});
        for (const auto& object : objects) std::exchange(object->_components, {});
    } while (!_deadObjects.empty() || !_deadComponents.empty());
}

SceneObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    // Only the first match is followed: for "A/B", if the first active "A" has no child "B", the
    // result is null even if another "A" has one.
    SceneObject* first = FindActive(_roots, path.substr(0, slash));
    return first && slash != path.npos ? first->Find(path.substr(slash + 1)) : first;
}

void Scene::LoadAdditive(Template recipe) {
    _loads.push_back(std::move(recipe));
}

void Scene::Unload(std::string_view name) {
    // Drops every waiting load of this name, but only the first root that has it is destroyed.
    std::erase_if(_loads, [name](const Template& recipe) { return recipe.name == name; });
    if (SceneObject* root = FindRoot(name)) root->Destroy();
}

bool Scene::IsLoaded(std::string_view name) const {
    return FindRoot(name) != nullptr;
}

void Scene::NotifyQuit() {
    Broadcast([](Component& component) { component.OnApplicationQuit(); });
}

void Scene::NotifyFocus(bool focused) {
    Broadcast([focused](Component& component) { component.OnApplicationFocus(focused); });
}

size_t Scene::TweenCount() const {
    return _tweens->Count();
}

void Scene::Schedule(Component& component) {
    // Queued even without a frame hook, because `Start` is not one. A component that is disabled
    // and enabled before its start is queued twice, which `RunStarts` sorts out.
    if (!component._started) _starting.emplace_back(component);
    if (component._hasFrameHook && !std::exchange(component._scheduled, true)) {
        _updating.push_back(&component);
        _mayBeUnsorted = true;
    }
}

void Scene::Bury(SceneObject& object) {
    if (auto node = _objects.extract(&object)) _deadObjects.push_back(std::move(node.mapped()));
}

void Scene::Bury(std::unique_ptr<Component> component) {
    _deadComponents.push_back(std::move(component));
}

SceneObject* Scene::FindRoot(std::string_view name) const {
    const auto root = std::ranges::find(_roots, name, &SceneObject::Name);
    return root == _roots.end() ? nullptr : *root;
}

void Scene::RunLoads() {
    // A load that is requested while these are being built waits for the next frame.
    for (const Template& recipe : std::exchange(_loads, {})) {
        console::Guard([&] { OnLoaded.Raise(SceneObject::Make(recipe.name, nullptr, recipe.build)); });
    }
}

void Scene::RunStarts() {
    // Repeats until no `Start` brings further components to life.
    while (!_starting.empty()) {
        for (const Ref<Component>& component : std::exchange(_starting, {})) {
            // The exchange must come last. A component that was disabled in the meantime is then
            // not marked as started, and is queued again when it is next enabled.
            if (!component || !component->_running || std::exchange(component->_started, true)) continue;
            console::Guard([&] { component->Start(); });
        }
    }
}

void Scene::RunHook(void (Component::*hook)()) {
    // Walks by index because hooks may append to `_updating`. Nothing is removed from it during a
    // frame; components that stopped running are passed over.
    for (size_t i = 0, count = _updating.size(); i < count; ++i) {
        Component& component = *_updating[i];
        if (component._running && component._started) console::Guard([&] { (component.*hook)(); });
    }
}

void Scene::Broadcast(const std::function<void(Component&)>& tell) {
    std::vector<Component*> components;
    for (SceneObject* root : _roots) std::ranges::copy(root->ComponentsOfSubtree(), std::back_inserter(components));
    for (auto component = components.rbegin(); component != components.rend(); ++component) {
        // Checked at the time of the call, since an earlier listener may have destroyed this one.
        // Disabled components are told too.
        if ((*component)->_awake && !(*component)->IsDestroyed()) console::Guard([&] { tell(**component); });
    }
}

}  // namespace platform
