/*
 * Runs the room creation panel from opening to joining. Enabling resets the choices' view and the
 * name, OnSubmit sends the request, and FinishCreateRoom turns the reply into a join as owner.
 * createRoomStatus ties these together: closing or cancelling sets it to Closed, and a successful
 * reply that arrives after that is dropped.
 */
#include "rooms/list/CreateRoomScript.h"

#include "foundation/LogHelper.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/text/Localization.h"
#include "rooms/Tips.h"
#include "shell/widgets/PopupAnimation.h"
#include "shell/widgets/SpriteButton.h"
#include "textentry/field/ZorVixInputField.h"

namespace RidizuZO {

void CreateRoomScript::Awake() {
    _slots.sureButton->OnButtonClicked.Subscribe(this, &CreateRoomScript::OnSubmit);
    _slots.nameField->onSubmit.Subscribe(this, [this](const std::string&) { OnSubmit(); });
    _slots.cancelButton->OnButtonClicked.Subscribe(this, &CreateRoomScript::OnCancel);
    MultiPlayerManager::Singleton()->OnEnterRoomStatusChanged.Subscribe(this,
                                                                        &CreateRoomScript::SetCreateRoomButtonStatus);
}

void CreateRoomScript::OnEnable() {
    createRoomStatus = CreateRoomStatus::Configuring;
    ShowConfiguring();
    // The name is made anew each time, from the user's display name.
    const std::string& displayName = MultiPlayerManager::Singleton()->OculusDisplayName;
    // Without a display name the field stays empty, and OnSubmit will not send a request until
    // something is typed.
    SetRoomName(displayName.empty() ? std::string() : Translate("Create Room Default Name"_term, displayName));
}

void CreateRoomScript::OnDisable() {
    // This also covers a panel that is hidden by other means than its cancel button: a room
    // created meanwhile is not joined behind the user's back.
    createRoomStatus = CreateRoomStatus::Closed;
}

void CreateRoomScript::Update() {
    SceneObject& spinner = *_slots.loadingImage;
    if (spinner.IsActiveSelf()) spinner.SetLocalRotation(spinner.LocalRotation() * Euler(0, 0, -2));
}

void CreateRoomScript::SetRoomName(std::string name) {
    _roomName = std::move(name);
    _slots.nameField->SetText(_roomName);
}

void CreateRoomScript::ShowConfiguring() {
    _slots.loadingImage->SetActive(false);
    _slots.sureButton->Object().SetActive(true);
}

void CreateRoomScript::OnSubmit() {
    // Typing does not update _roomName, so the field is read here; the stored copy later names the
    // joined room.
    _roomName = _slots.nameField->text();
    _slots.nameField->DeactivateInputField();
    _slots.loadingImage->SetActive(true);
    _slots.sureButton->Object().SetActive(false);
    LogHelper::Info("CreateRoom Privacy: {} roomScene: {}", roomPrivacy, roomScene);
    // Nothing is asked for without a name or a scene; the panel goes back to its choices.
    if (_roomName.empty() || roomScene == SceneModelNames::Lobby) return ShowConfiguring();
    createRoomStatus = CreateRoomStatus::Creating;
    MultiPlayerManager::Singleton()->CreateRoom(
        roomPrivacy, _roomName, roomScene, [this](const std::string& reply) { FinishCreateRoom(reply); },
        [this](int status) { FailedCreateRoom(status); });
}

void CreateRoomScript::FinishCreateRoom(const std::string& reply) {
    // Closed is set again right after this test, so a second reply to the same request would be
    // ignored too.
    if (createRoomStatus == CreateRoomStatus::Closed) return;
    createRoomStatus = CreateRoomStatus::Closed;
    // The reply carries the owner's token, so it passes through WithoutSecrets before it is
    // logged.
    LogHelper::Info("Receive Finish CreateRoom Jobject: {}", deviceapi::WithoutSecrets(reply));
    const auto room = deviceapi::ReadCreatedRoom(reply);
    if (!room) {
        // A reply that cannot be read counts as a failure, and 0 fills the place of the status in
        // the tip.
        FailedCreateRoom(0);
        return;
    }
    MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
    RoomInfo joined;
    joined.room_id = room->room_id;
    joined.name = _roomName;
    joined.pod_ip = room->pod_ip;
    joined.room_token = room->owner_token;
    // The room's owner is known before its client starts, which waits for a server that is still starting.
    rooms.RoomStreamingType = streamingType;
    // Follows from the streaming type, so both must be set together: true for Anyone, false for
    // OnlyMe.
    rooms.AnyoneMayChangeVideo = streamingType == StreamingType::Anyone;
    rooms.scene = roomScene;
    rooms.IsOwner = true;
    rooms.TryJoinRoom(joined);
    LogHelper::Info("CreateRoom Success, roomID: {} IP: {}", room->room_id, room->pod_ip);
    Close();
}

void CreateRoomScript::FailedCreateRoom(int status) {
    ShowConfiguring();
    Close();
    createRoomStatus = CreateRoomStatus::Closed;
    rooms::ShowTip("Tips Create Room Failed"_term, TipsManager::TipLevel::Error, std::to_string(status));
}

void CreateRoomScript::SetCreateRoomButtonStatus(PlayerEnterRoomStatus status) {
    // While the room is being entered the spinner stays. Arriving in a room closes an open panel,
    // and every status but Entering brings the confirm button back for the next use.
    if (status == PlayerEnterRoomStatus::Entering) return;
    if (status == PlayerEnterRoomStatus::InRoom && Object().IsActive()) Close();
    ShowConfiguring();
}

void CreateRoomScript::OnCancel() {
    createRoomStatus = CreateRoomStatus::Closed;
    Close();
}

void CreateRoomScript::Close() {
    // Several paths may close the panel in turn, so one that is already inactive is left alone and
    // its closing animation is not started again.
    if (Object().IsActive()) Object().Require<PopupAnimation>().UnPopAnimation();
}

}  // namespace RidizuZO
