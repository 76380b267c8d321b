/*
 * Builds a player tile and drives it for whichever list it is filled for. BuildPlayerItem lays out
 * the parts with the buttons and small icons hidden and hands them over as slots; Fill then stores
 * the player and the list, on which the later steps depend. SetPlayerItemButton picks the visible
 * buttons from that list and the user's room status, and runs again on enabling and on each status
 * change. Clicks send a request through MultiPlayerManager, whose callback may come after the tile
 * has been given another player or is gone, so the callbacks test for both where it matters.
 */
#include "rooms/friends/PlayerItemEvent.h"

#include "foundation/helpers/TextFitting.h"
#include "platform/render/Texture.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/text/Localization.h"
#include "rooms/Tips.h"
#include "rooms/friends/FriendsAndAddFriendsPanel.h"
#include "rooms/friends/FriendsScrollView.h"
#include "rooms/friends/ShowPlayerName.h"
#include "rooms/player/PlayerScript.h"
#include "rooms/voice/SpeakingButtonScript.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/SpriteButton.h"

namespace RidizuZO {
namespace {

using namespace theme;
using Tip = TipsManager::TipLevel;

/// A room id that names a room: neither empty nor "0".
bool NamesRoom(const OptionalText& roomId) {
    // The order matters: an absent id ends the test before it is dereferenced. An absent id, ""
    // and "0" give false, while "12" gives true.
    return roomId && !roomId->empty() && *roomId != "0";
}

}  // namespace

void PlayerItemEvent::Awake() {
    SpriteButtonBehaviour::Awake();
    _slots.accept->OnButtonClicked.Subscribe(this, &PlayerItemEvent::AcceptFriendRequest);
    _slots.deny->OnButtonClicked.Subscribe(this, &PlayerItemEvent::DenyFriendRequest);
    _slots.add->OnButtonClicked.Subscribe(this, &PlayerItemEvent::RequestAddFriend);
    _slots.invite->OnButtonClicked.Subscribe(this, &PlayerItemEvent::InviteFriendEnterRoom);
    MultiPlayerManager::Singleton()->OnEnterRoomStatusChanged.Subscribe(this, &PlayerItemEvent::SetPlayerItemButton);
    MultiPlayerManager::Singleton()->OnPictureDownloaded.Subscribe(this, &PlayerItemEvent::OnPictureDownloaded);
}

// Enabling clears the mark of a sent request and catches up with the current room status. On a
// tile that has not been filled yet the second call returns at once.
void PlayerItemEvent::OnEnable() {
    _slots.messageSendIcon->SetActive(false);
    SetPlayerItemButton(MultiPlayerManager::Singleton()->EnterRoomStatus());
}

void PlayerItemEvent::Fill(std::shared_ptr<PlayerInfo> player, ScrollViewType list) {
    // The player and the list are stored before anything else, because IsOnline, IsUser,
    // FillAudience and SetPlayerItemButton read them from the members and not from the arguments.
    _player = std::move(player);
    _list = list;
    _slots.name->SetText(_player->ShownName());
    auto* rooms = MultiPlayerManager::Singleton();
    if (list == ScrollViewType::Audiences) return FillAudience();
    // The last player's picture is cleared first, since the tile may be reused and a picture that
    // is not cached yet would leave the old face under the new name.
    ShowPicture(nullptr);
    if (const auto found = rooms->FriendsAvatarImageDic.find(_player->uid.value_or(""));
        found != rooms->FriendsAvatarImageDic.end()) {
        ShowPicture(found->second);
    } else if (list != ScrollViewType::FindFriends && list != ScrollViewType::MayKnowFriend) {
        rooms->GetUserImageAndSet(*_player, *_slots.picture);
    }
    // A player found or known from the headset platform is named as the platform names them.
    if (list == ScrollViewType::FindFriends || list == ScrollViewType::MayKnowFriend) rooms->GetUserInfoAndFill(*this);
    // The room must be named and also be found by GetRoom. Being in such a room outranks being
    // online: a player with room "12" that GetRoom finds reads as in a room whatever the online
    // flag says, and without a known room the online state decides.
    const bool inRoom = NamesRoom(_player->room_id) && rooms->GetRoom(*_player->room_id);
    const Term state = inRoom ? "Friends In Room"_term : IsOnline() ? "Friends Online"_term : "Friends Offline"_term;
    _slots.status->SetText(list == ScrollViewType::AddFriends || list == ScrollViewType::MayKnowFriend
                               ? Caption(_player->display_id.value_or(""))
                               : Caption(state));
    // A friend who is away or offline is dimmed, as are the friends who cannot be invited.
    const bool dims = list == ScrollViewType::Friends && !IsOnline();
    // The else value of 1 matters as much as the dimming: it restores a reused tile that last
    // showed an offline friend. Dimmed, the name has an alpha of about 0.12 and the avatar about
    // 0.20.
    _slots.name->SetAlpha(dims ? 30 / 255.0f : 1);
    _slots.avatar->SetAlpha(dims ? 50 / 255.0f : 1);
    SetPlayerItemButton(rooms->EnterRoomStatus());
}

// Audience tiles take their own path because the name may come from three places and the status
// line holds the display id, not the online state. The player is shared, so the name and remark
// written here are seen by every other holder of the same PlayerInfo.
void PlayerItemEvent::FillAudience() {
    auto* rooms = MultiPlayerManager::Singleton();
    const std::string uid = _player->uid.value_or("");
    ShowPicture(nullptr);
    if (IsUser()) {
        // The user sees their own platform name and picture, never a remark.
        _player->name = rooms->OculusDisplayName;
        if (rooms->AvatarImageTexture) ShowPicture(rooms->AvatarImageTexture);
    } else if (const auto found = rooms->FriendsAvatarImageDic.find(uid); found != rooms->FriendsAvatarImageDic.end()) {
        ShowPicture(found->second);
    } else {
        rooms->GetUserImageAndSet(*_player, *_slots.picture);
    }
    std::string shown = _player->name.value_or("");
    // For a friend, the remark wins, then the name in the friends' dictionary, then the name the
    // player came with. With remark "Bo" and name "Robert" the tile shows "Bo"; with an empty
    // remark it shows "Robert". The user is left out, and a player who is no friend keeps their
    // own name.
    if (const auto known = FriendsScrollView::AllFriendsDic.find(uid);
        !IsUser() && known != FriendsScrollView::AllFriendsDic.end()) {
        _player->remark = known->second->remark;
        const std::string remark = known->second->remark.value_or("");
        shown = remark.empty() ? known->second->name.value_or(shown) : remark;
    }
    _slots.status->SetText(_player->display_id.value_or(""));
    _slots.name->SetAlpha(1);
    _slots.avatar->SetAlpha(1);
    SetPlayerItemButton(rooms->EnterRoomStatus());
    HelperScript::AddEllipsisToTextEnd(*_slots.name, shown, 1, 160);
}

void PlayerItemEvent::OnPictureDownloaded(const std::string& key, const std::shared_ptr<Texture>& texture) {
    // Every tile hears of every downloaded picture, so one that has no player yet must leave here,
    // before its uid is read.
    if (!_player || !_slots.picture) return;
    const std::string uid = _player->uid.value_or("");
    if (key == uid) return ShowPicture(texture);
    // A pooled tile that asked for someone else's picture shows its own player now, and not theirs.
    const auto* shown = std::get_if<TextureRegion>(&_slots.picture->GetSprite());
    // Say the tile asked for the picture of "7" and was then refilled for "9". If the picture of
    // "7" has landed in this image, the texture matches while the key does not, and the cached
    // picture of "9" replaces it, or none, which brings the icon back. Pictures that are not shown
    // here change nothing.
    if (shown && shown->texture == texture) {
        const auto cached = MultiPlayerManager::Singleton()->FriendsAvatarImageDic.find(uid);
        ShowPicture(cached == MultiPlayerManager::Singleton()->FriendsAvatarImageDic.end() ? nullptr : cached->second);
    }
}

void PlayerItemEvent::ShowPicture(const std::shared_ptr<Texture>& texture) {
    if (!_slots.picture) return;
    _slots.picture->SetTexture(texture);
    // Without a texture the whole object is switched off, so that the avatar's icon beneath it is
    // seen instead of an empty image.
    _slots.picture->Object().SetActive(texture != nullptr);
}

bool PlayerItemEvent::IsUser() const {
    // The uid is optional text and the user's id a number, hence the conversion. A player without
    // a uid never equals it and so counts as somebody else.
    return _player && _player->uid == std::to_string(MultiPlayerManager::Singleton()->ZorvixUserID);
}

void PlayerItemEvent::SetPlayerItemButton(PlayerEnterRoomStatus status) {
    // The room status can change before the tile is first filled, and the cases below dereference
    // the player.
    if (!_player) return;
    const bool isInRoom = status == PlayerEnterRoomStatus::InRoom;
    const auto* rooms = MultiPlayerManager::Singleton();
    switch (_list) {
        case ScrollViewType::Friends:
            // The two parts exclude each other: the icon needs the user to be outside a room, the
            // invitation needs them inside one. An invitation also needs a friend who is online
            // and not already in the user's own room.
            _slots.inRoomIcon->SetActive(!isInRoom && NamesRoom(_player->room_id) && rooms->GetRoom(*_player->room_id));
            _slots.invite->Object().SetActive(isInRoom && IsOnline() && _player->room_id != rooms->RoomID);
            break;
        case ScrollViewType::AddFriends:
            _slots.accept->Object().SetActive(true);
            _slots.deny->Object().SetActive(true);
            break;
        case ScrollViewType::FindFriends:
            // A search result offers an invitation while the user is in a room, and otherwise a
            // friend request, unless the player is a friend already. Neither is offered for the
            // user's own entry.
            if (isInRoom) {
                _slots.invite->Object().SetActive(IsOnline() && !IsUser() && _player->room_id != rooms->RoomID);
            } else {
                _slots.add->Object().SetActive(!FriendsScrollView::CheckIsFriend(_player->uid.value_or("")) &&
                                               !IsUser());
            }
            break;
        case ScrollViewType::MayKnowFriend: _slots.add->Object().SetActive(true); break;
        case ScrollViewType::Audiences: {
            _slots.speakingIcon->Object().SetActive(true);
            // The host mark needs a spawned entry in AllPlayers; a listed player who has none
            // there is shown without it.
            const auto found = PlayerScript::AllPlayers.find(_player->uid.value_or(""));
            _slots.hostIcon->SetActive(found != PlayerScript::AllPlayers.end() && found->second->isHost.Value());
            break;
        }
        default: break;
    }
}

void PlayerItemEvent::OnButtonClicked() {
    if (_list == ScrollViewType::Audiences && _player && !IsUser()) {
        if (auto* panel = FriendsAndAddFriendsPanel::Singleton()) panel->ClickPlayerOnAudiencePanel(_player, Object());
        return;
    }
    if (_list != ScrollViewType::Friends || !_player) return;
    // Friend tiles react only when the user is fully out of a room, so clicks are also ignored
    // while one is being entered.
    if (MultiPlayerManager::Singleton()->EnterRoomStatus() != PlayerEnterRoomStatus::OutRoom) return;
    if (auto* panel = FriendsAndAddFriendsPanel::Singleton()) panel->ClickPlayerOnFriendPanel(_player, Object());
}

void PlayerItemEvent::Sent(std::initializer_list<Ref<SpriteButton>> hidden) {
    _slots.messageSendIcon->SetActive(true);
    for (const Ref<SpriteButton>& button : hidden) button->Object().SetActive(false);
}

void PlayerItemEvent::AcceptFriendRequest() {
    // The callback holds its own share of the player, because _player may point to someone else by
    // the time the answer arrives. The tile reference is tested first, as the tile may be gone by
    // then.
    MultiPlayerManager::Singleton()->AcceptFriend(*_player, [tile = Ref(*this), player = _player] {
        if (!tile) return;
        tile->Answered(player);
        rooms::ShowTip(Translate("Tips Add Friend Success"_term, player->name.value_or("")), Tip::Succeed);
    });
}

void PlayerItemEvent::DenyFriendRequest() {
    MultiPlayerManager::Singleton()->DenyFriendRequest(*_player, [tile = Ref(*this), player = _player] {
        if (tile) tile->Answered(player);
    });
}

void PlayerItemEvent::Answered(const std::shared_ptr<PlayerInfo>& player) {
    // A list that pools its tiles may have given this one to another player meanwhile.
    if (_player && _player->uid == player->uid) ShowAnswered();
    OnRequestAnswered.Raise(player->uid.value_or(""));
}

void PlayerItemEvent::RequestAddFriend() {
    MultiPlayerManager::Singleton()->RequestAddFriend(*_player, [tile = Ref(*this)] {
        if (!tile) return;
        tile->Sent({tile->_slots.add});
        rooms::ShowTip("Tips Invitation Sent"_term, Tip::Succeed);
    });
}

void PlayerItemEvent::InviteFriendEnterRoom() {
    MultiPlayerManager::Singleton()->InviteFriendEnterRoom(*_player, [tile = Ref(*this)] {
        if (!tile) return;
        tile->Sent({tile->_slots.invite});
        rooms::ShowTip("邀请发送成功"_term, Tip::Succeed);
    });
}

void BuildPlayerItem(SceneObject& tile) {
    Locate(tile, {.size = {Fill, RowHeight}});
    SpriteButton& button = MenuItem(tile, "PlayerTile", {}, Whole, {.icon = "account_circle"_icon});
    SceneObject& row = button.Object();
    Image& avatar = IconOf(button);
    // The name and the state stand in a column of their own, in the place of the item's caption.
    CaptionOf(button).Object().SetActive(false);
    SceneObject& texts = Column(row, "Texts", {.size = {Fill}}, {.gap = 0});
    Text& name = Label(texts, "PlayerName", {}, {.size = {Fill}}, {.style = Strong, .shrinks = true});
    Text& status = Label(texts, "Status", {}, {.size = {Fill}}, {.style = Detail, .shrinks = true});
    SceneObject& inRoom = Icon(row, "InRoomIcon", "meeting_room"_icon, {.size = {IconSmall}}, AccentLight).Object();
    SceneObject& sent = Icon(row, "MessageSendIcon", "check"_icon, {.size = {IconSmall}}, Success).Object();
    SceneObject& host = Icon(row, "HostIcon", "star"_icon, {.size = {IconSmall}}, AccentLight).Object();
    // A mask rounds what it holds, not itself: the picture sits in a round frame over the icon.
    SceneObject& round = Area(avatar.Object(), "PlayerAvatarFrame", Whole);
    round.Add<Mask>(Round);
    Image& picture = Picture(round, "PlayerAvatarImage", Whole, ImageFit::Cover);
    picture.Object().SetActive(false);
    SpriteButton& speaking =
        IconButton(row, "SpeakingButton", "mic"_icon, {.size = {TargetSmall}}, {.selection = Selection::Keeps});

    const ButtonLook small{.style = ButtonStyle::Filled};
    PlayerItemEvent::Slots slots{
        .name = name,
        .status = status,
        .avatar = avatar,
        .accept = IconButton(row, "Accept", "check"_icon, {.size = {TargetSmall}}, {.style = ButtonStyle::Primary}),
        .deny = IconButton(row, "Deny", "close"_icon, {.size = {TargetSmall}}, small),
        .add = IconButton(row, "Add", "person_add"_icon, {.size = {TargetSmall}}, {.style = ButtonStyle::Primary}),
        .invite = IconButton(row, "Invite", "send"_icon, {.size = {TargetSmall}}, {.style = ButtonStyle::Primary}),
        .inRoomIcon = inRoom,
        .messageSendIcon = sent,
        .hostIcon = host,
        .speakingIcon = speaking,
        .picture = picture};
    // All the action buttons start hidden, because SetPlayerItemButton mostly switches on what a
    // list needs and leaves the other lists' buttons alone. This loop must come before the slots
    // are moved into the component.
    for (const Ref<SpriteButton>& hidden : {slots.accept, slots.deny, slots.add, slots.invite, slots.speakingIcon}) {
        hidden->Object().SetActive(false);
    }
    inRoom.SetActive(false);
    sent.SetActive(false);
    host.SetActive(false);
    // The tile's behaviour is added first, as the two components after it take a reference to it.
    // They sit on the row because ShowPlayerName requires the SpriteButton on its own object.
    PlayerItemEvent& tileEvent = row.Add<PlayerItemEvent>(std::move(slots));
    row.Add<ShowPlayerName>(tileEvent);
    speaking.Object().Add<SpeakingButtonScript>(tileEvent, *speaking.Object().Find("Icon")->Get<Image>());
}

}  // namespace RidizuZO
