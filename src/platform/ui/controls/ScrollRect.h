#pragma once

#include "platform/ui/layout/RectTransform.h"
#include "platform/ui/pointer/PointerEvent.h"

namespace platform {

class Scrollbar;

/// Moves a content that is larger than its parent, by drags, scroll events and a scrollbar. Let go, the content glides
/// on; pushed past an end, it springs back. Clipping is left to a `Mask`. Main thread.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    /// The content's parent is the view. With its pivot and anchors at the top, its anchored y grows from 0 downwards.
    explicit ScrollRect(RectTransform& content, Axis axis = Vertical) : _content(content), _axis(axis) {}

    RectTransform& Content() const { return *_content; }
    RectTransform& Viewport() const { return RectOf(*_content->Object().Parent()); }
    Axis ScrollAxis() const { return _axis; }

    void SetScrollbar(Scrollbar& scrollbar);

    /// 0 with the bottom or left end in view, 1 with the other. Setting it stops the glide.
    float NormalizedPosition() const;
    void SetNormalizedPosition(float position);

    void OnDragPossible(const PointerEvent&) override { velocity = {}; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent&) override { _isHeld = false; }
    void OnScroll(const PointerEvent& event) override;

    /// Of the content, in canvas units a second.
    Vector2 velocity;
    /// How many canvas units a scroll delta of 1 moves the content.
    float scrollSensitivity = 12;

protected:
    /// Every move of the content goes through here.
    virtual void SetContentAnchoredPosition(Vector2 position) { _content->SetAnchoredPosition(position); }

    void LateUpdate() override;
    void OnDisable() override;

private:
    /// The anchored positions of the content with either of its ends in view.
    struct Range {
        float min;
        float max;
    };

    Range Travel() const;
    float Position() const { return _content->AnchoredPosition()[_axis]; }
    void MoveTo(float position);
    void Coast(float seconds);
    void UpdateScrollbar() const;

    Ref<RectTransform> _content;
    Axis _axis;
    Ref<Scrollbar> _scrollbar;
    bool _isHeld = false;
    float _grip = 0;  // The content's position less the pointer's, during a drag.
    float _lastPosition = 0;
};

}  // namespace platform
