#pragma once

#include "foundation/Prelude.h"
#include "platform/ui/controls/Scrollbar.h"

namespace platform {
class CanvasGroup;
}

namespace RidizuZO {

/// A scrollbar that fades away 2 s after its last use, comes back at once when the list moves or the pointer rests on
/// it, and steadies the drag of a trembling laser. An override of `Start` or `Update` calls the one here too.
class ZorvixScrollbar : public Scrollbar, public IPointerEnterHandler, public IPointerExitHandler {
public:
    using Scrollbar::Scrollbar;

    void OnPointerEnter(const PointerEvent&) override { _isHovering = true; }
    void OnPointerExit(const PointerEvent&) override { _isHovering = false; }
    void OnDrag(const PointerEvent& event) override;

protected:
    /// While this is false the bar is invisible.
    virtual bool NeedShow() { return Size() < 1; }

    void Start() override;
    void Update() override;
    void OnDisable() override { _isHovering = false; }

    /// By `Clock::Now`.
    double _lastInteractTime = 0;

private:
    Ref<CanvasGroup> _canvasGroup;
    Tween _fadeTweener;
    bool _isFadeOut = false;
    bool _isHovering = false;
    float _currSize = 0;
    float _currValue = 0;
};

}  // namespace RidizuZO
