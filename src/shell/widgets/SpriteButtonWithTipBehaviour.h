#pragma once

#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {

class UIAnimations;

/// A button behaviour that shows the button's child "Tip", if it has one, while it is hovered. An override of any of
/// its hooks calls the one here too.
class SpriteButtonWithTipBehaviour : public SpriteButtonBehaviour {
protected:
    void Awake() override;
    void OnEnable() override;
    void OnButtonEntered() override;
    void OnButtonExited() override;
    void OnButtonClicked() override;

    bool _clickNeedHideTips = true;
    /// The seconds before the tip shows.
    float _animationDelayTime = 0.4f;
    Ref<SceneObject> _tipGo;
    Ref<UIAnimations> _tipAnimation;
};

}  // namespace RidizuZO
