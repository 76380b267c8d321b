/*
 * Reports a graphic's changes to the canvases around it, and animates colour and alpha through the
 * ordinary setters, so that a step that changes the value repaints.
 */
#include "platform/ui/graphics/Graphic.h"

#include "platform/ui/graphics/Canvas.h"

namespace platform {

void Graphic::Repaint() const {
    Canvas::Invalidate(Object());
}

// From clear white to opaque red, the start is red at alpha 0, so just the opacity moves.
Tween TweenColor(Graphic& graphic, Color goal, float seconds) {
    // A transparent end has no colour of its own to pass through.
    const auto current = [&graphic, goal] { return graphic.Alpha() == 0 ? goal.WithAlpha(0) : graphic.GetColor(); };
    return TweenValue(graphic, "color", current, [&graphic](Color color) { graphic.SetColor(color); }, goal, seconds);
}

Tween TweenAlpha(Graphic& graphic, float goal, float seconds) {
    return TweenValue(
        graphic, "alpha", [&graphic] { return graphic.Alpha(); }, [&graphic](float alpha) { graphic.SetAlpha(alpha); },
        goal, seconds);
}

}  // namespace platform
