/*
 * Assembles pressable controls from a placed object, a background image, a `SpriteButton` and
 * child graphics. A builder places the object first and, where its children stand in line, makes
 * it a row or column; `AsButton` then adds the background and the click options, and `Follow` ties
 * icon, caption or mark to the button's state. Children line up in the order they are added, so an
 * icon has to be built before its caption. `IconOf` and `CaptionOf` find them again by name, so
 * "Icon" and "Text" must not be renamed on one side alone.
 */
#include "shell/theme/Controls.h"

#include "platform/ui/graphics/Overlay.h"
#include "platform/ui/layout/LayoutElement.h"
#include "shell/widgets/UIAnimations.h"

namespace RidizuZO {
namespace {

// The icon's part of the button's side: a side of twice `theme::Target` gets an icon of twice
// `theme::IconSize`.
constexpr float IconShare = theme::IconSize / theme::Target;
constexpr float NarrowestTextButton = 128;
constexpr float TroughPadding = 4;
constexpr float MarkSize = 28;
const Vector2 ChoiceCardSize{176, 136};

// For a graphic that shows in only one of the two selection states. It stays active and merely
// turns transparent, so nothing beside it moves.
constexpr StateColors Hidden{Color::Clear(), Color::Clear(), Color::Clear(), Color::Clear()};
constexpr StateColors MarkOutlineStates{theme::TextMuted, theme::TextBright, theme::TextBright, theme::TextDisabled};

const SpriteButtonColorConfig& ColorsOf(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Filled: return theme::FilledColors;
        case ButtonStyle::Ghost: return theme::GhostColors;
        case ButtonStyle::Primary: return theme::PrimaryColors;
        case ButtonStyle::Danger: return theme::DangerColors;
    }
    // Reached only by a value outside the enumeration.
    return theme::FilledColors;
}

// Expects an object that is already placed and has no `Image` yet, since it adds its own. `Keeps`
// sets keep-selected alone, `Toggles` sets allow-cancel as well, and `None` sets neither.
SpriteButton& AsButton(SceneObject& object, float radius, const SpriteButtonColorConfig& colors,
                       const ButtonLook& look) {
    SpriteButtonOptions options{.audioType = look.audio,
                                .isAutoExit = look.isAutoExit,
                                .isKeepSelected = look.selection != Selection::None,
                                .isAllowCancel = look.selection == Selection::Toggles};
    // Otherwise the default interval of `SpriteButtonOptions` stays in force.
    if (look.repeats) options.minClickInterval = 0;
    object.Add<Image>(BoxShape{.radius = radius});
    auto& button = object.Add<SpriteButton>(colors, options);
    if (!look.tip.IsEmpty()) HoverTip(button, look.tip, look.tipIsBelow);
    return button;
}

Text& AddCaption(SpriteButton& button, Caption caption, const Place& place, LabelLook look,
                 const SpriteButtonColorConfig& colors) {
    Text& text = Label(button, "Text", std::move(caption), place, look);
    Follow(button, text, colors);
    return text;
}

/// A menu item that begins with an outline, which gives way to `mark` on a filled shape while it is selected.
SpriteButton& MarkedItem(Node parent, std::string name, Caption caption, const Place& place, Selection selection,
                         float radius, Sprite mark, float markSize) {
    SpriteButton& item = MenuItem(parent, std::move(name), std::move(caption), place, {.selection = selection});
    Image& plate = Box(item, "Mark", {.size = {MarkSize, MarkSize}}, {.radius = radius});
    // `MenuItem` has already added the caption, so the mark has to be moved in front of it to
    // stand at the left of the row.
    plate.Object().SetSiblingIndex(0);
    // In each pair the first colours hold while the item is not selected, the second while it is.
    // So an unselected item shows only the outline, and a selected one shows the tick on the
    // accent plate.
    Follow(item, plate, {Hidden, theme::AccentStates});
    Follow(item, Area(plate, "Outline").Add<Image>(BoxShape{.radius = radius, .border = 3, .isHollow = true}),
           {MarkOutlineStates, Hidden});
    Follow(item, Area(plate, "Tick", {.size = {markSize, markSize}}).Add<Image>(std::move(mark)),
           {Hidden, theme::BrightStates});
    return item;
}

SpriteButton& TabOf(Node bar, std::string name, Caption caption, const Place& place,
                    const SpriteButtonColorConfig& colors, const SpriteButtonColorConfig& inkColors) {
    SceneObject& object = AddPlaced(bar, std::move(name), place, {Fit, theme::TargetSmall});
    // `Natural` becomes `Fit` above, so both take their width from the caption and need wide
    // padding around it. With a fixed or filled width, padding only takes room from the caption,
    // so it is small.
    const bool fits = place.size.width.kind == Length::Kind::Natural || place.size.width.kind == Length::Kind::Fit;
    AsRow(object, {.padding = {fits ? theme::GapLarge : theme::GapSmall, 0}, .align = Anchor::Center});
    SpriteButton& button = AsButton(object, theme::Radius, colors, {.selection = Selection::Keeps});
    AddCaption(button, std::move(caption), {}, {.style = theme::Strong, .align = TextAlign::Center, .shrinks = true},
               inkColors);
    return button;
}

}  // namespace

SpriteButton& IconButton(Node parent, std::string name, IconName icon, const Place& place, const ButtonLook& look) {
    // Only a fixed width changes the side. `Fit` and `Fill` leave it at `theme::Target`, which
    // then gives the natural height and the icon's size. A height in `place` does not affect the
    // icon.
    const float side = SquareSide(place, theme::Target);
    SpriteButton& button = AsButton(AddPlaced(parent, std::move(name), place, {side, side}), theme::Round,
                                    ColorsOf(look.style.value_or(ButtonStyle::Ghost)), look);
    Follow(button, Icon(button, "Icon", icon, {.size = {side * IconShare}}));
    return button;
}

SpriteButton& TextButton(Node parent, std::string name, Caption caption, const Place& place, const ButtonLook& look) {
    SceneObject& object = AddPlaced(parent, std::move(name), place, {Fit, theme::Target});
    const bool isFixed = place.size.width.kind == Length::Kind::Fixed;
    // Keeps a button with a very short caption from becoming too narrow. A fixed width is left
    // alone, so a caller can still ask for less than 128; the caption then shrinks to fit.
    if (!isFixed) object.GetOrAdd<LayoutElement>().SetMinWidth(NarrowestTextButton);
    AsRow(
        object,
        {.gap = theme::GapSmall, .padding = {isFixed ? theme::GapSmall : theme::GapLarge, 0}, .align = Anchor::Center});
    SpriteButton& button = AsButton(object, theme::Radius, ColorsOf(look.style.value_or(ButtonStyle::Filled)), look);
    if (look.icon) Follow(button, Icon(button, "Icon", *look.icon, {.size = {MarkSize}}));
    AddCaption(button, std::move(caption), {}, {.style = theme::Strong, .align = TextAlign::Center, .shrinks = true},
               theme::InkColors);
    return button;
}

SpriteButton& MenuItem(Node parent, std::string name, Caption caption, const Place& place, const ButtonLook& look) {
    SceneObject& object = AddPlaced(parent, std::move(name), place, {Fill, theme::Target});
    SpriteButton& button = AsButton(AsRow(object, {.padding = {theme::Gap, 0}}), theme::Radius, theme::RowColors, look);
    if (look.icon) Follow(button, Icon(button, "Icon", *look.icon), theme::RowInkColors);
    // The caption takes the rest of the row, which keeps it at the left and sends anything added
    // later to the right end.
    AddCaption(button, std::move(caption), {.size = {Fill}}, {}, theme::RowInkColors);
    return button;
}

SpriteButton& ChoiceCard(Node parent, std::string name, IconName icon, Caption caption, const Place& place,
                         Selection selection) {
    // Width and height fall back separately: a place that sets only the width still gets the
    // height of 136.
    SceneObject& object = AddPlaced(parent, std::move(name), place, ChoiceCardSize);
    AsColumn(object, {.gap = theme::GapSmall, .padding = theme::GapSmall, .align = Anchor::Center});
    SpriteButton& button = AsButton(object, theme::Radius, theme::FilledColors, {.selection = selection});
    Follow(button, Icon(button, "Icon", icon, {.size = {theme::IconLarge}}));
    AddCaption(button, std::move(caption), {.size = {Fill}},
               {.style = theme::Small, .align = TextAlign::Center, .lines = 2}, theme::InkColors);
    return button;
}

// Gives the graphic's object a `SpriteButton` of its own and registers that as a child of
// `button`. Call it once for each graphic, or its object gets a second one.
void Follow(SpriteButton& button, Graphic& graphic, const SpriteButtonColorConfig& colors) {
    button.AddChildButton(graphic.Object().Add<SpriteButton>(colors));
}

Text& HoverTip(Node button, Caption tip, bool isBelow) {
    // The tip floats because a text button is a row: laid out with the caption, the tip would push
    // it aside and widen a button that fits its contents.
    SceneObject& plate = Area(button, "Tip",
                              {.size = {Fit, Fit},
                               .anchor = isBelow ? Anchor::Bottom : Anchor::Top,
                               .offset = {0, isBelow ? -theme::GapSmall : theme::GapSmall},
                               .floats = true});
    plate.SetActive(false);
    // Placing has set the pivot to the anchor, which would lay the tip over the button. With the
    // opposite edge as pivot, a tip below hangs by its top edge, `theme::GapSmall` under the
    // button, and grows away from it.
    RectOf(plate).SetPivot({0.5f, isBelow ? 1 : 0});
    plate.Add<Image>(theme::TipShape).SetColor(theme::Control);
    plate.Add<Overlay>();
    plate.Add<UIAnimations>();
    AsRow(plate, {.padding = {theme::Gap, theme::GapSmall}});
    return Label(plate, "Text", std::move(tip), {}, {.style = theme::Small.In(theme::TextBright)});
}

// The child has to exist: a `TextButton` or `MenuItem` has an "Icon" only if `look.icon` was set.
Image& IconOf(Node button) {
    return Ref(button->Find("Icon"))->Require<Image>();
}

Text& CaptionOf(Node button) {
    return Ref(button->Find("Text"))->Require<Text>();
}

SceneObject& TabBar(Node parent, std::string name, const Place& place) {
    SceneObject& bar = AddPlaced(parent, std::move(name), place, {Fit, Fit});
    // The corner radius exceeds that of a tab by the padding of 4 between them, so the two curves
    // run parallel.
    const BoxShape trough{
        .radius = theme::Radius + TroughPadding, .border = theme::Hairline, .borderColor = theme::Outline};
    bar.Add<Image>(trough).SetColor(theme::Sunken);
    return AsRow(bar, {.gap = TroughPadding, .padding = TroughPadding});
}

SpriteButton& Tab(Node bar, std::string name, Caption caption, const Place& place) {
    // Works on a copy, so the theme's own colours stay unchanged. Background and ink both go
    // through it; otherwise a disabled current tab would keep one of its selected colours and lose
    // the other.
    const auto stayingSelected = [](SpriteButtonColorConfig colors) {
        colors.selected.disabled = colors.selected.normal;
        return colors;
    };
    return TabOf(bar, std::move(name), std::move(caption), place, stayingSelected(theme::GhostColors),
                 stayingSelected(theme::QuietInkColors));
}

SpriteButton& Segment(Node bar, std::string name, Caption caption, const Place& place) {
    return TabOf(bar, std::move(name), std::move(caption), place, theme::GhostColors, theme::QuietInkColors);
}

// The mark is a disc of 28 * 0.4 = 11.2 units on a round plate of 28, which leaves 8.4 units of
// accent colour around it.
SpriteButton& RadioButton(Node parent, std::string name, Caption caption, const Place& place) {
    return MarkedItem(parent, std::move(name), std::move(caption), place, Selection::Keeps, theme::Round,
                      BoxShape{.radius = theme::Round}, MarkSize * 0.4f);
}

SpriteButton& CheckBox(Node parent, std::string name, Caption caption, const Place& place) {
    return MarkedItem(parent, std::move(name), std::move(caption), place, Selection::Toggles, theme::RadiusSmall,
                      theme::icons::Check, theme::IconSmall);
}

}  // namespace RidizuZO
