/*
 * Turns anchors, offsets and content sizes into rectangles. Setters store an input and mark the
 * layout stale; `MarkLayoutStale` climbs to the nearest rectangle that no group places and queues
 * it. Reading a result runs `LayoutPass` first, which comes down again through `ArrangeByAnchors`
 * and `Arrange`. Code inside the pass reads `_rect` directly, and may rely only on the axis being
 * arranged.
 */
#include "platform/ui/layout/RectTransform.h"

#include "platform/ui/graphics/Canvas.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/layout/LayoutPass.h"

namespace platform {
namespace {

std::size_t layoutCount = 0;

}  // namespace

Vector2 RectTransform::AnchoredPosition() const {
    LayoutPass::Run();
    return _anchoredPosition;
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Change(_anchorMin, min);
    Change(_anchorMax, max);
}

// Anchors from 0 to 1 with offsets of 8 and -8 give a size delta of -16 and, with a central pivot,
// an anchored position of 0: the parent's rectangle less 8 on each side.
void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    SetSizeDelta(max - min);
    SetAnchoredPosition(min + (max - min) * _pivot);
}

Vector2 RectTransform::Size() const {
    return LocalRect().Size();
}

void RectTransform::SetSize(Vector2 size) {
    SetSize(Horizontal, size.x);
    SetSize(Vertical, size.y);
}

void RectTransform::SetSize(Axis axis, float size) {
    const RectTransform* parent = Stretches(axis) ? ParentRect() : nullptr;
    // For a stretched rectangle, the delta is what the anchors do not supply: a size of 380 in a
    // parent of 400, with anchors from 0 to 1, stores -20.
    Change(_sizeDelta[axis], parent ? size - parent->Size()[axis] * (_anchorMax - _anchorMin)[axis] : size);
    SetFitsContent(axis, false);
}

Rect RectTransform::LocalRect() const {
    LayoutPass::Run();
    return _rect;
}

void RectTransform::MarkLayoutStale() {
    _isStale = true;
    if (PlacingGroup()) {
        // The parent has a rectangle, since `LayoutGroup::OnAdded` asks for one.
        ParentRect()->MarkLayoutStale();
    } else {
        LayoutPass::Queue(*this);
    }
}

std::size_t RectTransform::LayoutCount() {
    return layoutCount;
}

void RectTransform::OnAdded() {
    _position = Object().UnsettledLocalPosition();
    _anchoredPosition = _position;
    MarkLayoutStale();
}

void RectTransform::OnObjectChanged(ObjectChange change) {
    switch (change) {
        case ObjectChange::Position:
            // A position equal to `_position` is the one that layout itself set; any other came
            // from outside and is turned back into an anchored position.
            if (const Vector2 position = Object().LocalPosition(); position != _position) {
                _position = position;
                SetAnchoredPosition(position - AnchorPoint());
            }
            [[fallthrough]];
        case ObjectChange::RotationOrScale:
            if (Object().Parent()) Canvas::Invalidate(*Object().Parent());
            break;
        case ObjectChange::Active:
            if (Object().Parent()) Canvas::Invalidate(*Object().Parent());
            // A rectangle that was just switched off has no placing group any more, so marking it
            // alone would not reach the group that must close the gap.
            if (RectTransform* parent = ParentRect(); parent && parent->Object().Get<LayoutGroup>()) {
                parent->MarkLayoutStale();
                MarkLayoutStale();
            }
            break;
        case ObjectChange::Ancestors:
        case ObjectChange::Children:
            Canvas::Invalidate(Object());
            MarkLayoutStale();
            break;
    }
}

RectTransform* RectTransform::ParentRect() const {
    return Object().Parent() ? Object().Parent()->Get<RectTransform>() : nullptr;
}

LayoutGroup* RectTransform::PlacingGroup() const {
    LayoutGroup* group = Object().Parent() && Object().IsActiveSelf() ? Object().Parent()->Get<LayoutGroup>() : nullptr;
    const LayoutElement* element = group ? Object().Get<LayoutElement>() : nullptr;
    return element && element->IgnoresLayout() ? nullptr : group;
}

Vector2 RectTransform::AnchorPoint() const {
    const RectTransform* parent = ParentRect();
    // In a parent 200 wide with a central pivot, anchors 0 and 1 and an own pivot of 0.25 give
    // -100 + 200 * 0.25 = -50.
    return parent ? parent->_rect.Min() + parent->_rect.Size() * glm::mix(_anchorMin, _anchorMax, _pivot) : Vector2();
}

float RectTransform::WantedSize(Axis axis) const {
    const LayoutElement* element = Object().Get<LayoutElement>();
    float size = _sizeDelta[axis];
    if (element && element->Preferred(axis) >= 0) {
        size = element->Preferred(axis);
    } else if (_fitsContent[axis] || Stretches(axis)) {
        const LayoutContent* content = Object().Get<LayoutContent>();
        size = content ? content->ContentSize(axis) : 0;
    }
    return element ? element->Limit(axis, size) : size;
}

void RectTransform::ArrangeByAnchors(Axis axis) {
    float size = _sizeDelta[axis];
    if (!Stretches(axis)) {
        // Only here do a `LayoutElement` and the content count; a stretched size comes from the
        // parent and the delta alone.
        size = WantedSize(axis);
    } else if (const RectTransform* parent = ParentRect()) {
        size += parent->_rect.Size()[axis] * (_anchorMax - _anchorMin)[axis];
    }
    Arrange(axis, size, AnchorPoint()[axis] + _anchoredPosition[axis]);
}

void RectTransform::Arrange(Axis axis, float size, float position) {
    const Rect before = _rect;
    (axis == Horizontal ? _rect.width : _rect.height) = size;
    (axis == Horizontal ? _rect.x : _rect.y) = -size * _pivot[axis];
    if (_rect != before || _position[axis] != position) {
        _position[axis] = position;
        Object().PlaceByLayout(_position);
        Canvas::Invalidate(Object());
    }
    // A new width can change the heights inside, so it stays stale until those are settled too.
    _isStale |= _rect != before;
    // A rectangle that merely moved stops here, because its children are placed relative to its
    // pivot. Stale ones further down have marked their way up to here or are queued themselves.
    if (!_isStale) return;

    if (LayoutGroup* group = Object().Get<LayoutGroup>()) group->Arrange(axis);
    for (SceneObject* child : Object().Children()) {
        RectTransform* rect = child->Get<RectTransform>();
        if (rect && !rect->PlacingGroup()) rect->ArrangeByAnchors(axis);
    }
    // Heights come last, so only now is the rectangle settled. Clearing the flag after the widths
    // would skip the heights of a rectangle whose own height stays the same.
    if (axis == Vertical) {
        _isStale = false;
        ++layoutCount;
    }
}

// Has no lasting effect on a rectangle that a group places, since the group sets the anchored
// position anew.
Tween TweenAnchoredY(RectTransform& rect, float goal, float seconds) {
    return TweenValue(
        rect, "y", [&rect] { return rect.AnchoredPosition().y; }, [&rect](float y) { rect.SetAnchoredY(y); }, goal,
        seconds);
}

// Changes the visible size only where that comes from the delta, not from content or a preferred
// size.
Tween TweenSizeDelta(RectTransform& rect, Vector2 goal, float seconds) {
    return TweenValue(
        rect, "size", [&rect] { return rect.SizeDelta(); }, [&rect](Vector2 size) { rect.SetSizeDelta(size); }, goal,
        seconds);
}

}  // namespace platform
