#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"
#include "platform/ui/pointer/PointerEvent.h"

namespace RidizuZO {

/// The grip of a floating keyboard. While the laser holds it, the keyboard's body follows the ray at the distance
/// where it was grabbed and turns with the ray, smoothed; the stick pushes it away or pulls it closer. Main thread.
class KeyboardDragObject final : public Component,
                                 public IDragHandler,
                                 public IBeginDragHandler,
                                 public IEndDragHandler {
public:
    static constexpr float MinDepth = 0.2f;
    static constexpr float MaxDepth = 3;

    explicit KeyboardDragObject(SceneObject& body) : _childTrans(body) {}

    float Depth() const { return _depth; }

    bool DragsAtOnce() const override { return true; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

private:
    enum class Push { None, Away, Closer };

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void OnButtonDown();
    void OnButtonUp();
    void OnScroll(ScrollDirection direction);
    void StopScroll();
    void ReleaseFocus();
    void RotateObjectAndMoveObject();
    void SetPosition();
    platform::Routine ScrollOnKeyBoard();

    Ref<SceneObject> _childTrans;
    float _depth = 1;
    float targetDepth = 1;
    Push _push = Push::None;
    bool _isDragging = false;
    platform::RoutineHandle _scrollCoroutine;
    Tween _depthTween;
};

}  // namespace RidizuZO
