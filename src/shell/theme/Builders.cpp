/*
 * Turns names, places and looks into scene objects that carry images, texts and layout groups. The
 * builders lean on each other: Area supplies a rectangle that by nature fills its parent, Box,
 * Panel and Picture draw on it, and Row and Column hand a new object to the functions that also
 * convert existing ones. The natural size passed to AddPlaced serves where the caller's place
 * names none. Badge and ProgressBar return an inner part instead of the outermost object, since
 * that is what the caller goes on to change.
 */
#include "shell/theme/Builders.h"

#include "platform/ui/graphics/Mask.h"
#include "platform/ui/layout/LayoutGroup.h"

namespace RidizuZO {
namespace {

constexpr float BadgeHeight = 30;
constexpr float ProgressHeight = 6;

Image& AddImage(SceneObject& object, Sprite sprite, Color color) {
    auto& image = object.Add<Image>(std::move(sprite));
    image.SetColor(color);
    return image;
}

SceneObject& LineUp(SceneObject& object, Axis direction, const Flow& flow, Anchor naturalAlignment) {
    object.Add<LayoutGroup>(LayoutGroup::Rules{.direction = direction,
                                               .spacing = flow.gap,
                                               .padding = flow.padding,
                                               .alignment = AnchorPoint(flow.align.value_or(naturalAlignment))});
    return object;
}

}  // namespace

void Size(Node node, Vector2 size) {
    RectOf(*node).SetSize(size);
}

SceneObject& Area(Node parent, std::string name, const Place& place) {
    return AddPlaced(parent, std::move(name), place, {Fill, Fill});
}

SceneObject& Row(Node parent, std::string name, const Place& place, const Flow& flow) {
    return AsRow(AddPlaced(parent, std::move(name), place, {Fill, Fit}), flow);
}

SceneObject& Column(Node parent, std::string name, const Place& place, const Flow& flow) {
    return AsColumn(AddPlaced(parent, std::move(name), place, {Fill, Fit}), flow);
}

SceneObject& AsRow(Node node, const Flow& flow) {
    return LineUp(*node, Horizontal, flow, Anchor::Left);
}

SceneObject& AsColumn(Node node, const Flow& flow) {
    return LineUp(*node, Vertical, flow, Anchor::TopLeft);
}

void Spacer(Node parent) {
    Area(parent, "Spacer");
}

Image& Divider(Node parent, Axis along) {
    // An upright divider gets a fixed height, because a row is by nature as tall as its children
    // and offers no height of its own to fill.
    const Extent size = along == Horizontal ? Extent(Fill, theme::Hairline) : Extent(theme::Hairline, theme::IconSize);
    return Box(parent, "Divider", {.size = size}, {.color = theme::Outline, .radius = 0});
}

Image& Box(Node parent, std::string name, const Place& place, const BoxLook& look) {
    Image& image = AddImage(Area(parent, std::move(name), place), BoxShape{.radius = look.radius}, look.color);
    image.SetRaycastTarget(look.isSolid);
    // The mask takes the box's own radius, so children are cut along the same rounded corners that
    // are drawn.
    if (look.clips) image.Object().Add<Mask>(look.radius);
    return image;
}

SceneObject& Panel(Node parent, std::string name, const Place& place, PanelKind kind) {
    return AsPanel(Area(parent, std::move(name), place), kind);
}

SceneObject& AsPanel(Node node, PanelKind kind) {
    const bool isMain = kind == PanelKind::Main;
    AddImage(*node, isMain ? theme::PanelShape : theme::FloatingShape, isMain ? theme::Surface : theme::Raised)
        .SetRaycastTarget(true);
    return *node;
}

Text& Label(Node parent, std::string name, Caption caption, const Place& place, const LabelLook& look) {
    // An explicit choice wins; otherwise a caption that has a term shrinks. This must be read
    // before the caption is moved into the text below. In the format, a single line does not wrap,
    // 3 wraps up to three, and AnyLines, which is 0, wraps as well.
    const bool shrinks = look.shrinks.value_or(!caption.GetTerm().IsEmpty());
    const TextFormat format{.size = look.style.size,
                            .weight = look.style.weight,
                            .align = look.align,
                            .verticalAlign = look.verticalAlign,
                            .wraps = look.lines != 1,
                            .maxLines = look.lines,
                            .ellipsis = true,
                            .minSize = shrinks ? theme::SmallestText : 0,
                            .markup = look.markup,
                            .tabularFigures = look.tabularFigures};
    auto& text = AddPlaced(parent, std::move(name), place, {Fit, Fit}).Add<Text>(format, std::move(caption));
    text.SetColor(look.style.color);
    return text;
}

Image& Icon(Node parent, std::string name, IconName icon, const Place& place, Color color) {
    // Worked out once for both sides: the logo's mark passes a width of 120 alone and gets an icon
    // of 120 by 120.
    const float side = SquareSide(place, theme::IconSize);
    return AddImage(AddPlaced(parent, std::move(name), place, {side, side}), icon, color);
}

Image& Picture(Node parent, std::string name, const Place& place, ImageFit fit) {
    auto& image = Area(parent, std::move(name), place).Add<Image>();
    image.SetFit(fit);
    return image;
}

Text& Badge(Node parent, std::string name, const Place& place, Color color) {
    SceneObject& plate = AddPlaced(parent, std::move(name), place, {Fit, BadgeHeight});
    AddImage(plate, BoxShape{.radius = theme::RadiusSmall}, color);
    // The side padding and a natural width of Fit let the plate grow with its text.
    AsRow(plate, {.padding = {theme::GapSmall, 0}, .align = Anchor::Center});
    return Label(plate, "Text", {}, {}, {.style = theme::Tag});
}

Image& Spinner(Node parent, std::string name, const Place& place) {
    const float side = SquareSide(place, theme::IconLarge);
    Image& ring = AddImage(AddPlaced(parent, std::move(name), place, {side, side}),
                           BoxShape{.radius = theme::Round, .border = side / 10, .isHollow = true}, theme::AccentLight);
    ring.SetFillMethod(FillMethod::Clockwise);
    ring.SetFillAmount(0.75f);
    // It turns about its pivot, wherever it is anchored.
    RectTransform& rect = RectOf(ring);
    // Moves the anchored position along with the pivot, so the ring stays where it was. With a
    // pivot of (0, 1) and a size of 40 by 40, the shift is (20, -20). It must come before
    // SetPivot, since it is worked out from the old pivot.
    rect.SetAnchoredPosition(rect.AnchoredPosition() + (0.5f - rect.Pivot()) * rect.SizeDelta());
    rect.SetPivot(Vector2(0.5f));
    return ring;
}

Image& ProgressBar(Node parent, std::string name, const Place& place) {
    SceneObject& track = AddPlaced(parent, std::move(name), place, {Fill, ProgressHeight});
    AddImage(track, BoxShape{.radius = theme::Round}, theme::Track);
    Image& bar = Box(track, "Fill", Whole, {.color = theme::AccentHover, .radius = theme::Round});
    bar.SetFillAmount(0);
    return bar;
}

}  // namespace RidizuZO
