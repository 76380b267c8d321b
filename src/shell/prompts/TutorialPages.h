#pragma once

#include <functional>
#include <vector>

#include "foundation/Prelude.h"
#include "platform/ui/graphics/Sprite.h"
#include "shell/prompts/ControlGuide.h"

namespace RidizuZO {

/// Leafs through the pages of a tutorial, which are the children of its object.
class TutorialPages final : public Component {
public:
    struct Page {
        std::function<void(SceneObject&)> picture;
        Term title;
        Term text;

        static Page Of(GuideDevice device, const GuideEntry& entry);
        static Page Of(IconName icon, Term title, Term text);
    };

    /// After the last page, or when the rest is skipped. A handler may destroy the tutorial.
    Event<> OnFinished;

    void Next();

private:
    size_t _currentIndex = 0;
};

/// Makes an object a tutorial, with the buttons "<name>Next" and "<name>Skip" on its pages.
TutorialPages& AsTutorial(SceneObject& root, const std::string& name, const std::vector<TutorialPages::Page>& pages);

}  // namespace RidizuZO
