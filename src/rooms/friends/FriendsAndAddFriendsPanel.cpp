/*
 * Runs the friends panel: its header, its tabs, the menus beside a clicked tile and the dialogs
 * that these open. The panel listens to the room manager and shows itself in the rooms channel or
 * around a room, with one set of header objects inside a room and another outside. A tile click
 * fills a menu with that player, and the menu either acts through the manager or asks the panel
 * for a dialog. Dialogs are built on first use and kept, so each opening must refresh what they
 * show. Menus forget their player as they close, so anything that needs the player must run before
 * that.
 */
#include "rooms/friends/FriendsAndAddFriendsPanel.h"

#include "browser/channels/ChannelScrollViewManager.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/Paths.h"
#include "foundation/helpers/Textures.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/core/FileIo.h"
#include "platform/render/Texture.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/RectTransform.h"
#include "platform/ui/text/Localization.h"
#include "playback/environment/SceneManager.h"
#include "rooms/Tips.h"
#include "rooms/friends/FriendsScrollView.h"
#include "rooms/friends/FriendsTemplates.h"
#include "rooms/room/ZorvixNetworkManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/PopupAnimation.h"
#include "shell/widgets/SpriteButton.h"
#include "shell/widgets/UIAnimations.h"
#include "textentry/field/ZorVixInputField.h"
#include "textentry/panel/InputPanelUIScript.h"

namespace RidizuZO {
namespace {

// The manager must exist before the first call here, since the reference is made straight from the
// singleton pointer.
MultiPlayerManager& Rooms() {
    return *MultiPlayerManager::Singleton();
}

// Without a channel manager the answer is no, and the panel then shows only on account of a room.
bool IsRoomsChannel() {
    const auto* channels = ChannelScrollViewManager::Singleton();
    return channels && channels->CurChannelType() == ChannelType::PubRooms;
}

// Dialogs are added here, as siblings of the animated interface object, not as children of the
// panel.
SceneObject& InterfaceCanvas() {
    return *InterfaceAnimation::Singleton()->Object().Parent();
}

}  // namespace

// The events tell only of later changes, so after subscribing this also reads the current name,
// id, visible state, picture and room status and passes them to the same handlers.
void FriendsAndAddFriendsPanel::SingletonAwake() {
    ActionManager::OnChannelTypeChanged.Subscribe(this, &FriendsAndAddFriendsPanel::FollowChannel);
    Rooms().OnEnterRoomStatusChanged.Subscribe(this, &FriendsAndAddFriendsPanel::OnPlayerEnterRoom);
    Rooms().OnUserOnlineStatusChanged.Subscribe(this, &FriendsAndAddFriendsPanel::SetUserOnlineStatusIcon);
    Rooms().OnShowInviteToRoomPanel.Subscribe(this, &FriendsAndAddFriendsPanel::ShowInvitation);
    Rooms().OnShowExitRoomPanel.Subscribe(this, &FriendsAndAddFriendsPanel::ShowExitRoom);
    Rooms().OnShowChangeRoomPanel.Subscribe(this, &FriendsAndAddFriendsPanel::ShowChangeRoom);
    ActionManager::OnGetUserInfo.Subscribe(this, &FriendsAndAddFriendsPanel::ShowUser);
    ShowUser(PlayerPrefsSetting::GetPlayerName(), PlayerPrefsSetting::GetPlayerID());
    SetUserOnlineStatusIcon(Rooms().visibleState == VisibleState::Online);
    Rooms().OnLocalUserImage.Subscribe(this, &FriendsAndAddFriendsPanel::SetLocalUserImage);
    // The picture of the last sign-in shows until this one's comes.
    const std::string saved = HelperScript::GetPersistentDataPath() + "/Avatar.png";
    // A texture already in memory wins over the saved file. With neither, or with a file that
    // gives no sprite, the avatar image stays as it was built.
    if (Rooms().AvatarImageTexture) {
        SetLocalUserImage(Rooms().AvatarImageTexture);
    } else if (files::IsFile(saved)) {
        if (const auto sprite = HelperScript::GetSpriteFromImageFile(saved)) {
            _slots.avatarImage->SetSprite(*sprite);
            _slots.avatarImage->Object().SetActive(true);
        }
    }
    OnPlayerEnterRoom(Rooms().EnterRoomStatus());
}

void FriendsAndAddFriendsPanel::SetLocalUserImage(const std::shared_ptr<Texture>& texture) {
    _slots.avatarImage->SetTexture(texture);
    // A null texture hides the image, and a later one shows it again.
    _slots.avatarImage->Object().SetActive(texture != nullptr);
}

void FriendsAndAddFriendsPanel::Start() {
    Object().SetActive(IsRoomsChannel() || Rooms().IsInRoom());
}

// Uses the channel that the event carries instead of asking the channel manager, so the result
// does not depend on whether the manager has already taken the change over.
void FriendsAndAddFriendsPanel::FollowChannel(ChannelType channel) {
    Object().SetActive(channel == ChannelType::PubRooms || Rooms().IsInRoom());
}

// Only InRoom counts as inside. While the user is entering or exiting, the header already shows
// the set for outside, though the panel itself stays up.
void FriendsAndAddFriendsPanel::OnPlayerEnterRoom(PlayerEnterRoomStatus status) {
    const bool isInRoom = status == PlayerEnterRoomStatus::InRoom;
    if (isInRoom) _slots.roomName->SetText(Rooms().RoomName);
    // The null checks let the slots that are plain objects be left out. Those reached through
    // Object(), such as roomName and userName, must be set, since they are dereferenced while the
    // list is built.
    for (SceneObject* inRoom : {_slots.inRoomIcon.Get(), &_slots.roomName->Object(), _slots.localSpeakingButton.Get(),
                                _slots.friendIDFindBar.Get()}) {
        if (inRoom) inRoom->SetActive(isInRoom);
    }
    for (SceneObject* outside :
         {_slots.avatarImage->Object().Parent(), &_slots.userName->Object(), &_slots.userId->Object(),
          _slots.setUserInfoButton.Get(), &_slots.onlineStatusIcon->Object(), _slots.friendSearchBar.Get()}) {
        if (outside) outside->SetActive(!isInRoom);
    }
    SwitchTabPosition();
    // Any status between OutRoom and InRoom keeps the panel active even if the user has moved to
    // another channel.
    Object().SetActive(status != PlayerEnterRoomStatus::OutRoom || IsRoomsChannel());
}

void FriendsAndAddFriendsPanel::SwitchTabPosition() {
    if (!_slots.friendsTab || !_slots.audienceTab) return;
    const PlayerEnterRoomStatus status = Rooms().EnterRoomStatus();
    // The statuses in between leave the order alone, so the tabs move once the change is complete.
    if (status != PlayerEnterRoomStatus::InRoom && status != PlayerEnterRoomStatus::OutRoom) return;
    // The tabs stand in a row that lays them out, so they swap places in its order.
    const bool isInRoom = status == PlayerEnterRoomStatus::InRoom;
    // Only the two places that the tabs already hold are dealt out again. With the tabs at 0 and
    // 2, being in a room puts audience at 0 and friends at 2, and leaving reverses that. Taking
    // the smaller and the larger, instead of swapping, makes a repeated call change nothing.
    const int first = std::min(_slots.friendsTab->SiblingIndex(), _slots.audienceTab->SiblingIndex());
    const int second = std::max(_slots.friendsTab->SiblingIndex(), _slots.audienceTab->SiblingIndex());
    _slots.friendsTab->SetSiblingIndex(isInRoom ? second : first);
    _slots.audienceTab->SetSiblingIndex(isInRoom ? first : second);
}

void FriendsAndAddFriendsPanel::ShowUser(const std::string& name, const std::string& displayId) {
    _slots.userName->SetText(name);
    // An empty id gives an empty caption, so the words around the id do not stand alone.
    _slots.userId->SetText(displayId.empty() ? Caption() : Caption("Friends My Id"_term, displayId));
}

void FriendsAndAddFriendsPanel::SetUserOnlineStatusIcon(bool online) {
    _slots.onlineStatusIcon->SetColor(online ? theme::Success : theme::TextDisabled);
}

void FriendsAndAddFriendsPanel::PlaceMenu(SceneObject& menu, SceneObject& tile) {
    // Beside the tile that was clicked, in the panel's own plane.
    const RectTransform& tileRect = RectOf(tile);
    RectTransform& menuRect = RectOf(menu);
    menu.SetPosition(tile.Position());
    // The offset is added to the anchored position that SetPosition has just produced, so the two
    // steps must keep this order. For a tile 400 wide the menu moves 400 / 2 + 150 = 350 to the
    // left.
    menuRect.SetAnchoredPosition(menuRect.AnchoredPosition() + Vector2{-tileRect.LocalRect().width / 2 - 150, 0});
}

// A second click on the same tile closes the menu. The players are compared by value, so if the
// entry has changed since the menu opened, the click fills the menu again instead of closing it.
void FriendsAndAddFriendsPanel::ClickPlayerOnFriendPanel(const std::shared_ptr<PlayerInfo>& player, SceneObject& tile) {
    FriendMenuScript& menu = *_slots.friendMenu;
    if (menu.Object().IsActive() && menu.CurrentPlayerInfo() && *menu.CurrentPlayerInfo() == *player) {
        return menu.Hide();
    }
    PlaceMenu(menu.Object(), tile);
    menu.SetMenuStatus(player);
    menu.Object().Require<UIAnimations>().AppearAnimation();
}

// Matches by uid alone, because AudienceScrollView makes new PlayerInfo objects at each update and
// the menu may still hold one from an earlier list.
void FriendsAndAddFriendsPanel::ClickPlayerOnAudiencePanel(const std::shared_ptr<PlayerInfo>& player,
                                                           SceneObject& tile) {
    AudienceMenuScript& menu = *_slots.audienceMenu;
    if (menu.Object().IsActive() && menu.CurrentPlayerInfo() && menu.CurrentPlayerInfo()->uid == player->uid) {
        return menu.DeactivateAndReset();
    }
    PlaceMenu(menu.Object(), tile);
    menu.SetMenuStatus(player);
    menu.Object().Require<UIAnimations>().AppearAnimation();
}

void FriendsAndAddFriendsPanel::RemoveFriend(const std::shared_ptr<PlayerInfo>& player) {
    // The dialog is built at the first request and reused after that, so InitPanelStatus has to
    // replace the previous player each time.
    if (!_removeFriendPanel) {
        _removeFriendPanel =
            InterfaceCanvas().AddChild("RemoveFriendPanel", BuildRemoveFriendPanel).Require<PopupAnimation>();
    }
    _removeFriendPanel->Object().Require<RemoveFriendPanelScript>().InitPanelStatus(player);
    _removeFriendPanel->PopAnimation();
}

void FriendsAndAddFriendsPanel::ShowInvitation(const InviteMessageStruct& invite, const std::string& inviterName) {
    if (!_inviteMePanel) {
        _inviteMePanel = InterfaceCanvas().AddChild("InviteMePanel", BuildInviteMePanel).Require<PopupAnimation>();
    }
    _inviteMePanel->Object().Require<FriendInviteMeUIScript>().InitPanelStatus(invite, inviterName);
    _inviteMePanel->PopAnimation();
}

void FriendsAndAddFriendsPanel::RemarkFriend(const std::shared_ptr<PlayerInfo>& player) {
    if (!_remarkFriendPanel) {
        _remarkFriendPanel =
            InterfaceCanvas().AddChild("RemarkFriendPanel", BuildRemarkFriendPanel).Require<PopupAnimation>();
    }
    // Popped up before it is filled, unlike the removal dialog: InitPanelStatus here also opens
    // the keyboard for the field, and by then the dialog is on its way up.
    _remarkFriendPanel->PopAnimation();
    _remarkFriendPanel->Object().Require<FriendTextPanelScript>().InitPanelStatus(player);
}

void FriendsAndAddFriendsPanel::ReportPlayer(const std::shared_ptr<PlayerInfo>& player) {
    if (!_reportFriendPanel) {
        _reportFriendPanel =
            InterfaceCanvas().AddChild("ReportFriendPanel", BuildReportFriendPanel).Require<PopupAnimation>();
    }
    _reportFriendPanel->PopAnimation();
    _reportFriendPanel->Object().Require<FriendTextPanelScript>().InitPanelStatus(player);
}

void FriendTextPanelScript::Awake() {
    _sure->OnButtonClicked.Subscribe(this, &FriendTextPanelScript::OnSubmit);
    _cancel->OnButtonClicked.Subscribe(this, &FriendTextPanelScript::Close);
    _field->onSubmit.Subscribe(this, [this](const std::string&) { OnSubmit(); });
}

// Serves both the remark and the report dialog, as _kind decides. A remark starts from the present
// text, to be edited, and a report starts empty. The player must not be null, as the name is read
// at once.
void FriendTextPanelScript::InitPanelStatus(std::shared_ptr<PlayerInfo> player) {
    _player = std::move(player);
    const std::string name = _player->name.value_or("");
    _title->SetText(_kind == Kind::Remark ? Caption("Remark Friend Title"_term, name)
                                          : Caption("Report Friend Title"_term, name));
    _field->SetText(_kind == Kind::Remark ? _player->remark.value_or("") : "");
    _field->Object().Require<FieldKeyboard>().ShowKeyboardForField();
    _field->MoveTextEnd(false);
}

void FriendTextPanelScript::OnSubmit() {
    if (!_player) return Close();
    const std::string typed = _field->text();
    const std::string uid = _player->uid.value_or("");
    // A player with no remark at all differs from one whose remark is empty: for the former any
    // submit is sent, even that of an empty field.
    if (_kind == Kind::Remark) {
        // An emptied field clears the remark; an unchanged one sends nothing.
        if (!_player->remark || typed != *_player->remark) Rooms().RemarkFriend(uid, typed);
    } else if (!typed.empty()) {
        // Reached only with some text. An empty report sends nothing, and the dialog just closes.
        Rooms().ReportFriend(uid, typed);
    }
    Close();
}

// Submitting and cancelling both end here. The keyboard is put away in either case, but the
// closing animation is asked for only while the dialog is active.
void FriendTextPanelScript::Close() {
    _field->Object().Require<FieldKeyboard>().OnCancel();
    if (Object().IsActive()) Object().Require<PopupAnimation>().UnPopAnimation();
}

void FriendsAndAddFriendsPanel::ShowSetUserInfo() {
    if (!_setUserInfoPanel) {
        _setUserInfoPanel =
            InterfaceCanvas().AddChild("SetUserInfoPanel", BuildSetUserInfoPanel).Require<PopupAnimation>();
    }
    // Needs no InitPanelStatus: SetUserInfoScript reads the name and id as it wakes and the
    // visible state each time it is enabled.
    _setUserInfoPanel->PopAnimation();
}

void SetUserInfoScript::Awake() {
    // This dialog is built at its first opening, so it has missed earlier OnGetUserInfo events and
    // starts from the stored name and id.
    _userName->SetText(PlayerPrefsSetting::GetPlayerName());
    _userID->SetText(PlayerPrefsSetting::GetPlayerID());
    ActionManager::OnGetUserInfo.Subscribe(this, [this](const std::string& name, const std::string& id) {
        _userName->SetText(name);
        _userID->SetText(id);
    });
    _sureButton->OnButtonClicked.Subscribe(this, &SetUserInfoScript::OnEnsure);
    _cancelButton->OnButtonClicked.Subscribe(this, [this] { Object().Require<PopupAnimation>().UnPopAnimation(); });
}

void SetUserInfoScript::OnEnable() {
    // Each opening starts from the state that friends see now.
    visibleState = Rooms().visibleState;
    for (OnlineStateItem* item : Object().GetAllInChildren<OnlineStateItem>()) item->SetButtonStatus();
}

// The choice stays in the dialog's own visibleState until this point, so cancelling drops it and
// the next opening overwrites it. Nothing is sent when the user is not logged in or the state is
// the one already in force.
void SetUserInfoScript::OnEnsure() {
    Object().Require<PopupAnimation>().UnPopAnimation();
    if (Rooms().IsLogin && visibleState != Rooms().visibleState) Rooms().SetUserOnlineState(visibleState);
}

void FriendsAndAddFriendsPanel::ShowExitRoom() {
    if (!_exitRoomPanel) {
        _exitRoomPanel = InterfaceCanvas().AddChild("ExitRoomPanel", BuildEnsureRoomPanel).Require<PopupAnimation>();
    }
    // The null room is what makes this the leaving dialog. The dialog for changing rooms comes
    // from the same builder but is a separate object with its own target.
    _exitRoomPanel->Object().Require<EnsureRoomScript>().InitPanelStatus(nullptr);
    _exitRoomPanel->PopAnimation();
}

void FriendsAndAddFriendsPanel::ShowChangeRoom(const RoomInfo& room) {
    if (!_changeRoomPanel) {
        _changeRoomPanel =
            InterfaceCanvas().AddChild("ChangeRoomPanel", BuildEnsureRoomPanel).Require<PopupAnimation>();
    }
    _changeRoomPanel->Object().Require<EnsureRoomScript>().InitPanelStatus(&room);
    _changeRoomPanel->PopAnimation();
}

void EnsureRoomScript::Awake() {
    _sureButton->OnButtonClicked.Subscribe(this, &EnsureRoomScript::OnSure);
    _cancelButton->OnButtonClicked.Subscribe(this, [this] { Object().Require<PopupAnimation>().UnPopAnimation(); });
}

// The target decides both the question and what OnSure does. With a room, the question is about
// changing, whoever owns the present one; without, an owner is asked about closing the room and a
// guest about leaving it.
void EnsureRoomScript::InitPanelStatus(const RoomInfo* targetRoom) {
    _targetRoom = targetRoom ? Snapshot(*targetRoom) : nullptr;
    _reconfirmationText->SetText(_targetRoom       ? "Ensure Change Room Host"_term
                                 : Rooms().IsOwner ? "Ensure Close Room"_term
                                                   : "Ensure Exit Room"_term);
}

void EnsureRoomScript::OnSure() {
    Object().Require<PopupAnimation>().UnPopAnimation();
    // Changing rooms ends here, so the Exiting status and the way home below belong to leaving
    // alone.
    if (_targetRoom) return Rooms().ChangeRoom(*_targetRoom);
    Rooms().SetEnterRoomStatus(PlayerEnterRoomStatus::Exiting);
    const auto* scenes = SceneManager::Singleton();
    // The argument is false only when a scene manager exists and reports passthrough; with no
    // scene manager it is true.
    InterfaceAnimation::Singleton()->BackToHome(!(scenes && scenes->IsPassthrough()));
}

// Tabs.

void FriendsAndAddFriendsTabButton::Awake() {
    GroupSpriteButtonBehaviour::Awake();
    CurrentTab = PlayerPrefsSetting::GetFriendsAudienceTabType();
    // Audience may have been saved during a room, but that tab is hidden outside one, so Friends
    // stands in for it at the start.
    if (CurrentTab == FriendsAudienceTab::Audience) CurrentTab = FriendsAudienceTab::Friends;
    OnFriendsAudienceTabChanged.Subscribe(this, &FriendsAndAddFriendsTabButton::OnTypeChanged);
    Rooms().OnEnterRoomStatusChanged.Subscribe(this, &FriendsAndAddFriendsTabButton::OnEnterOrExitRoom);
    OnTypeChanged();
    // Later changes come through OnEnterOrExitRoom, but the state at waking has to be set here.
    if (_currentButtonType == FriendsAudienceTab::Audience) Object().SetActive(Rooms().IsInRoom());
}

// Each tab button answers for itself: the Audience one shows and selects itself on entering, the
// Add Friends one hides, and the Friends one changes its label and selects itself at any status
// other than InRoom. So a tab that has just been hidden does not stay the current one.
void FriendsAndAddFriendsTabButton::OnEnterOrExitRoom(PlayerEnterRoomStatus status) {
    const bool isInRoom = status == PlayerEnterRoomStatus::InRoom;
    switch (_currentButtonType) {
        case FriendsAudienceTab::Friends:
            if (auto* label = Object().GetInChildren<Text>()) {
                label->SetText(isInRoom ? "Channel Invite Title"_term : "Channel Friends Title"_term);
            }
            if (!isInRoom) ChangeCurrentType();
            break;
        case FriendsAudienceTab::AddFriends: Object().SetActive(!isInRoom); break;
        case FriendsAudienceTab::Audience:
            Object().SetActive(isInRoom);
            if (isInRoom) ChangeCurrentType();
            break;
    }
}

void FriendsAndAddFriendsTabButton::SetCurrentType() {
    // Must be set before the event is raised, because the handlers compare CurrentTab with their
    // own type to decide which content shows.
    CurrentTab = _currentButtonType;
    PlayerPrefsSetting::SetFriendsAudienceTabType(CurrentTab);
    OnFriendsAudienceTabChanged.Raise();
}

void FriendsAndAddFriendsTabButton::OnTypeChanged() {
    const bool isCurrent = CurrentTab == _currentButtonType;
    _currentRoot->SetActive(isCurrent);
    SetButtonStatus();
}

// The audience menu.

void AudienceMenuScript::Awake() {
    _slots.addFriend->OnButtonClicked.Subscribe(this, &AudienceMenuScript::AddFriend);
    _slots.report->OnButtonClicked.Subscribe(this, [this] {
        // The player is handed over before DeactivateAndReset clears it; in the other order the
        // report dialog would never open.
        if (_player) FriendsAndAddFriendsPanel::Singleton()->ReportPlayer(_player);
        DeactivateAndReset();
    });
    _slots.removeRoom->OnButtonClicked.Subscribe(this, &AudienceMenuScript::RemoveAudienceFromRoom);
}

// The buttons are chosen once, at opening: adding is offered only for someone who is not a friend
// yet, and removal from the room only to its owner. The player must not be null.
void AudienceMenuScript::SetMenuStatus(std::shared_ptr<PlayerInfo> player) {
    _player = std::move(player);
    _slots.title->SetText(_player->ShownName());
    _slots.addFriend->Object().SetActive(!FriendsScrollView::CheckIsFriend(_player->uid.value_or("")));
    _slots.removeRoom->Object().SetActive(Rooms().IsOwner);
}

bool AudienceMenuScript::OnTriggerOtherObject() {
    DeactivateAndReset();
    return true;
}

void AudienceMenuScript::DeactivateAndReset() {
    // Cleared at once, though the object may stay active while it animates away. With no player
    // held, a click on the same tile in that time opens the menu again instead of closing it.
    _player = nullptr;
    if (Object().IsActive()) Object().Require<UIAnimations>().DisAppearAnimation();
}

void AudienceMenuScript::AddFriend() {
    if (!_player) return;
    // The tip waits for the callback, which captures nothing, so the menu can close and forget its
    // player without waiting for the answer.
    Rooms().RequestAddFriend(*_player, [] { rooms::ShowTip("请求发送成功"_term, TipsManager::TipLevel::Succeed); });
    DeactivateAndReset();
}

void AudienceMenuScript::RemoveAudienceFromRoom() {
    if (!_player) return;
    const std::string uid = _player->uid.value_or("");
    if (ZorvixNetworkManager* network = Rooms().NetworkManager()) network->SendRemovePlayerMessage(uid);
    LogHelper::Info("Remove player from home, id：{}", uid);
    DeactivateAndReset();
}

// The friend menu.

void FriendMenuScript::Awake() {
    _slots.joinRoom->OnButtonClicked.Subscribe(this, &FriendMenuScript::JoinFriendRoom);
    _slots.remark->OnButtonClicked.Subscribe(this, [this] {
        if (_player) FriendsAndAddFriendsPanel::Singleton()->RemarkFriend(_player);
        Hide();
    });
    _slots.report->OnButtonClicked.Subscribe(this, [this] {
        if (_player) FriendsAndAddFriendsPanel::Singleton()->ReportPlayer(_player);
        Hide();
    });
    _slots.remove->OnButtonClicked.Subscribe(this, &FriendMenuScript::RemoveFriend);
}

void FriendMenuScript::SetMenuStatus(std::shared_ptr<PlayerInfo> player) {
    _player = std::move(player);
    _slots.title->SetText(_player->ShownName());
    const OptionalText& room = _player->room_id;
    // Joining is offered only if the friend has a room id, it is not "0", and the manager can find
    // that room. A friend whose id names a room unknown to the manager gets no button.
    _slots.joinRoom->Object().SetActive(room && *room != "0" && Rooms().GetRoom(*room));
}

bool FriendMenuScript::OnTriggerOtherObject() {
    Hide();
    return true;
}

void FriendMenuScript::Hide() {
    _player = nullptr;
    if (Object().IsActive()) Object().Require<UIAnimations>().DisAppearAnimation();
}

void FriendMenuScript::JoinFriendRoom() {
    if (!_player) return;
    // The room is looked up again, since it may have gone after the menu opened; the user then
    // gets a tip instead of a join.
    if (const auto room = Rooms().GetRoom(_player->room_id.value_or(""))) {
        Rooms().TryJoinRoom(*room);
    } else {
        rooms::ShowTip("房间不存在"_term);
    }
    Hide();
}

// Only opens the confirmation. The removal itself is sent by RemoveFriendPanelScript once the user
// agrees.
void FriendMenuScript::RemoveFriend() {
    if (!_player) return;
    FriendsAndAddFriendsPanel::Singleton()->RemoveFriend(_player);
    Hide();
}

// The dialogs.

void RemoveFriendPanelScript::Awake() {
    _sure->OnButtonClicked.Subscribe(this, [this] {
        if (_player) Rooms().RemoveFriend(_player->uid.value_or(""));
        Object().Require<PopupAnimation>().UnPopAnimation();
    });
    _cancel->OnButtonClicked.Subscribe(this, [this] { Object().Require<PopupAnimation>().UnPopAnimation(); });
}

void RemoveFriendPanelScript::InitPanelStatus(std::shared_ptr<PlayerInfo> player) {
    _player = std::move(player);
    // The display name, not the private remark.
    _text->SetText(Caption("Remove Friend Confirm"_term, _player->name.value_or("")));
}

void FriendInviteMeUIScript::Awake() {
    _sureButton->OnButtonClicked.Subscribe(this, &FriendInviteMeUIScript::EnterRoom);
    _cancelButton->OnButtonClicked.Subscribe(this, &FriendInviteMeUIScript::RejectInvite);
}

// A new invitation replaces one still on show, with its room, its inviter and a full countdown.
void FriendInviteMeUIScript::InitPanelStatus(const InviteMessageStruct& invite, const std::string& inviterName) {
    _inviteInfo = invite;
    _invitePlayerName = inviterName;
    _isInviteActive = true;
    _inviteTimer = CountDownTime;
    // No countdown value shown can be -1, so the first ShowQuestion is sure to write the text,
    // even if the seconds equal those last shown for an earlier invitation.
    _shownSeconds = -1;
    ShowQuestion();
}

void FriendInviteMeUIScript::Update() {
    if (!_isInviteActive) return;
    _inviteTimer -= static_cast<float>(Clock::DeltaTime());
    // Checked before the text is refreshed, so "0s" is not shown: with 0.4 s left and a frame of
    // 0.5 s, the timer falls to -0.1 and the dialog closes.
    if (_inviteTimer <= 0) return RejectInvite();
    ShowQuestion();
}

void FriendInviteMeUIScript::ShowQuestion() {
    // Rounding up keeps a started second on show: 4.3 and 4.1 both give 5, and the second call
    // returns without building the text again; at 4.0 it becomes 4.
    const int seconds = static_cast<int>(std::ceil(_inviteTimer));
    if (std::exchange(_shownSeconds, seconds) == seconds) return;
    _reconfirmationText->SetText(
        fmt::format("{}({}s)", Translate("Tips Friend Invite Me"_term, _invitePlayerName), seconds));
}

void FriendInviteMeUIScript::EnterRoom() {
    // Close clears this flag, so a further click while the dialog animates away does not join
    // twice.
    if (!_isInviteActive) return;
    // Entering and exiting count as having a room here, so only a user fully outside joins
    // directly; the others go through TryChangeRoom.
    if (Rooms().EnterRoomStatus() != PlayerEnterRoomStatus::OutRoom) {
        Rooms().TryChangeRoom(_inviteInfo);
    } else {
        Rooms().TryJoinRoom(_inviteInfo);
    }
    Close();
}

// Refusing and running out of time are the same: the dialog closes, and no message is sent from
// here.
void FriendInviteMeUIScript::RejectInvite() {
    Close();
}

void FriendInviteMeUIScript::Close() {
    // Stops the countdown in Update first; otherwise it would go on during the closing animation.
    _isInviteActive = false;
    _inviteTimer = CountDownTime;
    if (Object().IsActive()) Object().Require<PopupAnimation>().UnPopAnimation();
}

}  // namespace RidizuZO
