#include "pcserver/login/QuillcastLoginTemplate.h"

#include "pcserver/login/QuillcastLoginManager.h"
#include "shell/back/BackEventBehaviour.h"
#include "shell/interface/Layout.h"
#include "shell/theme/Controls.h"
#include "textentry/field/InputFieldTemplate.h"

namespace RidizuZO {

using namespace theme;

namespace {

/// Back while the panel shows is its cancel button.
class QuillcastLoginBack final : public BackEventBehaviour {
    bool OnBackButtonClick() override {
        if (!QuillcastLoginManager::IsShown()) return false;
        if (QuillcastLoginManager* panel = QuillcastLoginManager::Singleton()) panel->Cancel();
        return true;
    }
};

}  // namespace

void BuildQuillcastLoginPanel(SceneObject& root) {
    root.SetActive(false);
    const DialogParts dialog = AsDialog(root, "Quillcast Login Title"_term);
    Locate(root, {.size = HomeSize, .offset = {0, layout::BrowserHomeY}});
    Paragraph(dialog.body, "Text", "Quillcast Login Text"_term, Small);

    QuillcastLoginManager::Slots slots;
    slots.hostLook = LoginField(dialog.body, "IP", "computer"_icon, "Quillcast Login Host"_term,
                                {.placeholder = "Quillcast Login Host Hint"_term, .characterLimit = 253});
    slots.host = slots.hostLook.input;
    slots.serverNameLook = LoginField(dialog.body, "SeverName", "label"_icon, "Quillcast Login Name"_term,
                                      {.placeholder = "Quillcast Login Name Hint"_term, .characterLimit = 253});
    slots.serverName = slots.serverNameLook.input;

    slots.cancelButton = TextButton(dialog.buttons, "QuillcastLoginCancel", "Quillcast Login Cancel"_term, {},
                                    {.audio = ButtonAudioType::Close});
    SceneObject& confirm = Area(dialog.buttons, "Confirm", {.size = {208, Target}});  // The longest caption whole
    SpriteButton& sure =
        TextButton(confirm, "QuillcastLoginSure", "Quillcast Login Add"_term, Whole, {.style = ButtonStyle::Primary});
    slots.sureButton = sure;
    slots.sureText = CaptionOf(sure).Object();
    slots.loadingImage = Spinner(confirm, "Loading", {.size = {IconSmall}}).Object();
    root.Add<QuillcastLoginManager>(std::move(slots));
    root.Add<QuillcastLoginBack>();
}

}  // namespace RidizuZO
