#pragma once

#include "foundation/Prelude.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/layout/RectTransform.h"

/// What the files of InterfaceAnimation do to a panel.
namespace RidizuZO {

inline CanvasGroup& GroupOf(SceneObject& panel) {
    return panel.GetOrAdd<CanvasGroup>();
}

/// Calls off the panel's slide and its fade, with whatever was to follow them.
inline void Freeze(SceneObject& panel, float alpha) {
    KillTweens(RectOf(panel));
    KillTweens(GroupOf(panel));
    GroupOf(panel).SetAlpha(alpha);
}

inline void PutAway(SceneObject& panel, float y) {
    Freeze(panel, 0);
    RectOf(panel).SetAnchoredY(y);
    panel.SetActive(false);
}

inline void SetDepthAndScale(SceneObject& panel, float z, float scale) {
    panel.SetLocalPosition({panel.LocalPosition().x, panel.LocalPosition().y, z});
    panel.SetLocalScale(Vector3(scale));
}

}  // namespace RidizuZO
