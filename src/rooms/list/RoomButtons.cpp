/*
 * Drives the controls above the room list. The order buttons keep no choice of their own: they
 * read and write the one in ScrollViewManager, which PubRoomScrollView sorts by. The create button
 * and the status line follow the state of MultiPlayerManager, the first by event and the second by
 * polling.
 */
#include "rooms/list/RoomButtons.h"

#include "browser/ScrollViewManager.h"
#include "platform/ui/graphics/Text.h"
#include "rooms/Tips.h"
#include "rooms/list/RoomsTemplates.h"
#include "shell/InterfaceAnimation.h"
#include "shell/widgets/PopupAnimation.h"
#include "shell/widgets/SpriteButton.h"

namespace RidizuZO {

PubRoomSortType PubRoomSortTypeButton::GetCurrentType() {
    return ScrollViewManager::Singleton()->CurrentPubRoomSortType();
}

void PubRoomSortTypeButton::SetCurrentType() {
    ScrollViewManager::Singleton()->SetCurrentPubRoomSortType(_currentButtonType);
}

void CreateRoomButton::Awake() {
    SpriteButtonBehaviour::Awake();
    MultiPlayerManager::Singleton()->OnEnterRoomStatusChanged.Subscribe(this, &CreateRoomButton::SetButtonStatus);
    // The event tells of changes, so the status that already holds is applied by hand.
    SetButtonStatus(MultiPlayerManager::Singleton()->EnterRoomStatus());
}

void CreateRoomButton::SetButtonStatus(PlayerEnterRoomStatus status) {
    // A status other than InRoom leaves the button enabled, which is why OnButtonClicked still
    // tests for OutRoom.
    _spriteButton->SetDisabled(status == PlayerEnterRoomStatus::InRoom, true);
}

void CreateRoomButton::OnButtonClicked() {
    const MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
    if (!rooms.IsLogin) return rooms::ShowTip("尚未完成登录"_term);
    if (rooms.EnterRoomStatus() != PlayerEnterRoomStatus::OutRoom) return rooms::ShowTip("在房间内无法创建房间"_term);
    if (!_popupAnimation) {
        SceneObject& canvas = *InterfaceAnimation::Singleton()->Object().Parent();
        _popupAnimation = canvas.AddChild("CreateRoomPanel", BuildCreateRoomPanel).Require<PopupAnimation>();
    }
    _popupAnimation->PopAnimation();
}

void RoomsStatusLine::Update() {
    const MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
    // The number is also the index into `captions`, so both must keep one order. `_shown` starts
    // at -1, which makes the first Update write a caption.
    const int state = !MultiPlayerManager::IsConfigured() ? 0 : rooms.IsLogin ? 2 : 1;
    if (std::exchange(_shown, state) == state) return;
    static const std::array captions{"Rooms Status Not Set Up"_term, "Rooms Status Signing In"_term,
                                     "Rooms Status Signed In"_term};
    _text->SetText(captions[static_cast<std::size_t>(state)]);
}

}  // namespace RidizuZO
