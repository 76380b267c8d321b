#pragma once

#include <array>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"

namespace platform {

class LayoutGroup;

/// Counts as the index of a vector's component.
enum Axis : int { Horizontal, Vertical };

/// A component that knows how large its object's contents are: a text, or a row or column of children.
class LayoutContent {
public:
    /// Widths are settled before any height is asked for.
    virtual float ContentSize(Axis axis) const = 0;

protected:
    ~LayoutContent() = default;
};

/// The rectangle of an interface object, in canvas units with y up. Main thread.
///
/// Its anchors mark a part of the parent's rectangle, from (0, 0) at the bottom left to (1, 1). Its size is that of
/// this part plus `SizeDelta`, and its pivot, which is the object's position, lies `AnchoredPosition` away from the
/// matching point of that part. It starts in the centre with no size. Setting the object's position moves it too.
///
/// Layout runs on demand: whatever is read is up to date, and setting a value that it already has costs nothing.
class RectTransform final : public Component {
public:
    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    Vector2 AnchoredPosition() const;
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 pivot) { Change(_pivot, pivot); }
    void SetSizeDelta(Vector2 delta) { Change(_sizeDelta, delta); }
    void SetAnchoredPosition(Vector2 position) { Change(_anchoredPosition, position); }
    void SetAnchoredX(float x) { SetAnchoredPosition({x, AnchoredPosition().y}); }
    void SetAnchoredY(float y) { SetAnchoredPosition({AnchoredPosition().x, y}); }

    /// From the lower anchors to the lower left corner, and from the upper anchors to the upper right one.
    Vector2 OffsetMin() const { return AnchoredPosition() - _sizeDelta * _pivot; }
    Vector2 OffsetMax() const { return AnchoredPosition() + _sizeDelta * (1.0f - _pivot); }
    void SetOffsets(Vector2 min, Vector2 max);
    void SetOffsetMin(Vector2 min) { SetOffsets(min, OffsetMax()); }

    Vector2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    /// These keep the anchors and the pivot where they are.
    void SetSize(Vector2 size);
    void SetWidth(float width) { SetSize(Horizontal, width); }
    void SetHeight(float height) { SetSize(Vertical, height); }

    /// Takes its size along an axis from its text or its layout group, in place of `SizeDelta`.
    void SetFitsContent(Axis axis, bool fits) { Change(_fitsContent[axis], fits); }

    /// In its object's own space.
    Rect LocalRect() const;

    /// For components whose `ContentSize` or rules of placing have changed.
    void MarkLayoutStale();

    /// How many rectangles have been laid out since the program started.
    static std::size_t LayoutCount();

private:
    friend class LayoutGroup;
    friend class LayoutPass;

    void OnAdded() override;
    void OnObjectChanged(ObjectChange change) override;

    template <class T>
    void Change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        MarkLayoutStale();
    }

    void SetSize(Axis axis, float size);
    bool Stretches(Axis axis) const { return _anchorMin[axis] != _anchorMax[axis]; }
    RectTransform* ParentRect() const;
    /// The group that places this rectangle, if one does.
    LayoutGroup* PlacingGroup() const;
    /// Where the pivot is, in the parent's space, when `AnchoredPosition` is zero.
    Vector2 AnchorPoint() const;
    /// The size that it asks for.
    float WantedSize(Axis axis) const;
    /// Gives the rectangle its place along an axis, and lays out what is in it if that may have changed.
    void Arrange(Axis axis, float size, float position);
    void ArrangeByAnchors(Axis axis);

    Vector2 _anchorMin{0.5f};
    Vector2 _anchorMax{0.5f};
    Vector2 _pivot{0.5f};
    Vector2 _sizeDelta;
    Vector2 _anchoredPosition;
    std::array<bool, 2> _fitsContent{};

    // The results of the last layout.
    Rect _rect;
    Vector2 _position;
    bool _isStale = false;
    bool _isQueued = false;
};

/// The object's rectangle, which is added if it has none.
inline RectTransform& RectOf(SceneObject& object) {
    return object.GetOrAdd<RectTransform>();
}

inline RectTransform& RectOf(const Component& component) {
    return RectOf(component.Object());
}

Tween TweenAnchoredY(RectTransform& rect, float goal, float seconds);
Tween TweenSizeDelta(RectTransform& rect, Vector2 goal, float seconds);

}  // namespace platform
