#pragma once

#include "foundation/Prelude.h"
#include "platform/ui/controls/Slider.h"

namespace RidizuZO {

/// A slider that reports its drags, and the pointer coming and going, each with its value.
class ZorvixSlider final : public Slider,
                           public IBeginDragHandler,
                           public IEndDragHandler,
                           public IPointerEnterHandler,
                           public IPointerExitHandler {
public:
    using Slider::Slider;

    bool IsDragging() const { return _isDragging; }

    void OnBeginDrag(const PointerEvent&) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent&) override;
    void OnPointerEnter(const PointerEvent&) override { OnSliderEnter.Raise(Value()); }
    void OnPointerExit(const PointerEvent&) override { OnSliderExit.Raise(Value()); }

    /// Begin and end come in pairs: a slider that is hidden during a drag ends it.
    Event<float> OnSliderBeginDrag;
    Event<float> OnSliderDrag;
    Event<float> OnSliderEndDrag;
    Event<float> OnSliderEnter;
    Event<float> OnSliderExit;

private:
    void OnDisable() override { OnEndDrag({}); }

    bool _isDragging = false;
};

}  // namespace RidizuZO
