#pragma once

#include "foundation/Prelude.h"
#include "platform/ui/controls/ScrollRect.h"

namespace RidizuZO {

/// An upright scroll view with a stiff rubber band: pushed past an end by a drag or the thumbstick, its content moves
/// only a quarter as far.
class ZorvixScrollRect : public ScrollRect {
public:
    explicit ZorvixScrollRect(RectTransform& content) : ScrollRect(content) {}

    void OnBeginDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;

protected:
    void SetContentAnchoredPosition(Vector2 position) override;
    void OnDisable() override;

private:
    bool _isDragging = false;
    bool _isScrolling = false;
};

}  // namespace RidizuZO
