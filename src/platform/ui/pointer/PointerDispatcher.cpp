#include "platform/ui/pointer/PointerDispatcher.h"

#include "platform/ui/pointer/Raycaster.h"

namespace platform {
namespace {

// Of every dispatcher, as a UI has one selection. Main thread.
Ref<SceneObject> selected;
std::uint64_t pressCount = 0;
std::uint64_t handlerCalls = 0;  // Of every dispatcher, to tell whether one call of `Process` reached any.

template <class Handler>
void Send(const Ref<SceneObject>& object, void (Handler::*hook)(const PointerEvent&), const PointerEvent& event) {
    if (!object) return;
    // A destroyed component keeps its memory to the end of the frame, and is no longer active.
    std::vector<std::pair<Component*, Handler*>> handlers;
    for (const auto& component : object->Components()) {
        if (auto* handler = dynamic_cast<Handler*>(component.get())) handlers.emplace_back(component.get(), handler);
    }
    for (const auto& entry : handlers) {
        if (!entry.first->IsActiveAndEnabled()) continue;
        ++handlerCalls;
        console::Guard([&] { (entry.second->*hook)(event); });
    }
}

bool Contains(const std::vector<Ref<SceneObject>>& objects, const Ref<SceneObject>& object) {
    return std::ranges::find(objects, object) != objects.end();
}

}  // namespace

bool PointerDispatcher::Process(const PointerInput& input) {
    const std::uint64_t callsBefore = handlerCalls;
    const bool hasMoved = input.ray.origin != _event.ray.origin || input.ray.direction != _event.ray.direction;
    _event.ray = input.ray;
    _event.hit = Raycaster::CastAll(input.ray);
    _event.scrollDelta = input.scrollDelta;
    Hover(_event.hit.object.Get());

    const bool both = input.button == FramePressState::PressedAndReleased;
    if (both || input.button == FramePressState::Pressed) {
        Press();
    } else {
        Drag(hasMoved);
    }
    if (both || input.button == FramePressState::Released) Release(true);
    if (input.scrollDelta != Vector2()) {
        Send(FindHandler<IScrollHandler>(_event.hit.object.Get()), &IScrollHandler::OnScroll, _event);
    }
    return handlerCalls != callsBefore;
}

void PointerDispatcher::Cancel() {
    Release(false);
    _event.hit = {};
    Hover(nullptr);
}

void PointerDispatcher::Hover(SceneObject* object) {
    if (_hovered.empty() ? !object : object && _hovered.front() == object) return;
    std::vector<Ref<SceneObject>> now;
    for (; object; object = object->Parent()) now.emplace_back(object);
    const std::vector<Ref<SceneObject>> before = std::exchange(_hovered, now);
    for (const Ref<SceneObject>& left : before) {
        if (!Contains(now, left)) Send(left, &IPointerExitHandler::OnPointerExit, _event);
    }
    for (const Ref<SceneObject>& entered : now) {
        if (!Contains(before, entered)) Send(entered, &IPointerEnterHandler::OnPointerEnter, _event);
    }
}

SceneObject* PointerDispatcher::Selected() {
    return selected.Get();
}

void PointerDispatcher::Select(SceneObject* object) {
    selected = object;
}

std::uint64_t PointerDispatcher::PressCount() {
    return pressCount;
}

void PointerDispatcher::Press() {
    Release(false);  // Several buttons feed one pointer, so a press can follow a press.
    SceneObject* object = _event.hit.object.Get();
    _event.pressRay = _event.ray;
    _event.pressHit = _event.hit;
    _clickable = FindHandler<IPointerClickHandler>(object);
    _event.pressed = FindHandler<IPointerDownHandler>(object);
    if (!_event.pressed) _event.pressed = _clickable;
    _event.dragged = FindHandler<IDragHandler>(object);
    selected = _event.pressed;
    ++pressCount;
    Send(_event.pressed, &IPointerDownHandler::OnPointerDown, _event);
    Send(_event.dragged, &IDragHandler::OnDragPossible, _event);
}

void PointerDispatcher::Drag(bool hasMoved) {
    const IDragHandler* handler = _event.dragged ? HandlerOn<IDragHandler>(*_event.dragged) : nullptr;
    if (!handler || !hasMoved) return;
    if (!_event.isDragging) {
        if (!handler->DragsAtOnce() && Angle(_event.pressRay.direction, _event.ray.direction) < _dragThreshold) return;
        _event.isDragging = true;
        Send(_event.dragged, &IBeginDragHandler::OnBeginDrag, _event);
        if (_clickable != _event.dragged) _clickable = nullptr;
        if (_event.pressed != _event.dragged) {
            Send(std::exchange(_event.pressed, nullptr), &IPointerUpHandler::OnPointerUp, _event);
        }
    }
    Send(_event.dragged, &IDragHandler::OnDrag, _event);
}

bool PointerDispatcher::IsClickedBy(const SceneObject* clickable) const {
    if (clickable == FindHandler<IPointerClickHandler>(_event.hit.object.Get())) return true;
    // A press and its release belong to what was under the pointer at the press. A pointer that stayed where it
    // pressed, while what it pressed went from under it (a list that changed in between), still clicks that; one
    // that was moved off what stays in its place lets go without a click.
    if (Angle(_event.pressRay.direction, _event.ray.direction) >= _dragThreshold) return false;
    return clickable != FindHandler<IPointerClickHandler>(Raycaster::CastAll(_event.pressRay).object.Get());
}

void PointerDispatcher::Release(bool mayClick) {
    const Ref<SceneObject> clickable = std::exchange(_clickable, nullptr);
    Send(std::exchange(_event.pressed, nullptr), &IPointerUpHandler::OnPointerUp, _event);
    if (mayClick && clickable && IsClickedBy(clickable.Get())) {
        Send(clickable, &IPointerClickHandler::OnPointerClick, _event);
    }
    const Ref<SceneObject> dragged = std::exchange(_event.dragged, nullptr);
    if (std::exchange(_event.isDragging, false)) Send(dragged, &IEndDragHandler::OnEndDrag, _event);
}

}  // namespace platform
