/*
 * Builds a tutorial as a stack of dialog pages below one object and leafs through them by
 * switching which one is active. `AsTutorial` makes all the pages up front, shows the first and
 * ties the buttons to the shared component. `Next` takes the page count from the object's
 * children, so the object must hold nothing but pages.
 */
#include "shell/prompts/TutorialPages.h"

#include "shell/theme/Controls.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {
namespace {

constexpr float PageWidth = 920;
constexpr float PictureSize = 280;

void PageDots(Node row, size_t current, size_t count) {
    auto& dots = Row(row, "Dots", {.size = {Fill}}, {.gap = theme::GapSmall});
    for (size_t dot = 0; dot < count; ++dot) {
        // The dot of the current page is stretched: on page two of three the widths are 12, 32 and
        // 12.
        Box(dots, "Dot", {.size = {dot == current ? 32 : 12, 12}},
            {.color = dot == current ? theme::AccentLight : theme::Track, .radius = theme::Round});
    }
}

}  // namespace

TutorialPages::Page TutorialPages::Page::Of(GuideDevice device, const GuideEntry& entry) {
    // The part goes into the closure itself, so that drawing does not reach back to `entry`.
    return {[device, part = entry.part](SceneObject& area) { DrawDevice(area, device, part); }, entry.control,
            entry.effect};
}

TutorialPages::Page TutorialPages::Page::Of(IconName icon, Term title, Term text) {
    return {[icon](SceneObject& area) { Icon(area, "Icon", icon, {.size = {160}}, theme::AccentLight); },
            std::move(title), std::move(text)};
}

void TutorialPages::Next() {
    const auto pages = Object().Children();
    // Nothing may touch a member after the raise, as a handler may have destroyed this component
    // by then.
    if (_currentIndex + 1 == pages.size()) return OnFinished.Raise();
    pages[_currentIndex]->SetActive(false);
    pages[++_currentIndex]->SetActive(true);
}

TutorialPages& AsTutorial(SceneObject& root, const std::string& name, const std::vector<TutorialPages::Page>& pages) {
    auto& tutorial = root.Add<TutorialPages>();
    for (size_t index = 0; index < pages.size(); ++index) {
        auto& page = Area(root, fmt::format("Page{}", index + 1));
        const DialogParts dialog = AsDialog(page, {}, PageWidth);

        auto& row = Row(dialog.body, "Content", {}, {.gap = theme::PanelPadding});
        pages[index].picture(Box(row, "Picture", {.size = Vector2(PictureSize)}, {.color = theme::Sunken}).Object());
        auto& words = Column(row, "Words");
        Paragraph(words, "Title", pages[index].title, theme::Title);
        Paragraph(words, "Text", pages[index].text);

        const bool isLast = index + 1 == pages.size();
        PageDots(dialog.buttons, index, pages.size());
        // On the last page Skip would only raise the same event as Next, so it is left out.
        if (!isLast) {
            OnClick(TextButton(dialog.buttons, name + "Skip", "Tutorials Skip"_term, {}, {.style = ButtonStyle::Ghost}),
                    [&tutorial] { tutorial.OnFinished.Raise(); });
        }
        OnClick(TextButton(dialog.buttons, name + "Next", isLast ? "Tutorials Done"_term : "Tutorials Next"_term,
                           {.size = {176}}, {.style = ButtonStyle::Primary}),
                [&tutorial] { tutorial.Next(); });
        // Must agree with `_currentIndex`, which starts at 0.
        page.SetActive(index == 0);
    }
    return tutorial;
}

}  // namespace RidizuZO
