/*
 * Connects the five events of the button on the same object to the virtual handlers, so a derived
 * class only overrides those it needs.
 */
#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {

void SpriteButtonBehaviour::UndoAwake() {
    // The reference is set in `Awake`, so before that there is nothing to undo.
    if (!_spriteButton) return;
    _spriteButton->OnButtonClicked.Unsubscribe(this, &SpriteButtonBehaviour::OnButtonClicked);
    _spriteButton->OnButtonEntered.Unsubscribe(this, &SpriteButtonBehaviour::OnButtonEntered);
    _spriteButton->OnButtonExited.Unsubscribe(this, &SpriteButtonBehaviour::OnButtonExited);
    _spriteButton->OnButtonDown.Unsubscribe(this, &SpriteButtonBehaviour::OnButtonDown);
    _spriteButton->OnButtonUp.Unsubscribe(this, &SpriteButtonBehaviour::OnButtonUp);
}

void SpriteButtonBehaviour::Awake() {
    // An override of `Awake` that skips this one leaves `_spriteButton` empty and its handlers
    // uncalled.
    _spriteButton = Object().Require<SpriteButton>();
    _spriteButton->OnButtonClicked.Subscribe(this, &SpriteButtonBehaviour::OnButtonClicked);
    _spriteButton->OnButtonEntered.Subscribe(this, &SpriteButtonBehaviour::OnButtonEntered);
    _spriteButton->OnButtonExited.Subscribe(this, &SpriteButtonBehaviour::OnButtonExited);
    _spriteButton->OnButtonDown.Subscribe(this, &SpriteButtonBehaviour::OnButtonDown);
    _spriteButton->OnButtonUp.Subscribe(this, &SpriteButtonBehaviour::OnButtonUp);
}

}  // namespace RidizuZO
