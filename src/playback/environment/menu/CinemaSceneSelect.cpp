/*
 * Keeps the scene menu's button in step with the picture and with passthrough, and turns clicks
 * into opening or closing the menu. Visibility is worked out from the current state each time, so
 * the order in which the actions arrive does not matter.
 */
#include "playback/environment/menu/CinemaSceneSelect.h"

#include "foundation/ActionManager.h"
#include "playback/environment/SceneManager.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {

void CinemaSceneSelect::Awake() {
    MainButtonBehaviour::Awake();
    ActionManager::OnTextureAngleTypeChanged.Subscribe(this, &CinemaSceneSelect::RefreshVisibility);
    // SetPassthrough raises this action too, which is how the button learns of passthrough.
    ActionManager::OnCurrentSceneChanged.Subscribe(this, &CinemaSceneSelect::RefreshVisibility);
    ActionManager::OnLockFrameChanged.Subscribe(this, &CinemaSceneSelect::OnLockFrameChanged);
    ActionManager::OnCurrentMediaFileChanged.Subscribe(this, &CinemaSceneSelect::SetDeselect);
    RefreshVisibility();
}

void CinemaSceneSelect::RefreshVisibility() {
    const bool isFlat = VideoTextureManager::Singleton()->CurTextureAngleType() == TextureAngleType::NoVR;
    Object().SetActive(isFlat && !SceneManager::Singleton()->IsPassthrough());
}

void CinemaSceneSelect::OnLockFrameChanged(bool isLocked) {
    // A lock disables the button but does not hide it.
    _spriteButton->SetDisabled(isLocked);
}

void CinemaSceneSelect::OnButtonClicked() {
    // A click too soon after the last accepted one only sets the button back to the selection it
    // had. It does not renew the time, so quick clicking cannot extend the wait.
    if (Clock::Now() - _lastClickTime < ClickGuard) return _spriteButton->SetIsSelected(_isSelected);
    _lastClickTime = Clock::Now();
    MainButtonBehaviour::OnButtonClicked();
    InterfaceAnimation::Singleton()->ShowOrHideSceneSelect(!_isSelected);
    ActionManager::OnSettingPanelShow.Raise(SettingPanelType::None);
}

}  // namespace RidizuZO
