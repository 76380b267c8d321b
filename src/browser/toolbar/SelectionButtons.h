#pragma once

#include "foundation/ActionManager.h"
#include "media/VideoFileManager.h"
#include "shell/back/BackEventBehaviour.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

/// The buttons that step through a selection, for deleting files and for un-pinning folders:
///
///     menu entry -> Selecting -> action -> Reconfirm -> confirm -> Ok
///        Cancel  <- cancel -'  `<------ cancel ----'
namespace RidizuZO {

/// Keeps an object inactive while any selection is open.
void HideWhileSelecting(SceneObject& object);

inline void SetSelectionState(DeleteFileState state) {
    VideoFileManager::Singleton()->SetCurrentDeleteFileState(state);
}

inline void SetSelectionState(UnShortcutState state) {
    VideoFileManager::Singleton()->SetCurrentUnShortcutState(state);
}

inline void SetSelectionState(RemoveServerState state) {
    VideoFileManager::Singleton()->SetCurrentRemoveServerState(state);
}

/// A click moves the selection to this state.
template <auto State>
class SelectionStep : public SpriteButtonBehaviour {
protected:
    void OnButtonClicked() override { SetSelectionState(State); }
};

/// So does Back, while the button shows.
template <auto State>
class SelectionStepBack final : public HandlesBack<SelectionStep<State>> {
    bool OnBackButtonClick() override {
        SetSelectionState(State);
        return true;
    }
};

/// Asks for the confirmation, and is disabled while nothing is ticked.
template <class State, auto Count, Event<>& OnCountChanged>
class SelectionAction final : public SelectionStep<State::Reconfirm> {
    void Awake() override {
        SpriteButtonBehaviour::Awake();
        OnCountChanged.Subscribe(this, &SelectionAction::OnEnable);
    }
    void OnEnable() override {
        this->_spriteButton->SetDisabled((VideoFileManager::Singleton()->*Count)() == 0, false);
    }
};

using DeleteFileDelete =
    SelectionAction<DeleteFileState, &VideoFileManager::CurDeleteCount, ActionManager::OnCurrentDeleteCountChanged>;
using DeleteFileCancel = SelectionStepBack<DeleteFileState::Cancel>;
using DeletePanelDelete = SelectionStep<DeleteFileState::Ok>;
using DeletePanelCancel = SelectionStepBack<DeleteFileState::Selecting>;

using UnshortcutFileUnshortcut = SelectionAction<UnShortcutState, &VideoFileManager::CurUnShortCutCount,
                                                 ActionManager::OnCurrentUnShortcutCountChanged>;
using UnshortcutFileCancel = SelectionStepBack<UnShortcutState::Cancel>;
using UnshortcutPanelUnshortcut = SelectionStep<UnShortcutState::Ok>;
using UnshortcutPanelCancel = SelectionStepBack<UnShortcutState::Selecting>;

using RemoveServerRemove = SelectionAction<RemoveServerState, &VideoFileManager::CurRemoveServerCount,
                                           ActionManager::OnCurrentRemoveServerCountChanged>;
using RemoveServerCancel = SelectionStepBack<RemoveServerState::Cancel>;
using RemoveServerPanelRemove = SelectionStep<RemoveServerState::Ok>;
using RemoveServerPanelCancel = SelectionStepBack<RemoveServerState::Selecting>;

/// The menu entry that opens the delete selection. It shows the bar or the confirmation, as the state asks.
class DeleteFileScript final : public SpriteButtonBehaviour {
public:
    DeleteFileScript(SceneObject& bar, SceneObject& panel, SceneObject& menu) : _bar(bar), _panel(panel), _menu(menu) {}

private:
    void Awake() override;
    void OnButtonClicked() override;
    void RefreshPanelState(DeleteFileState state);

    Ref<SceneObject> _bar;
    Ref<SceneObject> _panel;
    Ref<SceneObject> _menu;
};

/// The device page's menu entry that opens the selection of servers to remove.
class RemoveServerScript final : public SpriteButtonBehaviour {
public:
    RemoveServerScript(SceneObject& bar, SceneObject& panel, SceneObject& menu)
        : _bar(bar), _panel(panel), _menu(menu) {}

private:
    void Awake() override;
    void OnButtonClicked() override;
    void RefreshPanelState(RemoveServerState state);

    Ref<SceneObject> _bar;
    Ref<SceneObject> _panel;
    Ref<SceneObject> _menu;
};

}  // namespace RidizuZO
