#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/pointer/PointerEvent.h"

namespace platform {

/// What the pointer's button did in a frame.
enum class FramePressState { Pressed, Released, PressedAndReleased, NotChanged };

struct PointerInput {
    Ray ray;  ///< In the world, with a direction of length 1.
    FramePressState button = FramePressState::NotChanged;
    Vector2 scrollDelta;
};

/// Turns a ray and a button into the events of PointerEvent.h. An input module owns one and feeds it once a frame.
/// Main thread.
///
/// A handler may deactivate or destroy anything. Its exception is reported and stops nothing else.
class PointerDispatcher {
public:
    /// `dragThreshold`: the degrees that the ray must turn after a press for a drag to start.
    explicit PointerDispatcher(float dragThreshold = 2) : _dragThreshold(dragThreshold) {}

    /// Casts the ray, then sends exits and enters, the press, the drag, the release with its click, and the scroll.
    /// True when any handler was called, which may have changed what the ray would hit now.
    bool Process(const PointerInput& input);

    /// Lets go of everything without a click: for when the pointer is lost.
    void Cancel();

    /// As the last `Process` left it, with what the ray hit then.
    const PointerEvent& State() const { return _event; }

    /// What the latest press of any pointer selected: the object that took it, or null when nothing did.
    static SceneObject* Selected();
    /// As a control does that takes the focus by other means than a press.
    static void Select(SceneObject* object);
    /// How many presses there have been, to tell a new one from the last.
    static std::uint64_t PressCount();

private:
    void Hover(SceneObject* object);
    void Press();
    void Drag(bool hasMoved);
    void Release(bool mayClick);
    /// Whether the release now clicks what the press found clickable.
    bool IsClickedBy(const SceneObject* clickable) const;

    float _dragThreshold;
    PointerEvent _event;
    std::vector<Ref<SceneObject>> _hovered;  // The object that is hit, then its ancestors.
    Ref<SceneObject> _clickable;             // Gets the click, if one follows.
};

}  // namespace platform
