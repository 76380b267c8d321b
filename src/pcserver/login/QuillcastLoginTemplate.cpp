#include "pcserver/login/QuillcastLoginTemplate.h"

#include "pcserver/login/QuillcastLoginManager.h"
#include "shell/back/BackEventBehaviour.h"
#include "shell/interface/Layout.h"
#include "shell/theme/Controls.h"
#include "textentry/field/InputFieldTemplate.h"

namespace RidizuZO {

using namespace theme;

namespace {

/// A label with its icon over a field, with a ring around the field while it takes the keys.
ZorVixInputField& LabelledField(SceneObject& body, const std::string& name, IconName icon, Caption label,
                                Caption placeholder, QuillcastLoginManager::FieldLook& look) {
    SceneObject& heading = Row(body, name + "Heading", {.size = {Fill, Fit}}, {.gap = GapSmall, .align = Anchor::Left});
    look.icon = Icon(heading, "Icon", icon, {.size = {IconSmall, IconSmall}}, TextMuted);
    Label(heading, name + "Label", std::move(label), {.size = {Fill}}, {.style = Detail});
    SceneObject& row = Area(body, name, {.size = {Fill, Target}});
    Image& ring = Box(row, "Border", {.size = {Fill, Fill}, .margin = {-3, -3}}, {.color = Accent, .radius = 14});
    look.border = ring.Object();
    return InputField(row, "Field", Whole, {.placeholder = std::move(placeholder), .characterLimit = 253});
}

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
    const DialogParts dialog = AsDialog(root, "Quillcast Login Title"_term, 640);
    Locate(root, {.size = HomeSize, .offset = {0, layout::BrowserHomeY}});
    Paragraph(dialog.body, "Text", "Quillcast Login Text"_term, Small);

    QuillcastLoginManager::Slots slots;
    slots.host = LabelledField(dialog.body, "IP", "computer"_icon, "Quillcast Login Host"_term,
                               "Quillcast Login Host Hint"_term, slots.hostLook);
    slots.serverName = LabelledField(dialog.body, "SeverName", "label"_icon, "Quillcast Login Name"_term,
                                     "Quillcast Login Name Hint"_term, slots.serverNameLook);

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
