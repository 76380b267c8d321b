#pragma once

#include "platform/ui/text/Caption.h"
#include "shell/back/BackEventBehaviour.h"

namespace platform {
class Text;
}

namespace RidizuZO {

class SpriteButton;

/// A modal box with a message and one or two buttons. It swallows Back, so only a button closes it.
class MessageBoxPanel final : public BackEventBehaviour {
public:
    struct Slots {
        Ref<Text> title;
        Ref<Text> message;
        Ref<SpriteButton> okButton;
        Ref<SpriteButton> noButton;
    };

    explicit MessageBoxPanel(Slots slots) : _slots(std::move(slots)) {}

    /// Fills a new box; an empty message binds nothing. A click destroys the box and then calls back. The second
    /// button shows only with a callback, and an empty term leaves a button's caption as "OK" or "Cancel".
    void Bind(const Caption& title, const Caption& message, Action okCallback = {}, const Term& okI2Term = {},
              Action noCallback = {}, const Term& noI2Term = {});

    bool OnBackButtonClick() override { return true; }

private:
    void BindButton(SpriteButton& button, Action callback, const Term& term);

    Slots _slots;
};

/// Its buttons are "MessageBoxOK" and "MessageBoxNo".
void BuildMessageBox(SceneObject& box);

}  // namespace RidizuZO
