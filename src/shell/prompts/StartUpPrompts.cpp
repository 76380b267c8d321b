/*
 * Builds the prompts that MainTutorialManager shows: the welcome pages, the news of a version and
 * a notice from the server. Each is wired to Finish, through its button or the end of its pages,
 * and so hands control back to the manager. The notice is built empty and filled afterwards by
 * ShowRemoteMsg, while the other two are complete once built.
 */
#include "shell/prompts/StartUpPrompts.h"

#include "foundation/helpers/Device.h"
#include "platform/ui/graphics/Text.h"
#include "shell/prompts/MainTutorialManager.h"
#include "shell/prompts/TutorialPages.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {
namespace {

constexpr float NewsWidth = 920;

void Finish() {
    // The singleton is used without a null check. That holds because the prompts are children of
    // the manager's object and are on show only while it exists. The call also destroys the prompt
    // it came from, so nothing should touch the panel afterwards.
    MainTutorialManager::Singleton()->FinishTutorial();
}

/// A dialog with one button. Gives its body.
SceneObject& AsNews(SceneObject& panel, Caption title, const std::string& buttonName) {
    Locate(panel, Whole);
    const DialogParts dialog = AsDialog(panel, std::move(title), NewsWidth);
    OnClick(
        TextButton(dialog.buttons, buttonName, "Tutorials OK"_term, {.size = {176}}, {.style = ButtonStyle::Primary}),
        Finish);
    return dialog.body;
}

}  // namespace

void BuildStartUpTutorial(SceneObject& panel) {
    using Page = TutorialPages::Page;
    // The device is read once, so the pointing page and the text on looking around agree, and a
    // change of input does not alter pages already built.
    const GuideDevice device = DeviceInUse();
    const Term lookAround = device == GuideDevice::Mouse ? "Tutorials Look Mouse"_term : "Tutorials Look Headset"_term;
    Locate(panel, Whole);
    auto& tutorial =
        AsTutorial(panel, "StartUp",
                   {
                       Page::Of("theaters"_icon, "Tutorials Welcome"_term, "Tutorials Welcome Text"_term),
                       Page::Of(device, PointingGuide(device)),
                       Page::Of("video_library"_icon, "Tutorials Library"_term, "Tutorials Library Text"_term),
                       Page::Of("360"_icon, "Tutorials Look"_term, lookAround),
                   });
    // The library's group stays open, so that a newcomer sees its VR videos and pictures.
    tutorial.OnFinished.Subscribe(&panel, Finish);
}

void BuildNewFeature(SceneObject& panel) {
    // The title picks up the running version by itself, but this list is fixed and has to be
    // edited by hand when the news changes.
    const std::pair<IconName, Term> notes[] = {
        {"auto_awesome"_icon, "New Feature Layouts"_term},
        {"lan"_icon, "New Feature Network"_term},
        {"group"_icon, "New Feature Rooms"_term},
        {"cast"_icon, "New Feature Casting"_term},
    };
    SceneObject& body = AsNews(panel, {"New Feature Title"_term, HelperScript::GetVersion()}, "NewFeatureOK");
    for (const auto& [icon, text] : notes) {
        auto& row = Row(body, "Note", {}, {.gap = theme::GapLarge, .padding = theme::GapSmall});
        Icon(row, "Icon", icon, {.size = {theme::IconLarge}}, theme::AccentLight);
        Paragraph(row, "Text", text);
    }
}

void RemoteMessageManager::ShowRemoteMsg(const RemoteSubLanguageInfo& subLanguage) {
    _slots.totalTitle->SetText(subLanguage.title);
    // A notice without a title hides the title's object instead of showing an empty line.
    _slots.totalTitle->Object().SetActive(!subLanguage.title.empty());
    // Items are added to whatever the column already holds, so a second call on the same panel
    // would append to the first notice. A section may lack its title or its text, and only the
    // half that is there gets a paragraph.
    for (const auto& [title, text] : subLanguage.content) {
        auto& item = Column(*_slots.tutorialDetail, "Item", {}, {.gap = theme::GapSmall});
        if (!title.empty()) Paragraph(item, "SubTitle", title, theme::Strong);
        if (!text.empty()) Paragraph(item, "SubContent", text);
    }
}

void BuildRemoteMessage(SceneObject& panel) {
    Locate(panel, Whole);
    // The title is left empty here and handed over through the slots, because the notice's text
    // arrives only with ShowRemoteMsg.
    const DialogParts dialog = AsDialog(panel, {}, NewsWidth);
    OnClick(TextButton(dialog.buttons, "RemoteMessageOK", "Tutorials OK"_term, {.size = {176}},
                       {.style = ButtonStyle::Primary}),
            Finish);
    // The sections go into a scrolling column with a fixed height of 400, so a long notice scrolls
    // and does not stretch the dialog. ShowCurrent requires this component right after the build,
    // so it has to be added here.
    panel.Add<RemoteMessageManager>(RemoteMessageManager::Slots{
        .totalTitle = dialog.title,
        .tutorialDetail = ScrollColumn(dialog.body, "Detail", {.size = {Fill, 400}}),
    });
}

}  // namespace RidizuZO
