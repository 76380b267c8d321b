#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class Text;
}

/// The templates of the prompts that only tell something. Each ends with `MainTutorialManager::FinishTutorial`.
namespace RidizuZO {

struct RemoteSubLanguageInfo;

void BuildStartUpTutorial(SceneObject& panel);

/// The release notes.
void BuildNewFeature(SceneObject& panel);

/// The panel of a notice from the product's server, which `BuildRemoteMessage` makes empty.
class RemoteMessageManager final : public Component {
public:
    struct Slots {
        Ref<Text> totalTitle;
        Ref<SceneObject> tutorialDetail;  ///< Takes the sections.
    };

    explicit RemoteMessageManager(Slots slots) : _slots(std::move(slots)) {}

    /// Shows the title and the sections in their order. A section leaves out a title or a text that is empty.
    void ShowRemoteMsg(const RemoteSubLanguageInfo& subLanguage);

private:
    Slots _slots;
};

void BuildRemoteMessage(SceneObject& panel);

}  // namespace RidizuZO
