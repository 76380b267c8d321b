#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Redraw.h"
#include "platform/scene/Component.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Transform.h"

namespace platform {

/// A recipe for a subtree. `build` fills an object in which nothing wakes until it returns, so it can add components
/// in any order and hand them references to each other.
struct Template {
    std::string name;
    std::function<void(SceneObject&)> build;
};

/// Makes "Name(Clone)" as the last child of `parent`, or as a root, and wakes it if it is active.
SceneObject& Instantiate(const Template& recipe, SceneObject* parent = nullptr);

/// A named node of the scene: a transform, children and components. Main thread only.
///
/// The scene owns it. A plain reference is good until the end of the frame; keep a `Ref` for longer.
class SceneObject final : public Trackable, public Transform {
public:
    /// An empty, active root object.
    static SceneObject& Create(std::string name);
    /// An empty, active last child, on the same layer.
    SceneObject& AddChild(std::string name);
    /// A last child with this very name, filled as by a template.
    SceneObject& AddChild(std::string name, const std::function<void(SceneObject&)>& build);

    /// Disables and destroys the whole subtree and takes it out of the scene, before it returns.
    void Destroy();
    void DestroyChildren();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// The names from the root down, joined by '/'.
    std::string Path() const;

    Layer GetLayer() const { return _layer; }
    void SetLayer(Layer layer) {
        if (std::exchange(_layer, layer) != layer) redraw::Request();
    }

    /// Its own flag.
    bool IsActiveSelf() const { return _activeSelf; }
    /// Whether it and all its ancestors are active.
    bool IsActive() const { return _active; }
    void SetActive(bool active);

    SceneObject* Parent() const { return _parent; }
    /// In drawing order. Copy it before a loop that adds, moves or destroys children.
    std::span<SceneObject* const> Children() const { return _children; }
    /// Makes it the last child of `parent`, or a root. Its local transform stays, unless the world one is to.
    void SetParent(SceneObject* parent, bool keepWorldTransform = false);
    int SiblingIndex() const;
    /// An index past the end means the last place.
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    /// Whether it is `ancestor` or lies below it.
    bool IsWithin(const SceneObject& ancestor) const;

    /// Follows names joined by '/' down from here, through inactive objects too.
    SceneObject* Find(std::string_view path) const;
    /// The first object of this name anywhere below, active or not.
    SceneObject* FindBelow(std::string_view name) const;

    /// Adds a component. On an active object it wakes before this returns.
    template <std::derived_from<Component> T, class... Args>
    T& Add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component), Component::HasFrameHook<T>());
        return added;
    }

    /// Its first component that is a `T`, which may be any interface.
    template <class T>
    T* Get() const {
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        }
        return nullptr;
    }

    /// As `Get`, but throws when there is none.
    template <class T>
    T& Require() const {
        if (T* match = Get<T>()) return *match;
        ThrowMissing(typeid(T));
    }

    template <class T>
    T& GetOrAdd() {
        T* match = Get<T>();
        return match ? *match : Add<T>();
    }

    /// The nearest `T` on this object or an ancestor.
    template <class T>
    T* GetInParent() const {
        T* match = Get<T>();
        return match || !_parent ? match : _parent->GetInParent<T>();
    }

    /// The first `T` on this object or below it, active or not, parents first.
    template <class T>
    T* GetInChildren() const {
        T* match = Get<T>();
        for (size_t i = 0; !match && i < _children.size(); ++i) match = _children[i]->GetInChildren<T>();
        return match;
    }

    /// Every `T` on this object and below it, active or not, parents first.
    template <class T>
    std::vector<T*> GetAllInChildren() const {
        std::vector<T*> matches;
        for (Component* component : ComponentsOfSubtree()) {
            if (auto* match = dynamic_cast<T*>(component)) matches.push_back(match);
        }
        return matches;
    }

    /// In the order they were added. Copy it before a loop that calls into them.
    std::span<const std::unique_ptr<Component>> Components() const { return _components; }

private:
    friend class Component;
    friend class Scene;
    friend class Transform;
    friend SceneObject& Instantiate(const Template&, SceneObject*);

    struct Key {};

public:
    SceneObject(Key, std::string name) : _name(std::move(name)) {}

private:
    static SceneObject& Make(std::string name, SceneObject* parent, const std::function<void(SceneObject&)>& build);
    [[noreturn]] void ThrowMissing(const std::type_info& type) const;

    void Attach(std::unique_ptr<Component> component, bool hasFrameHook);
    void Remove(Component& component);
    std::vector<SceneObject*>& Siblings() const;
    void Link(SceneObject* parent);
    void Unlink();
    void Notify(ObjectChange change) const;
    std::vector<SceneObject*> Subtree() const;
    std::vector<Component*> ComponentsOfSubtree() const;
    void RefreshActive();
    void PropagateActive(std::vector<Component*>& affected);

    std::string _name;
    std::vector<std::unique_ptr<Component>> _components;
    Layer _layer = Layer::Default;
    bool _activeSelf = true;
    bool _active = false;
    bool _building = false;
    bool _dying = false;
};

}  // namespace platform
