/*
 * Closes menus on a trigger release outside them. The base class listens to the input module's
 * chain while it is enabled and sorts each release by where the pointer is. The subclasses decide
 * what a release elsewhere does, and the settings menu also keeps the file tiles dead while it is
 * enabled.
 */
#include "shell/widgets/OnTriggerUpEventObj.h"

#include "browser/FileScrollViewManager.h"
#include "browser/history/FavOrRecentMananger.h"
#include "shell/widgets/SpriteButton.h"
#include "shell/widgets/UIAnimations.h"

namespace RidizuZO {
namespace {

template <class Lists>
void SetInteractable(Lists* lists, bool isInteractable) {
    // Either list may be missing, and then there is nothing to switch.
    if (lists) isInteractable ? lists->EnableContentInteractable() : lists->DisableContentInteractable();
}

void SetTilesInteractable(bool isInteractable) {
    SetInteractable(FileScrollViewManager::Singleton(), isInteractable);
    SetInteractable(FavOrRecentMananger::Singleton(), isInteractable);
}

}  // namespace

void OnTriggerUpEventObj::OnEnable() {
    if (auto* chain = TriggerUpChain()) chain->Subscribe(this, &OnTriggerUpEventObj::OnTriggerUp);
}

void OnTriggerUpEventObj::OnDisable() {
    if (auto* chain = TriggerUpChain()) chain->Unsubscribe(this, &OnTriggerUpEventObj::OnTriggerUp);
}

void OnTriggerUpEventObj::Close() {
    if (auto* animations = Object().Get<UIAnimations>()) return animations->DisAppearAnimation();
    Object().SetActive(false);
}

bool OnTriggerUpEventObj::OnTriggerUp() {
    // A release while the object is inactive counts as one on itself, so a hidden menu is not
    // closed again.
    return !Object().IsActive() || IsGazeWithin(Object()) ? OnTriggerSelfOrChildObject() : OnTriggerOtherObject();
}

bool NormalMenuOnTriggerUpEvent::OnTriggerOtherObject() {
    Close();
    return true;
}

bool PopOverOnTriggerUpEventObj::OnTriggerOtherObject() {
    // If the release closed it here, the button's click would find it closed and open it again.
    if (_exclusiveGo && IsGazeWithin(*_exclusiveGo)) return false;
    Close();
    return true;
}

SettingMenuOnTriggerUpObj::SettingMenuOnTriggerUpObj(SpriteButton& opener) : _spriteButton(opener) {}

void SettingMenuOnTriggerUpObj::OnEnable() {
    OnTriggerUpEventObj::OnEnable();
    SetTilesInteractable(false);
}

void SettingMenuOnTriggerUpObj::OnDisable() {
    OnTriggerUpEventObj::OnDisable();
    SetTilesInteractable(true);  // However else it was closed, the tiles must not stay dead.
}

bool SettingMenuOnTriggerUpObj::OnTriggerOtherObject() {
    Close();
    _spriteButton->SetIsSelected(false, true);
    // The tiles come back at once, without waiting for `OnDisable`, which may follow only after a
    // closing animation.
    SetTilesInteractable(true);
    return true;
}

}  // namespace RidizuZO
