/*
 * Connects the menu entries for deleting files and removing servers to the selection state held by
 * VideoFileManager. A click only closes the menu and asks for Selecting. The bar and the panel
 * follow in RefreshPanelState once the change is raised, so a step taken by any other button
 * updates them the same way.
 */
#include "browser/toolbar/SelectionButtons.h"

namespace RidizuZO {

void HideWhileSelecting(SceneObject& object) {
    const auto follow = [&object] {
        const VideoFileManager& files = *VideoFileManager::Singleton();
        // All three selections are checked whichever event came, so the end of one does not show
        // the object while another is open.
        object.SetActive(!files.IsDeleting() && !files.IsUnShortCuting() && !files.IsRemovingServer());
    };
    ActionManager::OnDeleteStateChanged.Subscribe(&object, follow);
    ActionManager::OnUnShortcutStateChanged.Subscribe(&object, follow);
    ActionManager::OnRemoveServerStateChanged.Subscribe(&object, follow);
}

void DeleteFileScript::Awake() {
    SpriteButtonBehaviour::Awake();
    ActionManager::OnDeleteStateChanged.Subscribe(this, &DeleteFileScript::RefreshPanelState);
}

void DeleteFileScript::OnButtonClicked() {
    _menu->SetActive(false);
    SetSelectionState(DeleteFileState::Selecting);
}

void DeleteFileScript::RefreshPanelState(DeleteFileState state) {
    _panel->SetActive(state == DeleteFileState::Reconfirm);
    _bar->SetActive(state == DeleteFileState::Selecting);
    (VideoFileManager::Singleton()->IsDeleting() ? ActionManager::OnFileDeleteSelecting
                                                 : ActionManager::OnFileNormalState)
        .Raise();
}

void RemoveServerScript::Awake() {
    SpriteButtonBehaviour::Awake();
    ActionManager::OnRemoveServerStateChanged.Subscribe(this, &RemoveServerScript::RefreshPanelState);
}

void RemoveServerScript::OnButtonClicked() {
    _menu->SetActive(false);
    SetSelectionState(RemoveServerState::Selecting);
}

// Removing servers raises the same two events as deleting files, so a listener cannot tell from
// the event which of the two is under way.
void RemoveServerScript::RefreshPanelState(RemoveServerState state) {
    _panel->SetActive(state == RemoveServerState::Reconfirm);
    _bar->SetActive(state == RemoveServerState::Selecting);
    (VideoFileManager::Singleton()->IsRemovingServer() ? ActionManager::OnFileDeleteSelecting
                                                       : ActionManager::OnFileNormalState)
        .Raise();
}

}  // namespace RidizuZO
