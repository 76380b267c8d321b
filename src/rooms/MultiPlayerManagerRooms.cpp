/*
 * Keeps the player's place in a room and the list of rooms up to date. PollRoomsList fetches the
 * list over HTTP and UpdateRoomListUI turns each reply into AllRoomDic and the OnGetRoomList
 * event. Joining starts the room client and moves the status to Entering, while leaving goes
 * through ExitRoom and ResetStatus back to OutRoom. Status changes here pass through
 * SetEnterRoomStatus, so that listeners hear of them. CheckRoomClientStatus runs beside this as
 * the backstop that resets the state once the client is no longer active.
 */
#include "rooms/MultiPlayerManager.h"

#include <nlohmann/json.hpp>

#include "foundation/LogHelper.h"
#include "platform/core/Console.h"
#include "platform/core/FileIo.h"
#include "platform/core/Strings.h"
#include "platform/core/ThreadPool.h"
#include "platform/system/Desktop.h"
#include "playback/environment/SceneManager.h"
#include "rooms/Tips.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {
namespace {

using Json = nlohmann::ordered_json;

// The HTTP method picks the action on this one path: Get lists the rooms, Post creates one and
// Delete removes it.
constexpr const char* CreateOrDelRoomUrl = "api/v1/room";
constexpr const char* FinishRoomUrl = "api/v1/room/finish";
constexpr int RoomMaxMembers = 5;

// The four backslashes in the literal are two in the result, so a podIp of "host" gives
// kcp:\\host.
std::string RoomAddress(const std::string& podIp) {
    return "kcp:\\\\" + podIp;
}

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char may hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void MultiPlayerManager::SetEnterRoomStatus(PlayerEnterRoomStatus status) {
    LogHelper::Info("EnterRoomStatus change from {} to {}", _enterRoomStatus, status);
    // Stored before the event is raised, so that a listener reading the status sees the new one.
    _enterRoomStatus = status;
    OnEnterRoomStatusChanged.Raise(status);
    if (IsOwner) ManageUpdateRoomThumbnailCoroutine(status);
}

std::shared_ptr<RoomInfo> MultiPlayerManager::GetRoom(const std::string& roomId) const {
    const auto found = AllRoomDic.find(roomId);
    return found == AllRoomDic.end() ? nullptr : found->second;
}

Routine MultiPlayerManager::PollRoomsList() {
    while (true) {
        // Fresh in each round: a failed request leaves it empty, and the list shown before then
        // stays until the next round. The callback may hold a reference to it because the co_await
        // ends before the round does.
        std::optional<std::string> reply;
        co_await SendRequest(BaseUrl() + CreateOrDelRoomUrl, MyHttpMethod::Get, std::nullopt,
                             [&reply](const std::string& text) { reply = text; }, {});
        if (reply) co_await UpdateRoomListUI(std::move(*reply));
        co_await Delay(PollingInterval);
    }
}

Routine MultiPlayerManager::UpdateRoomListUI(std::string reply) {
    // Parsing and masking run on a pool thread, which owns the text by move. The coroutine looks
    // once a frame whether they are done, so a long list does not hold up a frame.
    auto reading = platform::ThreadPool::Shared().Run([reply = std::move(reply)] {
        auto list = deviceapi::ReadRoomList(reply);
        if (list) LogHelper::Info("Receive Room List Jobject: {}", deviceapi::WithoutSecrets(reply));
        return list;
    });
    while (!platform::IsReady(reading)) co_await NextFrame();
    const auto list = reading.get();
    // No list means an empty reply, so the old rooms stay. A list with an error goes on: the rooms
    // read before the fault replace the old ones.
    if (!list) co_return;
    if (list->error) LogHelper::Error("Parsing RoomList JSON Failed：{}", *list->error);

    std::map<std::string, std::shared_ptr<RoomInfo>> rooms;
    RecordList records;
    records.reserve(list->rooms.size());
    for (const auto& room : list->rooms) {
        // With a repeated room_id the later room wins in the map, while the record list keeps both
        // in reply order.
        rooms[room->room_id] = room;
        records.push_back(room);
    }
    AllRoomDic = std::move(rooms);
    _hasRoomList = true;
    _roomList = records;
    OnGetRoomList.Raise(_roomList);
}

void MultiPlayerManager::CreateRoom(RoomPrivacy privacy, const std::string& name, SceneModelNames roomScene,
                                    SuccessCallback success, FailureCallback failure) {
    Json body;
    // The API takes the type in lower case, so an enum name such as Public is sent as "public".
    body["type"] = Lower(EnumName(privacy));
    body["name"] = name;
    body["region"] = platform::desktop::Region();
    body["scence"] = EnumName(roomScene);
    body["maxn"] = RoomMaxMembers;
    Request(CreateOrDelRoomUrl, MyHttpMethod::Post, body.dump(2), std::move(success), std::move(failure));
}

void MultiPlayerManager::FinishCreateRoom() {
    if (!IsOwner) return;
    // The doubled braces make a JSON object with one key. Success needs no action; a failure sends
    // the owner home with the HTTP status as the tip's error code.
    Request(FinishRoomUrl, MyHttpMethod::Post, Json{{"room_id", RoomID}}.dump(2), {}, [this](int status) {
        LogHelper::Warning("Failed Finish Create Room, Back to home");
        GoHome();
        rooms::ShowTip("掉线了，请检查网络设置"_term, TipsManager::TipLevel::Error, std::to_string(status));
    });
}

// Does not wait for the connection: it returns with the status at Entering. RoomName and RoomID
// are set after the status event.
void MultiPlayerManager::TryJoinRoom(const RoomInfo& room) {
    StartRoomClient(RoomAddress(room.pod_ip), room.room_token);
    SetEnterRoomStatus(PlayerEnterRoomStatus::Entering);
    RoomName = room.name;
    RoomID = room.room_id;
    LogHelper::Error("StartClient  {}", RoomAddress(room.pod_ip));
}

void MultiPlayerManager::TryJoinRoom(const InviteMessageStruct& invite) {
    StartRoomClient(RoomAddress(invite.pod_ip), invite.room_token);
    SetEnterRoomStatus(PlayerEnterRoomStatus::Entering);
    RoomName = invite.room_name;
    RoomID = invite.room_id;
    LogHelper::Error("StartClient  {}", invite.pod_ip);
}

void MultiPlayerManager::TryChangeRoom(const RoomInfo& room) {
    if (room.room_id == RoomID) return;
    // An owner is asked first, because ChangeRoom leaves through ExitRoom, which deletes the
    // owner's room on the server.
    if (IsOwner) return OnShowChangeRoomPanel.Raise(room);
    ChangeRoom(room);
}

void MultiPlayerManager::TryChangeRoom(const InviteMessageStruct& invite) {
    RoomInfo room;
    room.room_id = invite.room_id;
    room.room_token = invite.room_token;
    room.name = invite.room_name;
    room.pod_ip = invite.pod_ip;
    // The address of a room record is its room_id, as ReadRoom sets it for listed rooms.
    room.PathOrUrl = room.room_id;
    TryChangeRoom(room);
}

void MultiPlayerManager::ChangeRoom(const RoomInfo& room) {
    // Exiting comes first so that a DisconnectRoom call while the client stops takes neither the
    // InRoom nor the Entering branch. Listeners then hear Exiting, OutRoom and Entering in turn.
    SetEnterRoomStatus(PlayerEnterRoomStatus::Exiting);
    StopRoomClient();
    ExitRoom();
    TryJoinRoom(room);
}

void MultiPlayerManager::ExitRoom() {
    // Must come before ResetStatus, which clears both IsOwner and RoomID.
    if (IsOwner && !RoomID.empty()) {
        Request(
            CreateOrDelRoomUrl, MyHttpMethod::Delete, Json{{"room_id", RoomID}}.dump(2),
            // The outcome goes to the console alone: leaving never waits for it, and it is no fault of the session.
            [](const std::string&) { platform::console::Error("Yes"); },
            [](int) { platform::console::Error("Noooooo"); });
    }
    // While this is set, DisconnectRoom does not tell a user who leaves during Entering that the
    // room cannot be entered.
    _leavingRoom = true;
    StopRoomClient();
    _leavingRoom = false;
    ResetStatus();
}

void MultiPlayerManager::ResetStatus() {
    // The check keeps the event from being raised again at each poll while out of a room. IsOwner
    // is cleared afterwards, so SetEnterRoomStatus still updates the thumbnail coroutine for an
    // owner who leaves.
    if (_enterRoomStatus != PlayerEnterRoomStatus::OutRoom) SetEnterRoomStatus(PlayerEnterRoomStatus::OutRoom);
    IsOwner = false;
    RoomID.clear();
    scene = SceneModelNames::Lobby;
    RoomStreamingType = StreamingType::OnlyMe;
    AnyoneMayChangeVideo = false;
}

void MultiPlayerManager::GoHome() {
    auto* interface = InterfaceAnimation::Singleton();
    if (!interface) return;
    const auto* scenes = SceneManager::Singleton();
    // Passes false only when a scene manager exists and is in passthrough; without a manager it
    // passes true.
    interface->BackToHome(!(scenes && scenes->IsPassthrough()));
}

void MultiPlayerManager::DisconnectRoom(bool reasonShown, bool serverGone) {
    // Tested before the status, so a removed player reads the host's reason and not the network
    // tip, whatever reasonShown says.
    if (BeRemovedRoomID.contains(RoomID)) {
        LogHelper::Info("Be Remove from room by roomID {}", RoomID);
        rooms::ShowTip("You have been remove from this room by host"_term);
        SetEnterRoomStatus(PlayerEnterRoomStatus::Exiting);
        return GoHome();
    }
    if (_enterRoomStatus == PlayerEnterRoomStatus::InRoom) {
        // After this a second call for the same loss matches neither status branch, so the tip is
        // not repeated.
        SetEnterRoomStatus(PlayerEnterRoomStatus::Exiting);
        GoHome();
        if (!reasonShown) rooms::ShowTip(serverGone ? "Tips Room Ended"_term : "掉线了，请检查网络设置"_term);
    } else if (_enterRoomStatus == PlayerEnterRoomStatus::Entering && !reasonShown && !_leavingRoom) {
        // The state itself is reset by the client check; the user hears at once that this room is no way in.
        LogHelper::Info("The room {} cannot be entered", RoomID);
        rooms::ShowTip("Tips Room Cannot Be Entered"_term);
    }
}

void MultiPlayerManager::SetCurrentRoomInfo(int sceneIndex, StreamingType streamingType) {
    if (!IsOwner) {
        // The index is turned into a name and back to test it: a number that names no scene falls
        // back to Lobby. An owner keeps the scene already set.
        const auto known = platform::ParseEnum<SceneModelNames>(EnumName(static_cast<SceneModelNames>(sceneIndex)));
        scene = known ? *known : SceneModelNames::Lobby;
    }
    RoomStreamingType = streamingType;
    AnyoneMayChangeVideo = streamingType == StreamingType::Anyone;
}

Routine MultiPlayerManager::CheckRoomClientStatus() {
    while (true) {
        co_await Delay(PollingInterval);
        if (IsRoomClientActive()) continue;
        switch (_enterRoomStatus) {
            case PlayerEnterRoomStatus::OutRoom: ResetStatus(); break;
            case PlayerEnterRoomStatus::Entering:
            case PlayerEnterRoomStatus::InRoom: {
                const auto* interface = InterfaceAnimation::Singleton();
                // Goes home only from elsewhere, so a failed entry from the home interface does
                // not restart the way there.
                if (interface && !interface->IsInHomeInterface()) GoHome();
                ResetStatus();
                break;
            }
            // Left alone here: a departure under way is not reset by this check.
            case PlayerEnterRoomStatus::Exiting: break;
        }
    }
}

}  // namespace RidizuZO
