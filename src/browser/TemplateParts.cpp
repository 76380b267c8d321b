/*
 * Builds the pieces that the browser's columns share: header and body placements, a scrolling list
 * area, the notice for an empty list, a dimming mask and a confirmation dialog. The notice, the
 * mask and the dialog's root are handed back inactive, so a caller shows them with SetActive.
 * HideOnceAwake reaches that state later, through a component that acts on the first enable.
 */
#include "browser/TemplateParts.h"

#include "browser/lists/FileItemScrollViewScrollbar.h"
#include "browser/lists/ScrollAcceleration.h"
#include "platform/ui/graphics/CanvasGroup.h"

namespace RidizuZO::browser {
namespace {

using namespace theme;

// Deactivates its object on the first enable and then removes itself, so a later SetActive(true)
// is not undone.
class InactiveOnceAwake final : public Component {
    void OnEnable() override {
        Object().SetActive(false);
        Destroy();
    }
};

}  // namespace

Place InHeader(Anchor side, Extent size, float sideMargin) {
    return {.size = size, .anchor = side, .margin = {sideMargin, (HeaderHeight - Target) / 2}};
}

Place Below(float top, float bottom) {
    return {.size = {Fill, Fill}, .margin = {0, top, 0, bottom}};
}

SceneObject& ListArea(SceneObject& parent, std::string name, const Place& place) {
    SceneObject& view = Area(parent, std::move(name), place);
    ZorvixScrollRect& scrollRect = AsScrollView(view);
    view.GetOrAdd<CanvasGroup>();
    view.Add<ScrollAcceleration>(ScrollAcceleration::Options{.restsWhilePalmUp = true});

    SceneObject& bar = view.AddChild("FileItemScrollViewScrollbar");
    scrollRect.SetScrollbar(bar.Add<FileItemScrollViewScrollbar>(AsScrollbar(bar)));
    RectOf(bar).SetAnchoredX(GapSmall);  // Midway between the tiles and the edge.
    return view;
}

SceneObject& EmptyNotice(SceneObject& view, std::string name, IconName icon, Caption title, Caption text) {
    // Centres a notice of DialogWidth in a wide view. Where that would leave less than
    // PanelPadding on a side, the padding wins and the notice narrows.
    const float sideMargin = std::max(PanelPadding, (RectOf(view).Width() - DialogWidth) / 2);
    SceneObject& notice = Column(view, std::move(name), {.margin = {sideMargin, 0}, .offset = {0, PanelPadding}},
                                 {.gap = 12, .align = Anchor::Top});
    Icon(notice, "Icon", icon, {.size = {IconHuge}}, Track);
    Label(notice, "Title", std::move(title), {.size = {Fill}},
          {.style = Strong, .align = TextAlign::Center, .lines = 2});
    Label(notice, "Text", std::move(text), {.size = {Fill}},
          {.style = Detail, .align = TextAlign::Center, .lines = AnyLines});
    notice.SetActive(false);
    return notice;
}

SceneObject& BlackMask(SceneObject& panel, std::string name) {
    SceneObject& mask =
        Box(panel, std::move(name), Whole, {.color = Scrim, .radius = RadiusLarge, .isSolid = true}).Object();
    mask.SetActive(false);
    return mask;
}

Confirmation AskToConfirm(SceneObject& browser, const std::string& name, Caption title, Caption text, Caption action) {
    SceneObject& root = Area(browser, name);
    const DialogParts dialog = AsDialog(root, std::move(title));
    root.SetActive(false);
    // A braced list is evaluated left to right, so the text, the cancel button and the confirm
    // button are created in that order. A name of "Ask" gives AskCancel and AskConfirm.
    return {root, Paragraph(dialog.body, "Text", std::move(text)),
            TextButton(dialog.buttons, name + "Cancel", "Browser Cancel"_term),
            TextButton(dialog.buttons, name + "Confirm", std::move(action), {}, {.style = ButtonStyle::Danger})};
}

void HideOnceAwake(SceneObject& object) {
    object.Add<InactiveOnceAwake>();
}

}  // namespace RidizuZO::browser
