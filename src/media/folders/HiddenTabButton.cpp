/*
 * Drives one tab of a group whose current choice is held by ScrollViewManager. SetCurrentType
 * writes that shared value, and when a change is announced the button compares the new tab with
 * its own to set its look. It also follows the three selection modes.
 */
#include "media/folders/HiddenTabButton.h"

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "foundation/ActionManager.h"

namespace RidizuZO {

void HiddenTabButton::Awake() {
    GroupSpriteButtonBehaviour::Awake();
    ActionManager::OnCurrentHideTabChanged.Subscribe(this, &HiddenTabButton::OnCurrentHideTabChanged);

    // One generic lambda serves the three events, taking Ok and Cancel from whichever state type
    // arrives. It must still be called while the object is inactive, or the tab would not come
    // back.
    const auto showUnlessSelecting = [this]<class State>(State state) {
        Object().SetActive(state == State::Ok || state == State::Cancel);
    };
    ActionManager::OnDeleteStateChanged.Subscribe(this, showUnlessSelecting);
    ActionManager::OnUnShortcutStateChanged.Subscribe(this, showUnlessSelecting);
    ActionManager::OnRemoveServerStateChanged.Subscribe(this, showUnlessSelecting);
}

void HiddenTabButton::OnButtonClicked() {
    if (GetCurrentType() != Value()) return ChangeCurrentType();
    FileScrollViewManager::Singleton()->MoveToTopAnimation(
        Value() == HideChannelTab::AllFiles ? ScrollViewType::HiddenFiles : ScrollViewType::HiddenDirectory);
}

HideChannelTab HiddenTabButton::GetCurrentType() {
    return ScrollViewManager::Singleton()->CurrentHideTab();
}

void HiddenTabButton::SetCurrentType() {
    ScrollViewManager::Singleton()->SetCurrentHideTab(Value());
}

void HiddenTabButton::OnCurrentHideTabChanged(HideChannelTab tab) {
    _currentRoot->SetActive(tab == Value());
    _spriteButton->SetIsSelected(tab == Value());
}

}  // namespace RidizuZO
