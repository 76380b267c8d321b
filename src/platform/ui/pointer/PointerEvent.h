#pragma once

#include <atomic>
#include <optional>

#include "platform/scene/SceneObject.h"

namespace platform {

class Canvas;

/// What a ray met first.
struct PointerHit {
    Ref<SceneObject> object;  ///< Null when it met nothing.
    Ref<Canvas> canvas;       ///< Null for a collider.
    Vector3 point;            ///< In the world.
    float distance = 0;
    int depth = 0;  ///< A graphic's place in the drawing order of its canvas.
};

/// The state of the pointer, as handlers are told it.
struct PointerEvent {
    Ray ray;
    PointerHit hit;
    Vector2 scrollDelta;  ///< Positive y is up.

    /// From a press to its release.
    Ray pressRay;
    PointerHit pressHit;
    Ref<SceneObject> pressed;  ///< Gets the release.
    Ref<SceneObject> dragged;  ///< Gets the drag, if one starts.
    bool isDragging = false;
};

/// Where a ray meets the plane of an object's rectangle, in the object's own space, inside the rectangle or not.
std::optional<Vector2> PointOnPlane(const SceneObject& object, const Ray& ray);

// A component takes an event by deriving from its interface, and only while it is active and enabled.

/// Told to the object that is hit and to each of its ancestors.
struct IPointerEnterHandler {
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
};

struct IPointerExitHandler {
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};

/// This one and those below go to the first object that handles them, from the one that is hit upwards, and there to
/// every component that does.
struct IPointerDownHandler {
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

/// Goes to the object that took the press, wherever the ray is by then.
struct IPointerUpHandler {
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

/// Follows the release when the ray is still on the object, unless another object took a drag meanwhile.
struct IPointerClickHandler {
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

struct IScrollHandler {
    virtual void OnScroll(const PointerEvent& event) = 0;
};

/// Decides which object takes a drag.
struct IDragHandler {
    /// At the press, which may never become a drag.
    virtual void OnDragPossible(const PointerEvent&) {}
    /// Whether the least movement starts the drag, as suits a handle.
    virtual bool DragsAtOnce() const { return false; }
    /// In each frame of the drag in which the ray has moved.
    virtual void OnDrag(const PointerEvent& event) = 0;
};

/// These two go to the object that takes the drag.
struct IBeginDragHandler {
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
};

struct IEndDragHandler {
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};

inline std::atomic<int> handlerFacts = 0;

/// Whether the component's class handles these events. A cast that fails walks the whole class tree, and the pointer
/// asks about every component above what it hits, every frame.
template <class Handler>
bool IsHandlerClass(const Component& component) {
    static const int fact = handlerFacts++;
    return component.ClassFact(fact, [&] { return dynamic_cast<const Handler*>(&component) != nullptr; });
}

/// The first of an object's components that handles one of these events now.
template <class Handler>
Handler* HandlerOn(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (!IsHandlerClass<Handler>(*component)) continue;
        auto* handler = dynamic_cast<Handler*>(component.get());
        if (handler && component->IsActiveAndEnabled()) return handler;
    }
    return nullptr;
}

/// The first object, from `object` upwards, that handles any of these events now.
template <class... Handlers>
SceneObject* FindHandler(SceneObject* object) {
    while (object && !(HandlerOn<Handlers>(*object) || ...)) object = object->Parent();
    return object;
}

/// Whether pressing an object would reach anything. Asked of what the pointer is on in every frame, so each component
/// is asked once about the three classes together.
inline bool IsPressable(SceneObject* object) {
    static const int fact = handlerFacts++;
    const auto presses = [](const Component& component) {
        return component.ClassFact(fact, [&] {
            return dynamic_cast<const IPointerClickHandler*>(&component) ||
                   dynamic_cast<const IPointerDownHandler*>(&component) ||
                   dynamic_cast<const IPointerUpHandler*>(&component);
        });
    };
    for (; object; object = object->Parent()) {
        for (const auto& component : object->Components()) {
            if (presses(*component) && component->IsActiveAndEnabled()) return true;
        }
    }
    return false;
}

}  // namespace platform
