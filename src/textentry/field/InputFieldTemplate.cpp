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
    const bool hasScrollbar = isMultiLine && look.verticalScrollbar;
    const float right = hasScrollbar ? theme::ScrollbarWidth : theme::Gap;
    Image& viewport =
        Box(frame, "TextArea", {.size = {Fill, Fill}, .margin = {theme::Gap, theme::GapSmall, right, theme::GapSmall}},
            {.color = Color::Clear(), .radius = 0, .clips = true});
    const VerticalAlign align = isMultiLine ? VerticalAlign::Top : VerticalAlign::Middle;
    Text& placeholder =
        Label(viewport, "Placeholder", look.placeholder, Whole, {.style = theme::Body, .verticalAlign = align});
    placeholder.SetColor(theme::TextMuted);
    Text& text =
        Label(viewport, "Text", {}, {.anchor = Anchor::TopLeft},
              {.style = theme::Body, .lines = isMultiLine ? AnyLines : 1, .verticalAlign = align, .shrinks = false});

    auto& field = frame.Object().Add<ZorVixInputField>(ZorVixInputField::Parts{
        .textViewport = &RectOf(viewport), .textComponent = &text, .placeholder = &placeholder});
    field.SetRichText(look.richText);
    field.SetContentType(look.contentType);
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

}  // namespace RidizuZO
