/*
 * Builds clipped scrolling views, dialogs and wrapping text. `ScrollColumn` joins `AsScrollView`
 * and `AsScrollbar`, then makes the content a column that grows with its children; `AsDialog`
 * stacks a sheet and a card under one root and returns the parts to be filled. The builders that
 * begin with "As" add components and children to the object they are given, so call each just once
 * for an object.
 */
#include "shell/theme/Controls.h"

#include "platform/ui/graphics/Mask.h"
#include "shell/widgets/PopupAnimation.h"

namespace RidizuZO {
namespace {

constexpr float ScrollbarThickness = 10;
/// Wide enough to lie in front of every panel of a canvas.
constexpr float SheetSide = 6000;

}  // namespace

ZorvixScrollRect& AsScrollView(Node view) {
    // So that the gaps between its items can be dragged too.
    view->GetOrAdd<Image>().SetRaycastTarget(true);
    view->Add<Mask>();
    return view->Add<ZorvixScrollRect>(RectOf(Area(view, "Content", {.size = {Fill, 0}, .anchor = Anchor::Top})));
}

Scrollbar::Parts AsScrollbar(Node bar) {
    Locate(bar, {.size = {theme::ScrollbarWidth, Fill}, .anchor = Anchor::Right});
    bar->Add<Image>().SetRaycastTarget(true);
    // Starts transparent. Nothing in these builders raises the alpha, so showing the bar is up to
    // the component that gets these parts.
    bar->GetOrAdd<CanvasGroup>().SetAlpha(0);
    Image& track = Box(bar, "Sliding Area", {.size = {ScrollbarThickness, Fill}, .margin = {0, theme::GapSmall}},
                       {.color = theme::Control, .radius = theme::Round});
    return {.handle = RectOf(Box(track, "Handle", Whole, {.color = theme::TextMuted, .radius = theme::Round}))};
}

SceneObject& ScrollColumn(Node parent, std::string name, const Place& place, const Flow& flow) {
    ZorvixScrollRect& view = AsScrollView(Area(parent, std::move(name), place));
    SceneObject& bar = view.Object().AddChild("Scrollbar");
    view.SetScrollbar(bar.Add<ZorvixScrollbar>(AsScrollbar(bar)));

    Flow beside = flow;
    // The bar lies over the right edge of the content. A right padding of 0 thus becomes
    // `theme::ScrollbarWidth`, while a larger one is kept.
    beside.padding.right = std::max(flow.padding.right, theme::ScrollbarWidth);
    // `AsScrollView` leaves the content with a height of 0, and it would stay there however many
    // children were added.
    view.Content().SetFitsContent(Vertical, true);
    return AsColumn(view.Content(), beside);
}

DialogParts AsDialog(Node root, Caption title, float width) {
    Locate(root, Whole);
    // Keeps the x and y that placing has given and changes only the depth.
    root->SetLocalPosition({Vector2(root->LocalPosition()), theme::DialogOpenZ});
    root->GetOrAdd<CanvasGroup>();
    root->Add<PopupAnimation>();
    // Comes before the card, so that it is drawn behind it.
    Box(root, "Sheet", {.size = {SheetSide, SheetSide}}, {.color = theme::Scrim, .isSolid = true})
        .SetSprite(BoxShape{.radius = theme::Round, .blur = SheetSide / 4});

    SceneObject& card = Panel(root, "Card", {.size = {width, Fit}}, PanelKind::Floating);
    BoxShape shape = theme::FloatingShape;
    shape.radius = theme::RadiusLarge;
    card.Require<Image>().SetSprite(shape);
    AsColumn(card, {.gap = theme::GapLarge, .padding = theme::PanelPadding + theme::GapSmall});

    // Has to be read before the caption is moved into the heading.
    const bool hasTitle = !title.IsEmpty();
    Text& heading = Paragraph(card, "Title", std::move(title), theme::Title);
    heading.Object().SetActive(hasTitle);
    SceneObject& body = Column(card, "Body");
    SceneObject& buttons = Row(card, "Buttons", {}, {.padding = {0, theme::GapSmall, 0, 0}, .align = Anchor::Right});
    return {card, heading, body, buttons};
}

Text& Paragraph(Node parent, std::string name, Caption caption, const theme::TextStyle& style) {
    Text& text = Label(parent, std::move(name), std::move(caption), {.size = {Fill}},
                       {.style = style, .lines = AnyLines, .shrinks = false});
    // Starts from the format that `Label` has set, so that only the line height changes.
    TextFormat format = text.Format();
    format.lineHeight = 1.4f;
    text.SetFormat(format);
    return text;
}

}  // namespace RidizuZO
