#include "platform/ui/layout/LayoutElement.h"

namespace platform {

void LayoutElement::SetIgnoresLayout(bool ignores) {
    if (_ignoresLayout == ignores) return;
    // Before and after, since one of the two reaches the parent's group and the other the rectangle itself.
    RectOf(*this).MarkLayoutStale();
    _ignoresLayout = ignores;
    RectOf(*this).MarkLayoutStale();
}

void LayoutElement::Change(float& field, float value) {
    if (std::exchange(field, value) != value) RectOf(*this).MarkLayoutStale();
}

Tween TweenPreferredHeight(LayoutElement& element, float goal, float seconds) {
    const auto current = [&element] {
        return element.PreferredHeight() >= 0 ? element.PreferredHeight() : RectOf(element).Height();
    };
    return TweenValue(
        element, "height", current, [&element](float height) { element.SetPreferredHeight(height); }, goal, seconds);
}

}  // namespace platform
