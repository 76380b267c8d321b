#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "foundation/enums/PlaybackEnums.h"
#include "media/records/RecordFwd.h"
#include "platform/core/Event.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Routine.h"
#include "platform/ui/graphics/Image.h"
#include "rooms/PlayerInfo.h"
#include "rooms/RoomInfo.h"
#include "rooms/api/DeviceApiReplies.h"
#include "rooms/room/SyncVideoInfo.h"

namespace RidizuZO {

class PlayerItemEvent;

class VoicePlayer;
class RoomBehaviour;
class ZorvixNetworkManager;

NAMED_ENUM(PlayerEnterRoomStatus, OutRoom, Entering, InRoom, Exiting);
NAMED_ENUM(MyHttpMethod, Get, Post, Put, Delete);
NAMED_ENUM(VisibleState, Online, Away);
NAMED_ENUM(RoomPrivacy, Public, Private);
NAMED_ENUM(StreamingType, OnlyMe, Anyone);

using deviceapi::InviteMessageStruct;

/// The hub of the rooms feature, and the only way to the device API server.
///
/// At start it signs the user in with the identity that the headset platform vouches for, then keeps the user's
/// profile, friends, friend requests and the public rooms fresh by polling, and carries every call that the friends
/// and room panels make. It also holds whether the user is in a room, and what the room lets them do.
///
/// Every server address is the setting "DeviceApiBaseUrl" followed by a fixed path; while it is empty nothing is sent
/// and `IsConfigured` is false. Main thread: requests are frame routines of this component, and callbacks run on the
/// main thread.
class MultiPlayerManager final : public SceneSingleton<MultiPlayerManager> {
public:
    using SuccessCallback = std::function<void(const std::string& reply)>;
    /// The HTTP status, or 0 when no answer came.
    using FailureCallback = std::function<void(int status)>;

    static constexpr double PollingInterval = 3;
    static constexpr double PollingAddFriendRequestInterval = 30;
    static constexpr double UploadRoomThumbnailInterval = 60;
    static constexpr double RequestTimeout = 5;

    // Identity and sign-in.
    std::uint64_t OculusUserID = 0;
    std::int32_t ZorvixUserID = 0;
    std::string ZorvixDisPlayID;
    std::string ImageUrl;
    std::string OculusDisplayName;
    VisibleState visibleState = VisibleState::Online;
    bool isOnline = false;
    bool IsLogin = false;  ///< Never reset.
    bool IsOculusLoggedInComplete = false;
    std::vector<std::string> platformFriendIDs;
    /// The token is secret: it is never logged.
    const std::string& Token() const { return _token; }

    /// Whether a device API address is set.
    static bool IsConfigured();
    static std::string BaseUrl();
    static std::string HttpMethodToString(MyHttpMethod method);

    /// One request. A body goes only with POST and DELETE; `logsBody` false keeps it out of the log. The routine
    /// ends when the request does; stopping it cancels the request.
    Routine SendRequest(std::string url, MyHttpMethod method, std::optional<std::string> body, SuccessCallback success,
                        FailureCallback failure, bool logsBody = true);
    /// Starts `SendRequest` as a routine of this manager, for a path under the base address.
    RoutineHandle Request(const std::string& path, MyHttpMethod method, std::optional<std::string> body = {},
                          SuccessCallback success = {}, FailureCallback failure = {});

    /// Signs in unless the chain has run or is running. A running platform initialisation is waited for.
    Routine InitUserInfo();

    // Profile and friends.
    std::vector<std::int64_t> PlatFormFriends;
    Event<const std::vector<std::int64_t>&> OnGetPlatFormFriendList;
    Event<const std::vector<std::string>&> OnGetFriendsList;
    Event<const std::vector<std::shared_ptr<PlayerInfo>>&> OnGetFriendRequestList;
    /// Null when the reply held no profile.
    Event<const std::shared_ptr<PlayerInfo>&> OnGetPlayerInfo;
    /// The own profile's visibility, for the friends panel's status icon.
    Event<bool> OnUserOnlineStatusChanged;
    /// The own display name, from the platform.
    Event<const std::string&> OnLocalUserDisplayName;

    void UploadUserDisPlayName(const std::string& name);
    void SetUserOnlineState(VisibleState state);
    void RequestZorvixPlatformFriends(const std::vector<std::string>& platformIds);
    void GetFriendInfo(const std::string& uid);
    /// The same for many friends in a few requests; `OnGetPlayerInfo` is raised for each profile that comes.
    void GetFriendsInfo(const std::vector<std::string>& uids);
    static constexpr std::size_t ProfilesPerRequest = 100;
    void RequestUserProfile(const std::string& uid, std::function<void(const std::shared_ptr<PlayerInfo>&)> success);
    /// The last lists that the polls brought, for a view that wakes after them.
    const std::optional<std::vector<std::string>>& LastFriendList() const { return _lastFriendList; }
    const std::optional<std::vector<std::shared_ptr<PlayerInfo>>>& LastFriendRequests() const {
        return _lastFriendRequests;
    }
    void FindFriend(const std::string& displayId, SuccessCallback success, FailureCallback failure);
    void RequestAddFriend(const PlayerInfo& player, std::function<void()> success);
    void AcceptFriend(const PlayerInfo& player, std::function<void()> success);
    void DenyFriendRequest(const PlayerInfo& player, std::function<void()> success);
    void RemoveFriend(const std::string& uid);
    void RemarkFriend(const std::string& uid, const std::string& remark);
    void ReportFriend(const std::string& uid, const std::string& reason);
    void InviteFriendEnterRoom(const PlayerInfo& player, std::function<void()> success);
    /// Asks for the friend requests now, as the poll does.
    void RefreshFriendRequests();

    // Rooms.
    PlayerEnterRoomStatus EnterRoomStatus() const { return _enterRoomStatus; }
    /// Logs, and raises `OnEnterRoomStatusChanged` also when the status is unchanged.
    void SetEnterRoomStatus(PlayerEnterRoomStatus status);
    Event<PlayerEnterRoomStatus> OnEnterRoomStatusChanged;

    bool IsOwner = false;  ///< This user owns the current room.
    std::string RoomID;
    std::string RoomName;  ///< Kept after leaving.
    StreamingType RoomStreamingType = StreamingType::OnlyMe;
    SceneModelNames scene = SceneModelNames::Lobby;
    std::set<std::string> BeRemovedRoomID;
    std::map<std::string, std::shared_ptr<RoomInfo>> AllRoomDic;
    Event<const RecordList&> OnGetRoomList;
    bool HasRoomList() const { return _hasRoomList; }
    /// The last list, in reply order.
    const RecordList& RoomList() const { return _roomList; }

    /// Null when the last list had no such room.
    std::shared_ptr<RoomInfo> GetRoom(const std::string& roomId) const;
    void CreateRoom(RoomPrivacy privacy, const std::string& name, SceneModelNames roomScene, SuccessCallback success,
                    FailureCallback failure);
    void FinishCreateRoom();
    void TryJoinRoom(const RoomInfo& room);
    void TryJoinRoom(const InviteMessageStruct& invite);
    void TryChangeRoom(const RoomInfo& room);
    void TryChangeRoom(const InviteMessageStruct& invite);
    void ChangeRoom(const RoomInfo& room);
    /// The owner deletes the room on the server; the state is reset at once, whatever it answers.
    void ExitRoom();
    void ResetStatus();
    /// `reasonShown`: the room server said why it lets the user go, and that tip is not replaced by one of a lost
    /// connection. `serverGone`: nothing listens at the room's address any more, so the room has ended, and it is no
    /// fault of the user's network. A join that fails says that the room cannot be entered.
    void DisconnectRoom(bool reasonShown = false, bool serverGone = false);
    /// Home, with a fade unless passthrough is on; from a room this asks first, unless the room is being left.
    void GoHome();
    void SetCurrentRoomInfo(int sceneIndex, StreamingType streamingType);

    /// Where the room client was last told to connect, with which token.
    struct RoomClient {
        std::string address;
        std::string clientToken;
    };
    const RoomClient& Client() const { return _roomClient; }
    /// The room client is connecting or connected.
    bool IsRoomClientActive() const;
    /// The room protocol's end on this headset, made when the manager wakes.
    ZorvixNetworkManager* NetworkManager() const;

    /// The user wants to go home from a room, and is to be asked whether to leave it.
    Event<> OnShowExitRoomPanel;
    /// An owner picked another room, and is to be asked first.
    Event<const RoomInfo&> OnShowChangeRoomPanel;
    /// An invitation arrived: the invitation and the inviter's name.
    Event<const InviteMessageStruct&, const std::string&> OnShowInviteToRoomPanel;

    bool IsInRoom() const { return _enterRoomStatus == PlayerEnterRoomStatus::InRoom; }
    /// Both are false outside a room.
    bool CanChangeVideoPlay() const { return IsInRoom() && IsOwner; }
    bool CanChangeVideoSource() const { return IsInRoom() && (IsOwner || AnyoneMayChangeVideo); }
    bool AnyoneMayChangeVideo = false;

    /// For a guest, with the index of the speed: on entering, and whenever the owner changes it.
    Event<int> OnRoomVideoPlaybackSpeedChanged;
    /// Raises `OnRoomVideoPlaybackSpeedChanged`.
    void SetCurrentVideoPlaybackSpeed(int speedIndex);

    /// The room's list, as YouTube records in its order; empty outside a room.
    RecordList GetCurrentVideoList() const;
    /// The same, kept for the play list, which reads it by reference.
    const RecordList& RoomVideoList() const;
    /// With the right to change the video: the room's list becomes these records.
    void SetSyncVideoList(const RecordList& videos);

    /// The player has begun a YouTube record.
    Event<MediaPtr> OnCurrentMediaFileInfoChanged;
    /// A member's voice was muted or unmuted here, by the voice player's name.
    Event<const std::string&> OnPlayerMuteStatusChanged;

    /// The room object of this headset's room, or null.
    RoomBehaviour* GetRoomBehaviour();
    /// The picture that a room shows while it has no video.
    RecordPtr PictureFileInfo() const;
    /// The system asks for no permission to record: a machine has a microphone or it has not.
    void CheckMicrophonePermission() const {}
    /// Puts the camera rig there, and the controllers with it.
    void SetCameraAndControllerPos(float x, float y, float z);

    // Pictures. Each is downloaded once: the first picture stored under a uid, or a room id, stays.
    std::map<std::string, std::shared_ptr<Texture>> FriendsAvatarImageDic;
    /// The user's own platform picture, once downloaded.
    std::shared_ptr<Texture> AvatarImageTexture;
    Event<const std::shared_ptr<Texture>&> OnLocalUserImage;
    /// A picture came for a uid or a room id.
    Event<const std::string&, const std::shared_ptr<Texture>&> OnPictureDownloaded;
    /// A picture of a room's scene, to show until its thumbnail comes.
    static std::shared_ptr<Texture> GetSpriteByScene(SceneModelNames scene);
    /// Puts the room's thumbnail into the image, now or once it has come.
    void GetRoomThumbnailAndSet(const std::string& roomId, Image& image);
    /// Puts the player's platform picture into the image, now or once it has come.
    void GetUserImageAndSet(const PlayerInfo& player, Image& image);
    /// Looks the tile's player up on the headset platform: their platform name goes into the tile and the record,
    /// and their picture into the tile.
    void GetUserInfoAndFill(PlayerItemEvent& tile);

    // Voice.
    /// Flips the member's mute on this headset alone.
    void MuteOrUnMutePlayer(const std::shared_ptr<VoicePlayer>& player);

    /// Push messages, as the push channel delivers them.
    void HandleMessage(const std::string& payload);

private:
    void SingletonAwake() override;
    void SingletonDestroy() override;
    void Start() override;
    void Update() override;

    void StartSignIn();
    void OnLoggedInUserComplete();
    void RequestLogin(const std::string& userId, SuccessCallback success);
    void RequestNonceAndLogin(bool first);
    void DealLoginResponse(const std::string& reply);
    void StoreToken(const std::string& token);
    void TryLogIn(int status);
    Routine HeartBeatCoroutine();

    void RequestLocalUserProfile();
    void DealUserProfileResponse(const std::string& reply);
    void DealGetPlatformFriendResponse(const std::string& reply);
    Routine PollFriendList();
    Routine PollFriendRequestList();
    void UpdateFriendListUI(const std::string& reply);
    void UpdateFriendRequestListUI(const std::string& reply);
    Routine ReadFriendRequestList(std::string reply, std::uint64_t order);
    void OnFriendInfoReceived(const std::string& reply);
    void StartPush();

    Routine PollRoomsList();
    /// Reads a room list on another thread, since a list of thousands takes longer than a frame, and then shows it.
    Routine UpdateRoomListUI(std::string reply);
    Routine CheckRoomClientStatus();
    void StartRoomClient(const std::string& address, const std::string& token);
    std::shared_ptr<Texture> CachedImage(const std::string& key) const;
    Routine DownloadAndSetImage(std::string url, std::string key);
    Routine DownloadImage(std::string url);
    void ManageUpdateRoomThumbnailCoroutine(PlayerEnterRoomStatus status);
    Routine GetCurrentTextureAndPush();
    void StopRoomClient();

    // The bridge between the player and the room.
    void InitPlaybackBridge();
    void OnVideoInfoChanged(const MediaPtr& video);
    void OnVideoPlayStateChanged(VideoplayerState state);
    void SetSyncVideoPlaybackSpeed(int speedIndex);
    // The room object's commands; each sends nothing while there is no room object.
    void SetVideoUrlInRoom(const std::string& url, const std::string& name);
    void SetVideoPlayPause(VideoplayerState state);
    void SetVideoPlaybackSpeed(int speedIndex);
    void SetVideoList(const std::vector<SyncVideoInfo>& list);

    PlayerEnterRoomStatus _enterRoomStatus = PlayerEnterRoomStatus::OutRoom;
    mutable RecordList _roomVideoList;
    Ref<RoomBehaviour> _roomBehaviour;
    Ref<ZorvixNetworkManager> _networkManager;
    RoomClient _roomClient;
    bool _hasRoomList = false;
    RecordList _roomList;
    std::optional<std::vector<std::string>> _lastFriendList;
    std::optional<std::vector<std::shared_ptr<PlayerInfo>>> _lastFriendRequests;
    std::uint64_t _friendRequestReplies = 0;  // The request lists that came, in the order that they came.
    std::uint64_t _friendRequestsShown = 0;   // The place in that order of the list that was shown last.

    std::map<std::string, double> _imageAsked;                     // When each picture was last asked for.
    std::map<std::string, std::vector<Ref<Image>>> _imageWaiting;  // The images that wait for a download.
    RoutineHandle _thumbnailRoutine;

    std::string _token;
    std::string _nonce;
    bool _chainStarted = false;  // The sign-in chain runs once a process, unless the platform fails.
    bool _renewing = false;      // A re-sign-in is in flight; the heartbeat asks for no other.
    bool _leavingRoom = false;   // The room client is being stopped because the user leaves: no failed join.
    platform::HttpClient _client{std::chrono::seconds(5)};
};

}  // namespace RidizuZO
