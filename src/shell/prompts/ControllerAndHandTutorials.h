#pragma once

#include "shell/back/BackEventBehaviour.h"

namespace RidizuZO {

/// The pages that explain the controllers or the hands before the first medium opens. Back does nothing meanwhile.
class ControllerAndHandTutorials final : public BackEventBehaviour {
public:
    explicit ControllerAndHandTutorials(TutorialType type) : _tutorialType(type) {}

    /// Whether the pages for the input in use are still to be shown.
    static bool NeedShowTutorial();

    /// Run once, when the pages close.
    static inline Action OnComplete;

    bool OnBackButtonClick() override { return true; }

private:
    void Awake() override;
    void OnDestroy() override { OnComplete = {}; }

    void Skip();

    TutorialType _tutorialType;
};

/// The template of "ControllerAndHandTutorials", for the setting root. It is for the input that is in use now.
void BuildControllerAndHandTutorials(SceneObject& panel);

}  // namespace RidizuZO
