/*
 * Builds the page of one PC from top to bottom: a badge with its lock and spinner, the name, three
 * choice cards, then the help text and two smaller buttons. What each button does lies in the
 * script added to its object, while the returned slots give the caller the parts that change with
 * the PC.
 */
#include "pcserver/views/QuillcastTemplate.h"

#include "pcserver/views/QuillcastButtons.h"
#include "shell/theme/Controls.h"
#include "shell/theme/Theme.h"

namespace RidizuZO {

using namespace theme;

QuillcastPages::SelectSlots BuildQuillcastSelectPage(SceneObject& page) {
    page.Add<QuillcastSelectScript>();
    QuillcastPages::SelectSlots slots;
    SceneObject& column = Column(page, "Content", {.size = {Fill, Fit}, .anchor = Anchor::Center},
                                 {.gap = GapLarge, .padding = {GapLarge, GapLarge}, .align = Anchor::Top});
    Image& badge = Box(column, "Badge", {.size = {112, 112}}, {.color = Surface, .radius = 28});
    slots.desktopImage = Icon(badge, "Icon", "computer"_icon, {.size = {64, 64}});
    Image& lock = Box(badge, "Lock", {.size = {40, 40}, .anchor = Anchor::BottomRight, .offset = {-8, 8}},
                      {.color = Raised, .radius = 20});
    Icon(lock, "Icon", "lock"_icon, {.size = {24, 24}, .anchor = Anchor::Center}, Warning);
    // The whole object and not just its icon, so switching it takes the round backing along.
    slots.lock = lock.Object();
    slots.loading = Spinner(badge, "DesktopLoading", {.size = {64, 64}, .anchor = Anchor::Center});
    slots.pcName = Label(column, "PcName", {}, {.size = {Fill, Fit}}, {.style = Title, .align = TextAlign::Center});

    SceneObject& choices = Row(column, "Choices", {.size = {Fit, Fit}}, {.gap = Gap});
    // The script is put on the card's own object; the card itself is given no action here.
    ChoiceCard(choices, "QuillcastDesktopButton", "desktop_windows"_icon, "Quillcast Select Desktop"_term, {},
               Selection::None)
        .Object()
        .Add<QuillcastDesktopButton>();
    ChoiceCard(choices, "QuillcastFilesButton", "folder_open"_icon, "Quillcast Select Files"_term, {}, Selection::None)
        .Object()
        .Add<QuillcastFilesButton>();
    ChoiceCard(choices, "QuillcastDisconnectButton", "link_off"_icon, "Quillcast Select Disconnect"_term, {},
               Selection::None)
        .Object()
        .Add<QuillcastDisconnectButton>();

    Text& info = Paragraph(column, "HowToUseInfo", "Quillcast How To Use Text"_term, Small);
    // Starts hidden, yet is built before the buttons, since QuillcastInfoButton is given this
    // object when it is added.
    info.Object().SetActive(false);
    SceneObject& more = Row(column, "More", {.size = {Fit, Fit}}, {.gap = Gap});
    TextButton(more, "QuillcastInfoButton", "Quillcast Select How To Use"_term)
        .Object()
        .Add<QuillcastInfoButton>(info.Object());
    TextButton(more, "QuillcastControllerMapButton", "Quillcast Select Controller Map"_term, {},
               {.icon = "sports_esports"_icon})
        .Object()
        .Add<QuillcastControllerMapScript>();
    return slots;
}

}  // namespace RidizuZO
