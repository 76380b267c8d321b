/*
 * Turns pointer drags into value events, with one flag that makes a repeated begin or a stray end
 * raise nothing.
 */
#include "shell/widgets/ZorvixSlider.h"

namespace RidizuZO {

void ZorvixSlider::OnBeginDrag(const PointerEvent&) {
    if (!std::exchange(_isDragging, true)) OnSliderBeginDrag.Raise(Value());
}

void ZorvixSlider::OnDrag(const PointerEvent& event) {
    Slider::OnDrag(event);
    OnSliderDrag.Raise(Value());
}

void ZorvixSlider::OnEndDrag(const PointerEvent&) {
    if (std::exchange(_isDragging, false)) OnSliderEndDrag.Raise(Value());
}

}  // namespace RidizuZO
