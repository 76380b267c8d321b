/*
 * Builds text fields out of scene objects, both plain ones and the labelled rows of login forms.
 * InputField makes a frame, a clipping viewport and two texts, and joins them in a
 * ZorVixInputField component. LoginField puts such a field under a heading and lays a hidden ring
 * over it; the parts it returns are what ShowLoginFieldSelected needs to light the ring and the
 * icon.
 */
#include "textentry/field/InputFieldTemplate.h"

#include "shell/theme/Builders.h"
#include "shell/theme/Controls.h"

namespace RidizuZO {

ZorVixInputField& InputField(Node parent, std::string name, const Place& place, const InputFieldLook& look) {
    const bool isMultiLine = look.lineType != ZorVixInputField::LineType::SingleLine;
    Image& frame = AddPlaced(parent, std::move(name), place, {Fill, theme::Target})
                       .Add<Image>(BoxShape{
                           .radius = theme::RadiusSmall, .border = theme::Hairline, .borderColor = theme::Outline});
    frame.SetColor(theme::Sunken);
    frame.SetRaycastTarget(true);
    // A single-line field gets no scrollbar even if the look asks for one. With a scrollbar, the
    // viewport's right margin becomes the bar's width, so text does not run beneath it.
    const bool hasScrollbar = isMultiLine && look.verticalScrollbar;
    const float right = hasScrollbar ? theme::ScrollbarWidth : theme::Gap;
    Image& viewport =
        Box(frame, "TextArea", {.size = {Fill, Fill}, .margin = {theme::Gap, theme::GapSmall, right, theme::GapSmall}},
            {.color = Color::Clear(), .radius = 0, .clips = true});
    const VerticalAlign align = isMultiLine ? VerticalAlign::Top : VerticalAlign::Middle;
    Text& placeholder =
        Label(viewport, "Placeholder", look.placeholder, Whole, {.style = theme::Body, .verticalAlign = align});
    placeholder.SetColor(theme::TextMuted);
    // The text keeps its size instead of shrinking, so long input grows past the viewport, which
    // clips it.
    Text& text =
        Label(viewport, "Text", {}, {.anchor = Anchor::TopLeft},
              {.style = theme::Body, .lines = isMultiLine ? AnyLines : 1, .verticalAlign = align, .shrinks = false});

    auto& field = frame.Object().Add<ZorVixInputField>(ZorVixInputField::Parts{
        .textViewport = &RectOf(viewport), .textComponent = &text, .placeholder = &placeholder});
    field.SetRichText(look.richText);
    field.SetContentType(look.contentType);
    // A single-line field keeps the component's own default line type.
    if (isMultiLine) field.SetLineType(look.lineType);
    field.SetCharacterLimit(look.characterLimit);
    if (hasScrollbar) {
        SceneObject& bar = frame.Object().AddChild("Scrollbar");
        field.SetVerticalScrollbar(&bar.Add<ZorvixScrollbar>(AsScrollbar(bar)));
    }
    field.SetCaretColor(theme::AccentLight);
    field.SetSelectionColor(theme::Accent.WithAlpha(0.45f));
    return field;
}

namespace {

constexpr float LoginRingWidth = 3;

}  // namespace

// The name is the root of the others: "Mail" gives "MailRow", "MailHeading" and "MailLabel", while
// the box called plain "Mail" holds "Field" and "Border".
LoginFieldParts LoginField(Node parent, const std::string& name, IconName icon, Caption label,
                           const InputFieldLook& look) {
    SceneObject& whole = Column(parent, name + "Row", {.size = {Fill, Fit}}, {.gap = theme::GapSmall});
    SceneObject& heading =
        Row(whole, name + "Heading", {.size = {Fill, Fit}}, {.gap = theme::GapSmall, .align = Anchor::Left});
    Image& lamp = Icon(heading, "Icon", icon, {.size = {theme::IconSmall, theme::IconSmall}}, theme::TextMuted);
    Label(heading, name + "Label", std::move(label), {.size = {Fill}}, {.style = theme::Detail});
    SceneObject& box = Area(whole, name, {.size = {Fill, theme::Target}});
    ZorVixInputField& input = InputField(box, "Field", Whole, look);
    // Inside the field's edge, over it, so that a form that clips its children keeps the whole ring.
    Image& ring = Box(box, "Border", Whole, {.color = theme::Accent});
    ring.SetSprite(BoxShape{.radius = theme::RadiusSmall, .border = LoginRingWidth, .isHollow = true});
    // Starts unselected, matching the muted icon above; ShowLoginFieldSelected changes both
    // together.
    ring.Object().SetActive(false);
    return {.input = &input, .whole = &whole, .ring = &ring.Object(), .icon = &lamp};
}

// Expects the parts as LoginField returned them: ring and icon are used without a null check. It
// changes only the look and does not move the input focus.
void ShowLoginFieldSelected(const LoginFieldParts& field, bool selected) {
    field.ring->SetActive(selected);
    field.icon->SetColor(selected ? theme::AccentLight : theme::TextMuted);
}

}  // namespace RidizuZO
