/*
 * Fills `root` with a dialog frame, one paragraph and two buttons; it ties no click actions to
 * them, which is left to the caller's side.
 */
#include "pcstream/panel/ConnectErrorTemplate.h"

#include "shell/interface/Layout.h"
#include "shell/theme/Controls.h"

namespace RidizuZO {

void BuildConnectErrorUI(SceneObject& root) {
    root.SetActive(false);
    const DialogParts dialog = AsDialog(root, "Streaming Connect Error Title"_term);
    Locate(root, {.size = theme::HomeSize, .offset = {0, layout::BrowserHomeY}});
    // Renamed because the buttons are reached by path, and `Box` and `ButtonBox` are steps of it.
    dialog.card.SetName("Box");
    dialog.buttons.SetName("ButtonBox");
    Paragraph(dialog.body, "Text", "Streaming Connect Error Text"_term);
    TextButton(dialog.buttons, "CancelButton", "Streaming Connect Error Home"_term, {.size = {Fill}},
               {.audio = ButtonAudioType::Close});
    TextButton(dialog.buttons, "SureButton", "Streaming Connect Error Retry"_term, {.size = {Fill}},
               {.style = ButtonStyle::Primary});
}

}  // namespace RidizuZO
