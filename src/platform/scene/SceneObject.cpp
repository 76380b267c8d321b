/*
 * Builds, links and destroys the objects of the scene tree. The scene owns every object, while
 * parents and children hold plain pointers that `Link` and `Unlink` keep in step. Whatever can
 * change whether an object is active ends in `RefreshActive`, which updates the flags of the whole
 * subtree first and calls hooks only afterwards. `Destroy` takes the same path to disable
 * everything before it unlinks and buries the subtree.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "platform/scene/Scene.h"

// Hooks may change anything, so every loop that calls them runs over a copy. The pointers in such a copy stay valid
// because nothing is freed before the end of the frame.

namespace platform {

SceneObject& Instantiate(const Template& recipe, SceneObject* parent) {
    if (!recipe.build) throw std::logic_error(fmt::format("The template \"{}\" is missing", recipe.name));
    return SceneObject::Make(recipe.name + "(Clone)", parent, recipe.build);
}

SceneObject& SceneObject::Create(std::string name) {
    return Make(std::move(name), nullptr, {});
}

SceneObject& SceneObject::AddChild(std::string name) {
    return Make(std::move(name), this, {});
}

SceneObject& SceneObject::AddChild(std::string name, const std::function<void(SceneObject&)>& build) {
    return Make(std::move(name), this, build);
}

SceneObject& SceneObject::Make(std::string name, SceneObject* parent, const std::function<void(SceneObject&)>& build) {
    if (parent && parent->IsDestroyed()) throw std::logic_error(fmt::format("The parent of {} is destroyed", name));

    auto owned = std::make_unique<SceneObject>(Key{}, std::move(name));
    SceneObject& object = *owned;
    Scene::Current()._objects.emplace(&object, std::move(owned));
    // Copied once: a later change of the parent's layer is not followed here.
    if (parent) object._layer = parent->_layer;
    object.Link(parent);

    if (build) {
        // Keeps the object and what is built below it inactive, so that no component wakes before
        // the whole subtree exists. `RefreshActive` below then wakes it together.
        object._building = true;
        try {
            build(object);
        } catch (...) {
            // Removes the half-built subtree from the scene. Components that never woke get no
            // `OnDestroy`.
            object.Destroy();
            throw;
        }
        object._building = false;
    }
    object.RefreshActive();
    return object;
}

void SceneObject::Destroy() {
    if (IsDestroyed() || std::exchange(_dying, true)) return;
    // With `_dying` set the subtree turns inactive, which stops its routines and calls `OnDisable`
    // on all of it before the first `OnDestroy`.
    RefreshActive();
    for (Component* component : ComponentsOfSubtree()) component->TellDestroyed();

    Unlink();
    // Collected anew, because the hooks above may have added or removed objects. Only the top was
    // unlinked, so the links inside the subtree still lead to all of it.
    for (SceneObject* object : Subtree()) {
        for (const auto& component : object->_components) component->EndLife();
        object->EndLife();
        Scene::Current().Bury(*object);
    }
}

void SceneObject::DestroyChildren() {
    for (SceneObject* child : std::vector(_children)) child->Destroy();
}

std::string SceneObject::Path() const {
    return _parent ? _parent->Path() + '/' + _name : _name;
}

void SceneObject::SetActive(bool active) {
    if (std::exchange(_activeSelf, active) == active) return;
    // Tells this object's own components even if an inactive parent means that nothing else
    // changes. If the effective state changes as well, they are told a second time.
    Notify(ObjectChange::Active);
    RefreshActive();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldTransform) {
    if (_dying || IsDestroyed() || parent == _parent) return;
    if (parent && parent->IsDestroyed()) throw std::logic_error(fmt::format("The parent of {} is destroyed", _name));
    // `IsWithin` counts the object itself, so this rules out both a cycle and an object as its own
    // parent.
    assert(!parent || !parent->IsWithin(*this));

    // World values must be read before the old parent is gone.
    const Pose pose = keepWorldTransform ? WorldPose() : Pose{};
    const Vector3 scale = WorldScale();
    Unlink();
    Link(parent);
    for (SceneObject* object : Subtree()) object->Notify(ObjectChange::Ancestors);
    if (keepWorldTransform) {
        SetWorldPose(pose);
        const Vector3 inherited = parent ? parent->WorldScale() : Vector3(1);
        // A world scale of 2 under a parent scaled by 4 needs a local scale of 0.5. If the parent
        // is flat along an axis no such scale exists, and the local one is kept.
        if (inherited.x * inherited.y * inherited.z != 0) SetLocalScale(scale / inherited);
    }
    RefreshActive();
}

int SceneObject::SiblingIndex() const {
    return int(std::ranges::find(Siblings(), this) - Siblings().begin());
}

void SceneObject::SetSiblingIndex(int index) {
    if (IsDestroyed()) return;
    auto& siblings = Siblings();
    // The index is the place in the finished list. In A, B, C, moving A to 2 first leaves B, C and
    // then gives B, C, A. The list is never empty here, as it holds this object.
    index = std::clamp(index, 0, int(siblings.size()) - 1);
    if (siblings[index] == this) return;
    std::erase(siblings, this);
    siblings.insert(siblings.begin() + index, this);
    if (_parent) _parent->Notify(ObjectChange::Children);
}

void SceneObject::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

bool SceneObject::IsWithin(const SceneObject& ancestor) const {
    return this == &ancestor || (_parent && _parent->IsWithin(ancestor));
}

// Follows direct children by name, active or not, and takes the first match at each level without
// going back to try another.
SceneObject* SceneObject::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const auto child = std::ranges::find(_children, path.substr(0, slash), &SceneObject::_name);
    if (child == _children.end()) return nullptr;
    return slash == path.npos ? *child : (*child)->Find(path.substr(slash + 1));
}

SceneObject* SceneObject::FindBelow(std::string_view name) const {
    for (SceneObject* child : _children) {
        // Goes depth first, so a match deep below the first child is found before a second child
        // of that name.
        if (SceneObject* match = child->_name == name ? child : child->FindBelow(name)) return match;
    }
    return nullptr;
}

void SceneObject::ThrowMissing(const std::type_info& type) const {
    throw std::logic_error(fmt::format("{} has no component of type {}", Path(), type.name()));
}

void SceneObject::Attach(std::unique_ptr<Component> owned, bool hasFrameHook) {
    Component& component = *_components.emplace_back(std::move(owned));
    component._object = this;
    component._hasFrameHook = hasFrameHook;
    component.OnAdded();
    // The object may be destroyed already, possibly by `OnAdded`; its new component must not wake
    // then.
    if (IsDestroyed()) return component.EndLife();
    component.Wake();
    // On an inactive object both calls do nothing, and `RefreshActive` makes them once it becomes
    // active.
    component.Settle();
}

void SceneObject::Remove(Component& component) {
    const auto owned = std::ranges::find(_components, &component, &std::unique_ptr<Component>::get);
    // Ownership moves to the scene until the end of the frame, so a component can destroy itself
    // from within its own hook.
    Scene::Current().Bury(std::move(*owned));
    _components.erase(owned);
}

std::vector<SceneObject*>& SceneObject::Siblings() const {
    return _parent ? _parent->_children : Scene::Current()._roots;
}

void SceneObject::Link(SceneObject* parent) {
    _parent = parent;
    Siblings().push_back(this);
    InvalidateWorld();
    if (_parent) _parent->Notify(ObjectChange::Children);
}

void SceneObject::Unlink() {
    // Must come before `_parent` is cleared, since `Siblings` uses it to choose the list.
    std::erase(Siblings(), this);
    if (SceneObject* parent = std::exchange(_parent, nullptr)) parent->Notify(ObjectChange::Children);
}

void SceneObject::Notify(ObjectChange change) const {
    // Walks the live list, not a copy, and so relies on `OnObjectChanged` leaving the scene
    // unchanged.
    for (const auto& component : _components) component->OnObjectChanged(change);
}

std::vector<SceneObject*> SceneObject::Subtree() const {
    std::vector<SceneObject*> objects;
    std::vector<SceneObject*> pending{const_cast<SceneObject*>(this)};
    while (!pending.empty()) {
        SceneObject* object = objects.emplace_back(pending.back());
        pending.pop_back();
        // Children go onto the stack in reverse, so the first is taken next. With B and C below A,
        // and D below B, the result is A, B, D, C.
        pending.insert(pending.end(), object->_children.rbegin(), object->_children.rend());
    }
    return objects;
}

std::vector<Component*> SceneObject::ComponentsOfSubtree() const {
    std::vector<Component*> components;
    for (SceneObject* object : Subtree()) {
        for (const auto& component : object->_components) components.push_back(component.get());
    }
    return components;
}

void SceneObject::RefreshActive() {
    std::vector<Component*> affected;
    PropagateActive(affected);
    // Read before any hook can change it. One flag serves all of `affected`, because a subtree
    // only ever switches in one direction at a time.
    const bool activated = _active;
    // Two passes, so that every `Awake` has run before the first `OnEnable`. `Wake` and `Settle`
    // check the state again, in case a hook has changed it since.
    for (Component* component : affected) activated ? component->Wake() : component->StopAllRoutines();
    for (Component* component : affected) component->Settle();
}

void SceneObject::PropagateActive(std::vector<Component*>& affected) {
    const bool active = _activeSelf && !_building && !_dying && (!_parent || _parent->_active);
    // An object is active only if its parent is, so if nothing changes here nothing below can
    // change either.
    if (std::exchange(_active, active) == active) return;
    Notify(ObjectChange::Active);
    for (const auto& component : _components) affected.push_back(component.get());
    for (SceneObject* child : _children) child->PropagateActive(affected);
}

}  // namespace platform
