#pragma once

#include "shell/back/BackEventBehaviour.h"
#include "shell/widgets/PopupAnimation.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {

/// The cancel button of a dialog: a click or Back closes the nearest `PopupAnimation` above it, and does nothing else.
class CancelLoginScript final : public HandlesBack<SpriteButtonBehaviour> {
public:
    void OnCancelLoginClick() { _popupAnimation->UnPopAnimation(); }

    bool OnBackButtonClick() override {
        OnCancelLoginClick();
        return true;
    }

private:
    void Awake() override {
        SpriteButtonBehaviour::Awake();
        _popupAnimation = Object().GetInParent<PopupAnimation>();
    }

    void OnButtonClicked() override { OnCancelLoginClick(); }

    Ref<PopupAnimation> _popupAnimation;
};

}  // namespace RidizuZO
