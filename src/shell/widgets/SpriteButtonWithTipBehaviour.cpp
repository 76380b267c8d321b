#include "shell/widgets/SpriteButtonWithTipBehaviour.h"

#include "shell/widgets/UIAnimations.h"

namespace RidizuZO {

void SpriteButtonWithTipBehaviour::Awake() {
    SpriteButtonBehaviour::Awake();
    _tipGo = Object().Find("Tip");
    if (_tipGo) _tipAnimation = _tipGo->Get<UIAnimations>();
}

void SpriteButtonWithTipBehaviour::OnEnable() {
    if (_tipGo) _tipGo->SetActive(false);
}

void SpriteButtonWithTipBehaviour::OnButtonEntered() {
    if (_tipAnimation) _tipAnimation->AppearAnimation(_animationDelayTime);
}

void SpriteButtonWithTipBehaviour::OnButtonExited() {
    if (_tipAnimation) _tipAnimation->DisAppearAnimation();
}

void SpriteButtonWithTipBehaviour::OnButtonClicked() {
    if (!_tipAnimation) return;
    if (!_tipGo->IsActiveSelf()) {
        // After an automatic exit, or a click from code, no exit would come to hide it again.
        if (_spriteButton->IsHovering()) _tipAnimation->AppearAnimation(0);
    } else if (_clickNeedHideTips) {
        _tipAnimation->DisAppearAnimation();
    }
}

}  // namespace RidizuZO
