/*
 * Turns one button into either the way out of the video or the way out of a room, following the
 * room status from Awake on.
 */
#include "shell/menu/HomeItemScript.h"

#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "playback/environment/SceneManager.h"
#include "rooms/MultiPlayerManager.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {

void HomeItemScript::Awake() {
    MainButtonBehaviour::Awake();
    // The first ChangeIconAndTips call below may overwrite `_normalSprite`, so the icon that the
    // button was built with is saved before it.
    _closeSprite = _normalSprite;
    MultiPlayerManager::Singleton()->OnEnterRoomStatusChanged.Subscribe(this, &HomeItemScript::ChangeIconAndTips);
    ChangeIconAndTips(MultiPlayerManager::Singleton()->EnterRoomStatus());
}

void HomeItemScript::ChangeIconAndTips(PlayerEnterRoomStatus status) {
    const bool isInRoom = status == PlayerEnterRoomStatus::InRoom;
    // A status other than InRoom and OutRoom leaves the icon and tip as they are.
    if (!isInRoom && status != PlayerEnterRoomStatus::OutRoom) return;

    // Both sprites change together, since the base class swaps between them on hover.
    _normalSprite = _hoverSprite = isInRoom ? Sprite("logout"_icon) : _closeSprite;
    _image->SetSprite(_normalSprite);
    _tipGo->GetInChildren<Text>()->SetText(isInRoom ? "Control Panel Exit Room"_term
                                                    : "Control Panel Close Video"_term);
}

void HomeItemScript::OnButtonClicked() {
    InterfaceAnimation::Singleton()->BackToHome(!SceneManager::Singleton()->IsPassthrough());
}

}  // namespace RidizuZO
