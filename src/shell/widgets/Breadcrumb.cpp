/*
 * Builds the segments of a path bar and its ellipsis, each a row that starts with an arrow. As the
 * arrow belongs to the segment it precedes, hiding a segment hides its arrow too, and ShowAs needs
 * only the position.
 */
#include "shell/widgets/Breadcrumb.h"

#include "platform/ui/layout/LayoutElement.h"
#include "shell/theme/Controls.h"

namespace RidizuZO {
namespace {

constexpr float WidestName = 280;

/// The current folder is the disabled one, and the brightest.
constexpr SpriteButtonColorConfig NameColors{
    {theme::TextMuted, theme::TextBright, theme::TextBright, theme::TextBright}};

// Call this before adding anything else to the root: the arrow has to be the row's first child to
// stand on the left.
void AsSegment(SceneObject& root) {
    Locate(root, {.size = {Fit, Fill}});
    Icon(AsRow(root, {.gap = 0}), "Arrow", theme::icons::Next, {.size = {theme::IconSmall}}, theme::TextDisabled);
}

}  // namespace

Breadcrumb& Breadcrumb::Create(SceneObject& trail, BreadcrumbData data) {
    const auto build = [&](SceneObject& root) {
        AsSegment(root);
        Image& background = Box(root, "Breadcrumb", {.size = {Fit, Fill}});
        auto& button = AsRow(background, {.padding = {theme::GapSmall + 4, 0}}).Add<SpriteButton>(theme::GhostColors);
        const Caption name = data.DisplayTerm.IsEmpty() ? Caption(data.DisplayName) : Caption(data.DisplayTerm);
        Text& label = Label(button, "Text", name, {}, {.style = theme::Strong});
        // A longer name stops widening the segment here, so one folder cannot take up the whole
        // bar.
        label.Object().Add<LayoutElement>().SetMaxWidth(WidestName);
        Follow(button, label, NameColors);
        // Moves the data out, so this has to come after the name is read from it.
        button.Object().Add<Breadcrumb>(std::move(data));
    };
    return *trail.AddChild("Segment", build).GetInChildren<Breadcrumb>();
}

SceneObject& Breadcrumb::CreateEllipsis(SceneObject& trail) {
    return trail.AddChild("Ellipsis", [](SceneObject& root) {
        AsSegment(root);
        Icon(root, "Icon", theme::icons::More, {.size = {theme::TargetSmall, theme::IconSize}}, theme::TextMuted);
    });
}

void Breadcrumb::ShowAs(bool isFirst, bool isLast) {
    Root().Find("Arrow")->SetActive(!isFirst);
    Object().Require<SpriteButton>().SetDisabled(isLast, false);
}

}  // namespace RidizuZO
