#pragma once

#include "shell/widgets/GroupSpriteButtonBehaviour.h"

namespace RidizuZO {

/// A tab of the hidden-files channel. A click on the current tab scrolls its list to the top. The tab is out of sight
/// while a selection mode is open.
class HiddenTabButton final : public GroupSpriteButtonBehaviour<HideChannelTab> {
public:
    /// `currentRoot` shows while this tab is the current one.
    HiddenTabButton(HideChannelTab tab, Ref<SceneObject> currentRoot)
        : GroupSpriteButtonBehaviour(tab), _currentRoot(std::move(currentRoot)) {}

private:
    void Awake() override;
    void OnButtonClicked() override;
    HideChannelTab GetCurrentType() override;
    void SetCurrentType() override;

    void OnCurrentHideTabChanged(HideChannelTab tab);

    Ref<SceneObject> _currentRoot;
};

}  // namespace RidizuZO
