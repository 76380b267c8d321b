#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"

namespace RidizuZO {

/// Has a small panel, tip or list grow and fade in about its pivot, and shrink and fade out. It fades the canvas group
/// of its object, which it adds if there is none. Either animation stops the other.
class UIAnimations final : public Component {
public:
    /// Shows its object at once, small and transparent; the animation follows after the delay.
    void AppearAnimation(float delayTime = 0);
    /// Hides its object at the end.
    void DisAppearAnimation();

private:
    void OnAdded() override;

    Tween Animate(float alpha, float scale, float delay);

    Tween _seq;
};

}  // namespace RidizuZO
