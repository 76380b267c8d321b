/*
 * Opens the un-pin mode through VideoFileManager and lets the state event, not the click itself,
 * bring up the bar or the confirmation panel.
 */
#include "media/folders/UnShortcutScript.h"

#include "foundation/ActionManager.h"
#include "media/VideoFileManager.h"

namespace RidizuZO {

void UnShortcutScript::Awake() {
    SpriteButtonBehaviour::Awake();
    ActionManager::OnUnShortcutStateChanged.Subscribe(this, &UnShortcutScript::OnUnShortcutStateChanged);
}

void UnShortcutScript::OnButtonClicked() {
    VideoFileManager::Singleton()->SetCurrentUnShortcutState(UnShortcutState::Selecting);
    if (_slots.hiddenMask) _slots.hiddenMask->SetActive(false);
}

// Bar and panel are never shown together, and any state but Selecting and Reconfirm hides both and
// announces the normal state.
void UnShortcutScript::OnUnShortcutStateChanged(UnShortcutState state) {
    const bool isSelecting = state == UnShortcutState::Selecting;
    const bool isAsking = state == UnShortcutState::Reconfirm;
    _slots.bar->SetActive(isSelecting);
    _slots.unShortcutPanel->SetActive(isAsking);
    (isSelecting || isAsking ? ActionManager::OnFileUnShortcutSelecting : ActionManager::OnFileNormalState).Raise();
}

}  // namespace RidizuZO
