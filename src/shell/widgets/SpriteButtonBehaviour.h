#pragma once

#include "shell/widgets/SpriteButton.h"

namespace RidizuZO {

/// The base of what a button does. It sits beside a `SpriteButton` and overrides the handlers that it needs.
class SpriteButtonBehaviour : public Component {
public:
    /// Stops listening to the button, which stays.
    void UndoAwake();

protected:
    /// An override calls this first.
    void Awake() override;

    virtual void OnButtonUp() {}
    virtual void OnButtonDown() {}
    virtual void OnButtonExited() {}
    virtual void OnButtonEntered() {}
    virtual void OnButtonClicked() {}

    /// Set from `Awake` on.
    Ref<SpriteButton> _spriteButton;
};

/// Has a button call something, where a behaviour of its own would hold nothing else.
template <class Function>
SpriteButton& OnClick(SpriteButton& button, Function function) {
    button.OnButtonClicked.Subscribe(&button, std::move(function));
    return button;
}

}  // namespace RidizuZO
