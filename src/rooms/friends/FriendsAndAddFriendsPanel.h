#pragma once

#include <functional>

#include "foundation/SceneSingleton.h"
#include "rooms/MultiPlayerManager.h"
#include "shell/widgets/GroupSpriteButtonBehaviour.h"
#include "shell/widgets/OnTriggerUpEventObj.h"
#include "textentry/field/ZorVixInputField.h"

namespace platform {
class Text;
class Image;
class Texture;
}  // namespace platform

namespace RidizuZO {

class SpriteButton;
class PopupAnimation;

class FriendMenuScript;
class AudienceMenuScript;

/// The friends panel beside the public rooms, and beside everything while the user is in a room: the user's own
/// name, id and state, the tabs of friends and of friend requests, and the menus and dialogs that act on a friend,
/// each made once on first use. Main thread.
class FriendsAndAddFriendsPanel final : public SceneSingleton<FriendsAndAddFriendsPanel> {
public:
    struct Slots {
        Ref<Text> userName;
        Ref<Text> userId;
        Ref<Image> onlineStatusIcon;
        Ref<SceneObject> inRoomIcon;
        Ref<Text> roomName;
        Ref<Image> avatarImage;  ///< Its parent is the avatar's frame.
        Ref<SceneObject> localSpeakingButton;
        Ref<SceneObject> setUserInfoButton;
        Ref<FriendMenuScript> friendMenu;
        Ref<AudienceMenuScript> audienceMenu;
        Ref<SceneObject> friendsTab;
        Ref<SceneObject> audienceTab;
        Ref<SceneObject> friendSearchBar;
        Ref<SceneObject> friendIDFindBar;  ///< In a room, in place of the name search.
    };
    explicit FriendsAndAddFriendsPanel(Slots slots) : _slots(std::move(slots)) {}

    /// Opens the friend menu beside the tile, or closes it when it shows that friend already.
    void ClickPlayerOnFriendPanel(const std::shared_ptr<PlayerInfo>& player, SceneObject& tile);
    /// The same for a member of the room and the audience menu.
    void ClickPlayerOnAudiencePanel(const std::shared_ptr<PlayerInfo>& player, SceneObject& tile);
    void RemoveFriend(const std::shared_ptr<PlayerInfo>& player);
    void RemarkFriend(const std::shared_ptr<PlayerInfo>& player);
    void ReportPlayer(const std::shared_ptr<PlayerInfo>& player);
    void SetUserOnlineStatusIcon(bool online);
    /// The user's own picture, once downloaded.
    void SetLocalUserImage(const std::shared_ptr<Texture>& texture);
    void ShowSetUserInfo();

private:
    void SingletonAwake() override;
    void Start() override;
    void OnPlayerEnterRoom(PlayerEnterRoomStatus status);
    void SwitchTabPosition();
    void PlaceMenu(SceneObject& menu, SceneObject& tile);
    void FollowChannel(ChannelType channel);
    void ShowUser(const std::string& name, const std::string& displayId);
    void ShowInvitation(const InviteMessageStruct& invite, const std::string& inviterName);
    void ShowExitRoom();
    void ShowChangeRoom(const RoomInfo& room);

    Slots _slots;
    Ref<PopupAnimation> _exitRoomPanel;
    Ref<PopupAnimation> _setUserInfoPanel;
    Ref<PopupAnimation> _changeRoomPanel;
    Ref<PopupAnimation> _removeFriendPanel;
    Ref<PopupAnimation> _remarkFriendPanel;
    Ref<PopupAnimation> _reportFriendPanel;
    Ref<PopupAnimation> _inviteMePanel;
};

/// One tab of the friends panel; the last one chosen is stored.
class FriendsAndAddFriendsTabButton final : public GroupSpriteButtonBehaviour<FriendsAudienceTab> {
public:
    FriendsAndAddFriendsTabButton(FriendsAudienceTab tab, SceneObject& root)
        : GroupSpriteButtonBehaviour(tab), _currentRoot(root) {}

    static inline FriendsAudienceTab CurrentTab = FriendsAudienceTab::AddFriends;
    static inline Event<> OnFriendsAudienceTabChanged;

private:
    void Awake() override;
    FriendsAudienceTab GetCurrentType() override { return CurrentTab; }
    void SetCurrentType() override;
    void OnTypeChanged();
    void OnEnterOrExitRoom(PlayerEnterRoomStatus status);

    Ref<SceneObject> _currentRoot;
};

/// What can be done to a member of the room: ask them to be a friend, report them, and for the owner, remove them.
class AudienceMenuScript final : public OnTriggerUpEventObj {
public:
    struct Slots {
        Ref<SpriteButton> addFriend;
        Ref<SpriteButton> report;
        Ref<SpriteButton> removeRoom;
        Ref<Text> title;
    };
    explicit AudienceMenuScript(Slots slots) : _slots(std::move(slots)) {}

    void SetMenuStatus(std::shared_ptr<PlayerInfo> player);
    const std::shared_ptr<PlayerInfo>& CurrentPlayerInfo() const { return _player; }
    void DeactivateAndReset();

private:
    void Awake() override;
    bool OnTriggerOtherObject() override;
    void AddFriend();
    void RemoveAudienceFromRoom();

    Slots _slots;
    std::shared_ptr<PlayerInfo> _player;
};

/// What can be done to a friend: join their room, or remove them.
class FriendMenuScript final : public OnTriggerUpEventObj {
public:
    struct Slots {
        Ref<SpriteButton> joinRoom;
        Ref<SpriteButton> remark;
        Ref<SpriteButton> report;
        Ref<SpriteButton> remove;
        Ref<Text> title;
    };
    explicit FriendMenuScript(Slots slots) : _slots(std::move(slots)) {}

    void SetMenuStatus(std::shared_ptr<PlayerInfo> player);
    const std::shared_ptr<PlayerInfo>& CurrentPlayerInfo() const { return _player; }
    void Hide();

private:
    void Awake() override;
    bool OnTriggerOtherObject() override;
    void JoinFriendRoom();
    void RemoveFriend();

    Slots _slots;
    std::shared_ptr<PlayerInfo> _player;
};

/// Asks before a friend is removed.
class RemoveFriendPanelScript final : public Component {
public:
    RemoveFriendPanelScript(Text& text, SpriteButton& sure, SpriteButton& cancel)
        : _text(text), _sure(sure), _cancel(cancel) {}

    void InitPanelStatus(std::shared_ptr<PlayerInfo> player);

private:
    void Awake() override;

    Ref<Text> _text;
    Ref<SpriteButton> _sure;
    Ref<SpriteButton> _cancel;
    std::shared_ptr<PlayerInfo> _player;
};

/// A line typed about a friend: the private remark, prefilled with the old one, or the reason of a report.
class FriendTextPanelScript final : public Component {
public:
    enum class Kind { Remark, Report };
    FriendTextPanelScript(Kind kind, ZorVixInputField& field, Text& title, SpriteButton& sure, SpriteButton& cancel)
        : _kind(kind), _field(field), _title(title), _sure(sure), _cancel(cancel) {}

    void InitPanelStatus(std::shared_ptr<PlayerInfo> player);
    void OnSubmit();

private:
    void Awake() override;
    void Close();

    Kind _kind;
    Ref<ZorVixInputField> _field;
    Ref<Text> _title;
    Ref<SpriteButton> _sure;
    Ref<SpriteButton> _cancel;
    std::shared_ptr<PlayerInfo> _player;
};

void BuildRemarkFriendPanel(SceneObject& root);
void BuildReportFriendPanel(SceneObject& root);

/// An invitation into a friend's room, open for 15 s.
class FriendInviteMeUIScript final : public Component {
public:
    FriendInviteMeUIScript(Text& text, SpriteButton& sure, SpriteButton& cancel)
        : _reconfirmationText(text), _sureButton(sure), _cancelButton(cancel) {}

    static constexpr float CountDownTime = 15;

    void InitPanelStatus(const InviteMessageStruct& invite, const std::string& inviterName);
    void EnterRoom();
    void RejectInvite();
    bool IsInviteActive() const { return _isInviteActive; }
    float SecondsLeft() const { return _inviteTimer; }

private:
    void Awake() override;
    void Update() override;
    void ShowQuestion();
    void Close();

    Ref<Text> _reconfirmationText;
    Ref<SpriteButton> _sureButton;
    Ref<SpriteButton> _cancelButton;
    InviteMessageStruct _inviteInfo;
    std::string _invitePlayerName;
    float _inviteTimer = CountDownTime;
    bool _isInviteActive = false;
    int _shownSeconds = -1;
};

/// Asks a room's owner whether to close the room, a guest whether to leave it; or an owner whether to leave the own
/// room for another.
class EnsureRoomScript final : public Component {
public:
    EnsureRoomScript(Text& text, SpriteButton& sure, SpriteButton& cancel)
        : _reconfirmationText(text), _sureButton(sure), _cancelButton(cancel) {}

    /// Without a target room it asks about leaving.
    void InitPanelStatus(const RoomInfo* targetRoom);

private:
    void Awake() override;
    void OnSure();

    Ref<Text> _reconfirmationText;
    Ref<SpriteButton> _sureButton;
    Ref<SpriteButton> _cancelButton;
    std::shared_ptr<RoomInfo> _targetRoom;
};

void BuildEnsureRoomPanel(SceneObject& root);

/// The user's own profile: name, id, and the state that friends see, which confirming sends when it changed.
class SetUserInfoScript final : public Component {
public:
    SetUserInfoScript(Text& name, Text& id, SpriteButton& sure, SpriteButton& cancel)
        : _userName(name), _userID(id), _sureButton(sure), _cancelButton(cancel) {}

    VisibleState visibleState = VisibleState::Online;  ///< The state chosen here.

private:
    void Awake() override;
    void OnEnable() override;
    void OnEnsure();

    Ref<Text> _userName;
    Ref<Text> _userID;
    Ref<SpriteButton> _sureButton;
    Ref<SpriteButton> _cancelButton;
};

/// One state of the profile panel's choice.
class OnlineStateItem final : public GroupSpriteButtonBehaviour<VisibleState> {
public:
    OnlineStateItem(VisibleState state, SetUserInfoScript& panel) : GroupSpriteButtonBehaviour(state), _panel(panel) {}

private:
    VisibleState GetCurrentType() override { return _panel->visibleState; }
    void SetCurrentType() override { _panel->visibleState = _currentButtonType; }

    Ref<SetUserInfoScript> _panel;
};

void BuildSetUserInfoPanel(SceneObject& root);

/// The friends panel, in the place of the history panel.
void BuildFriendsPanel(SceneObject& panel);

}  // namespace RidizuZO
