/*
 * Reports a group's changes to the canvases by the cheapest route, a refade for alpha and an
 * invalidation for what else affects drawing or hits, and answers whether controls may react.
 */
#include "platform/ui/graphics/CanvasGroup.h"

#include "platform/ui/graphics/Canvas.h"

namespace platform {

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    for (const SceneObject* next = &object; next; next = next->Parent()) {
        const CanvasGroup* group = next->Get<CanvasGroup>();
        if (!group || !group->IsEnabled()) continue;
        // Comes before the check for ignored parents, because a group that shuts out those above
        // still speaks for itself.
        if (!group->_isInteractable) return false;
        if (group->_ignoresParentGroups) break;
    }
    return true;
}

void CanvasGroup::SetAlpha(float alpha) {
    const float clamped = Clamp01(alpha);
    // Compares after clamping, so that 1.5 on a group already at 1 reports nothing.
    if (std::exchange(_alpha, clamped) == clamped) return;
    // An enabled group: a disabled one counts for nothing.
    if (IsEnabled()) Canvas::Refade(*this);
}

void CanvasGroup::Repaint() const {
    Canvas::Invalidate(Object());
}

Tween TweenAlpha(CanvasGroup& group, float goal, float seconds) {
    return TweenValue(
        group, "alpha", [&group] { return group.Alpha(); }, [&group](float alpha) { group.SetAlpha(alpha); }, goal,
        seconds);
}

}  // namespace platform
