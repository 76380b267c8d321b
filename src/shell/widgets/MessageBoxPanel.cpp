/*
 * Fills a dialog's title, message and buttons, and makes either button destroy the box before its
 * own callback runs. The builder creates the parts and hands them over as slots, which `Bind` then
 * fills.
 */
#include "shell/widgets/MessageBoxPanel.h"

#include "shell/theme/Controls.h"

namespace RidizuZO {

void MessageBoxPanel::Bind(const Caption& title, const Caption& message, Action okCallback, const Term& okI2Term,
                           Action noCallback, const Term& noI2Term) {
    if (message.IsEmpty()) return;
    _slots.title->Object().SetActive(!title.IsEmpty());
    _slots.title->SetText(title);
    _slots.message->SetText(message);
    BindButton(*_slots.okButton, std::move(okCallback), okI2Term);
    // The builder leaves this button hidden and `BindButton` is what activates it, so without a
    // callback it stays hidden.
    if (noCallback) BindButton(*_slots.noButton, std::move(noCallback), noI2Term);
}

void MessageBoxPanel::BindButton(SpriteButton& button, Action callback, const Term& term) {
    button.Object().SetActive(true);
    if (!term.IsEmpty()) CaptionOf(button).SetText(term);
    // The handler owns the callback. An empty one is allowed, and makes the button do no more than
    // close the box.
    button.OnButtonClicked.Subscribe(this, [this, callback = std::move(callback)] {
        Object().Destroy();
        if (callback) callback();
    });
}

void BuildMessageBox(SceneObject& box) {
    const DialogParts dialog = AsDialog(box, {});
    Text& message = Paragraph(dialog.body, "Message", {});
    SpriteButton& no = TextButton(dialog.buttons, "MessageBoxNo", "Cancel"_term);
    no.Object().SetActive(false);
    SpriteButton& ok = TextButton(dialog.buttons, "MessageBoxOK", "OK"_term, {}, {.style = ButtonStyle::Primary});
    box.Add<MessageBoxPanel>(
        MessageBoxPanel::Slots{.title = dialog.title, .message = message, .okButton = ok, .noButton = no});
}

}  // namespace RidizuZO
