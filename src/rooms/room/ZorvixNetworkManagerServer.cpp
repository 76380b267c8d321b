/*
 * Carries a member from connecting to leaving, and the room from its first context to its end. A
 * new connection is told the scene; its add-player message is then checked, and a user who passes
 * gets a seat, a player object and an entry in `seats`, which is given back on disconnect. The
 * owner's context message replaces the scene, the player limit and the seat poses, and starts the
 * report loop, which reads the player table afresh each round. The owner's disconnect takes
 * another path: it warns the others and stops the server a second later.
 */
#include "rooms/room/ZorvixNetworkManager.h"

#include <charconv>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "foundation/helpers/Device.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/core/Console.h"
#include "platform/core/FileIo.h"
#include "platform/scene/Scene.h"
#include "platform/system/Folders.h"
#include "rooms/avatar/RoomSpawnPoints.h"
#include "rooms/player/PlayerScript.h"
#include "rooms/room/ZorvixNetworkAuthenticator.h"

// The room server's side. It logs to the console alone: it has no log files of its own.

namespace RidizuZO {

using platform::net::NetworkConnection;
using namespace room;
namespace console = platform::console;

namespace {

// Accepts the text only if the whole of it is a decimal number that fits 64 bits. "42" gives 42;
// "42a" fails because parsing ends before the text does, and "+42" fails because `from_chars`
// takes no plus sign. An empty or overflowing text gives nothing.
std::optional<std::int64_t> Decimal(std::string_view text) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// An empty base address stays empty, which `SendRequest` takes as the sign to send nothing.
// Otherwise the base and the path are joined with a slash, added only where the base lacks one.
std::string RoomSyncAddress() {
    std::string base = PlayerPrefsSetting::GetDeviceApiBaseUrl();
    if (base.empty()) return {};
    if (!base.ends_with('/')) base += '/';
    return base + ZorvixNetworkManager::SyncRoomInfoUrl;
}

}  // namespace

// The room object is spawned first, then each kind of client message is bound to its member
// function. The handlers hold `this`, so the manager must outlive their registration.
void ZorvixNetworkManager::OnStartServer() {
    SceneObject& room = platform::Instantiate(roomPrefab);
    Server().Spawn(room);
    Server().RegisterHandler<ZorvixAddPlayerMessage>(
        [this](NetworkConnection& connection, ZorvixAddPlayerMessage& message) {
            OnServerRoomAddPlayer(connection, message);
        });
    Server().RegisterHandler<ZorvixSetRoomContextMessage>(
        [this](NetworkConnection& connection, ZorvixSetRoomContextMessage& message) {
            OnServerSetRoomContext(connection, message);
        });
    Server().RegisterHandler<ZorvixRemovePlayerMessage>(
        [this](NetworkConnection& connection, ZorvixRemovePlayerMessage& message) {
            OnServerGetRoomPlayerMessage(connection, message);
        });
}

// Until the owner's context has arrived, the reply carries the values the fields hold by then, at
// first scene 1 and streaming type 0. The owner's choice reaches connections made after it.
void ZorvixNetworkManager::OnServerConnect(NetworkConnection& connection) {
    console::Error("OnServerConnect");
    connection.Send(
        ConnectionResponseMessage{.accepted = true, .sceneIndex = _scene, .roomStreamingType = _roomStreamingType});
}

// The flag in `AllConnDic` decides between the end of the room and the loss of one guest, so it is
// read before the entry is erased.
void ZorvixNetworkManager::OnServerDisconnect(NetworkConnection& connection) {
    const auto found = AllConnDic.find(connection.connectionId());
    if (found != AllConnDic.end() && found->second) {
        console::Error("The host is offline and the room has been dissolved");
        AllConnDic.erase(found);
        for (const auto& [id, other] : Server().Connections()) {
            if (id != connection.connectionId())
                other->Send(ZorvixDisconnectError{.ErrorMsg = "房主掉线，房间已解散"_term.Key()});
        }
        // The second's delay leaves time for the messages above to go out. The seat is not given
        // back on this path, since the whole server is about to stop.
        StartRoutine(DelayedStopServer(1));
        return;
    }
    if (found != AllConnDic.end()) AllConnDic.erase(found);
    // Without this the seat would count as held by someone who has gone, and `NextSeat` would pass
    // over it.
    seats.erase(connection.connectionId());
    NetworkManager::OnServerDisconnect(connection);
}

// Ends the process as well as the room: the server is stopped first, and then the application is
// asked to quit.
platform::Routine ZorvixNetworkManager::DelayedStopServer(double seconds) {
    co_await platform::Delay(seconds);
    StopServer();
    platform::Scene::RequestQuit();
}

// The checks run before anything is created, so a refused player leaves no object and no seat
// behind.
void ZorvixNetworkManager::OnServerRoomAddPlayer(NetworkConnection& connection, const ZorvixAddPlayerMessage& message) {
    if (!playerPrefab) return console::Error("There is no player template");
    if (connection.identity) return console::Error("There is already a player for this connection");
    // The server may still hold this user's last connection. The answer therefore leaves the new
    // connection open, unlike `RefusePlayer`, so that the headset can ask again: up to 20000 /
    // 1000 + 10 = 30 times.
    if (PlayerScript::AllPlayers.contains(message.UserId)) {
        const std::string text = std::string(ZorvixDisconnectError::SamePlayer) + message.UserId;
        console::Error(text);
        connection.Send(ZorvixDisconnectError{.ErrorMsg = text});
        return;
    }
    // The report carries the ids as numbers, and the device API knows no others.
    if (!Decimal(message.UserId)) {
        console::Error(fmt::format("A player announced the user id {:?}, which is no number", message.UserId));
        return RefusePlayer(connection, "Invalid Credentials"_term);
    }
    // Several may have been admitted at once while there was room for one; the room is counted again here.
    if (PlayersWithObjects() >= maxPlayersNum) return RefusePlayer(connection, "Tips Room is Full"_term);
    ServerInitUser(connection, message);
}

// The connection is marked as pending before its later disconnect is arranged; dropping it at once
// could lose the reason just sent. With no authenticator the reason is sent and the connection
// stays.
void ZorvixNetworkManager::RefusePlayer(NetworkConnection& connection, const platform::Term& reason) {
    connection.Send(ZorvixDisconnectError{.ErrorMsg = reason.Key()});
    if (ZorvixNetworkAuthenticator* authenticator = RoomAuthenticator()) {
        authenticator->connectionsPendingDisconnect.insert(connection.connectionId());
        authenticator->DisconnectLater(connection.connectionId());
    }
}

void ZorvixNetworkManager::ServerInitUser(NetworkConnection& connection, const ZorvixAddPlayerMessage& message) {
    console::Error("ServerInitUser UserId:" + message.UserId);
    // Read before `GetStartPosition`, which moves `startPosIndex` on. Both work from the same
    // state here, so this is the seat whose pose comes back; asked afterwards, `NextSeat` could
    // name another.
    const std::size_t seat = NextSeat();
    const std::optional<platform::Pose> spawn = GetStartPosition();
    SceneObject& player = platform::Instantiate(*playerPrefab);
    // With an empty `startPosList` there is no pose: the player keeps the template's own, and no
    // seat is recorded below.
    if (spawn) {
        player.SetLocalPosition(spawn->position);
        player.SetLocalRotation(spawn->rotation);
    }
    player.SetName(fmt::format("{} [connId={}]", playerPrefab->name, connection.connectionId()));
    auto* script = player.Get<PlayerScript>();
    if (!script || !player.Get<platform::net::NetworkIdentity>()) {
        console::Error("The player template has no network identity");
        return player.Destroy();
    }
    // The ids and the owner flag are set before the object is handed to the connection, so that it
    // does not become the connection's player without them.
    script->ServerInitPlayer(message.UserId, message.OculusUserID, message.DisplayID, message.DisplayName,
                             IsOwnerConnection(connection.connectionId()));
    // Recorded only after the template check, so that a player destroyed there holds no seat.
    if (spawn) seats[connection.connectionId()] = seat;
    Server().AddPlayerForConnection(connection, player);
}

// Works out a seat without taking it, so repeated calls agree until `startPosIndex` or `seats`
// changes.
std::size_t ZorvixNetworkManager::NextSeat() const {
    if (startPosList.empty()) return 0;
    // Bounded by the player limit and by the poses there are, so the result is a valid index into
    // a list that is not empty. A limit below 1 counts as 1.
    const std::size_t limit = std::min<std::size_t>(std::max(maxPlayersNum, 1), startPosList.size());
    if (startPosIndex == 0 || limit < 2) return 0;
    // Whoever left gave their seat back; the seats of those who stay are never given twice.
    const auto isFree = [this](std::size_t seat) {
        return std::ranges::none_of(seats, [seat](const auto& held) { return held.second == seat; });
    };
    // The context may have lowered the limit since the index was set: index 3 with a limit of 3
    // gives 0, which is raised to 1 to keep off the first seat.
    const std::size_t wanted = std::max<std::size_t>(1, static_cast<std::size_t>(startPosIndex) % limit);
    for (std::size_t step = 0; step < limit - 1; ++step) {
        // Goes once round the seats after the first, starting at the wanted one. With a limit of 5
        // and 3 wanted, the order is 3, 4, 1, 2.
        const std::size_t seat = 1 + (wanted - 1 + step) % (limit - 1);
        if (isFree(seat)) return seat;
    }
    // The others are all held: the first seat is free again when whoever came first, before the owner, has gone.
    if (isFree(0)) return 0;
    return wanted;
}

// Gives the next seat's pose and moves the index on; the seat itself counts as held only once
// `ServerInitUser` records it.
std::optional<platform::Pose> ZorvixNetworkManager::GetStartPosition() {
    if (startPosList.empty()) return std::nullopt;
    const std::size_t index = NextSeat();
    const platform::Pose point = startPosList[index];
    // After seat 4 of 5 the index wraps to 0 and is set to 1. It must not stay 0, because
    // `NextSeat` takes 0 to mean that nobody has been seated and gives the first seat without
    // looking at who holds it.
    startPosIndex = static_cast<int>(index + 1) % std::max(maxPlayersNum, 1);
    if (startPosIndex == 0) startPosIndex = 1;
    return point;
}

// A context from anyone but the owner is ignored. Players already seated are not moved here; the
// new poses serve those who come later.
void ZorvixNetworkManager::OnServerSetRoomContext(NetworkConnection& connection,
                                                  const ZorvixSetRoomContextMessage& message) {
    if (!IsOwnerConnection(connection.connectionId())) return;
    console::Error(fmt::format("SetServerRoomContext: {}", message.sceneIndex));
    _scene = message.sceneIndex;
    maxPlayersNum = GetMaxPlayerNumByScene(message.sceneIndex);
    // The members sit in the seats of the room's own scene, which the headsets draw around them.
    if (const auto scene = static_cast<SceneModelNames>(message.sceneIndex);
        platform::IsEnumMember(scene) && scene != SceneModelNames::Lobby)
        startPosList = RoomSpawnPoints(scene);
    _roomId = message.room_id;
    _roomStreamingType = message.roomStreamingType;
    // The owner may send a context again. Stopping the old loop first leaves one loop reporting,
    // and its version starts again at 1.
    _pollFriendCoroutine.Stop();
    _pollFriendCoroutine = StartRoutine(PushRoomInfoList());
}

void ZorvixNetworkManager::OnServerGetRoomPlayerMessage(NetworkConnection& connection,
                                                        const ZorvixRemovePlayerMessage& message) {
    if (!IsOwnerConnection(connection.connectionId())) {
        return console::Error("A player who is not host want to remove other player");
    }
    const auto found = PlayerScript::AllPlayers.find(message.UserID);
    if (found == PlayerScript::AllPlayers.end()) return;
    NetworkConnection* guest = found->second->connectionToClient();
    // The owner cannot remove themself this way, as their disconnect would end the room for
    // everyone.
    if (!guest || guest == &connection) return;
    guest->Send(ZorvixServerRemovePlayerMessage{});
    console::Error("Send remove playerMessage to " + message.UserID);
    // The guest leaves by itself; one that does not is let go all the same.
    if (ZorvixNetworkAuthenticator* authenticator = RoomAuthenticator()) {
        authenticator->DisconnectLater(guest->connectionId());
    }
}

/// The room report, with its keys in this order.
struct SendRoomInfoStruct {
    std::vector<std::int64_t> uids;
    std::string room_id;
    std::optional<std::string> title;  ///< Null while the room has had no video.
    int version = 1;

    // The ordered JSON type keeps the keys as they are inserted; the library's plain one would
    // sort them by name. A missing title is written as null, so its key is still there.
    std::string Dump() const {
        nlohmann::ordered_json body;
        body["uids"] = uids;
        body["room_id"] = room_id;
        body["title"] = title ? nlohmann::ordered_json(*title) : nlohmann::ordered_json(nullptr);
        body["version"] = version;
        return body.dump();
    }
};

// Ids that are not numbers are left out rather than failing the report. Members 12 and 34 in room
// "7" without a video give uids [12,34], room_id "7", title null and the version.
std::string ZorvixNetworkManager::RoomInfoJson(int version) const {
    SendRoomInfoStruct report{.room_id = _roomId, .title = currentVideoTitle, .version = version};
    for (const auto& [userId, player] : PlayerScript::AllPlayers) {
        if (const auto number = Decimal(userId)) report.uids.push_back(*number);
    }
    return report.Dump();
}

// Runs until its handle is stopped. The pause starts once a request has ended, so reports are
// `_pushInterval` plus the request's own time apart, and the version rises even when one fails.
platform::Routine ZorvixNetworkManager::PushRoomInfoList() {
    for (int version = 1;; ++version) {
        co_await SendRequest(RoomSyncAddress(), RoomInfoJson(version));
        co_await platform::Delay(_pushInterval);
    }
}

// The address and the body are taken by value, so that the coroutine owns them while it is
// suspended. A failure is only logged; the next round of the loop sends fresh data.
platform::Routine ZorvixNetworkManager::SendRequest(std::string url, std::string body) {
    // Nothing is sent without an address.
    if (url.empty()) co_return;
    console::Info("Send RoomInfo: " + body);
    platform::HttpRequest request{.url = url, .method = "POST", .body = body};
    request.headers.emplace_back("Content-Type", "application/json");
    // The token goes into the header alone; the log lines here write the body, the address and the
    // error.
    if (!roomToken.empty()) request.headers.emplace_back("Authorization", roomToken);
    request.timeout = std::chrono::seconds(5);
    // The request is polled once a frame, so the server goes on handling messages while it waits.
    platform::PendingRequest pending = _http.Start(std::move(request));
    while (!pending.IsDone()) co_await platform::NextFrame();
    const platform::HttpResponse& response = pending.Response();
    if (response.IsSuccess()) {
        console::Info("Http Request Success");
    } else {
        // A status exists only if the server answered; for a timeout or a failed connection the
        // error text is all there is.
        const std::string error = response.outcome == platform::HttpResponse::Outcome::Answered
                                      ? fmt::format("{} {}", response.status, response.error)
                                      : response.error;
        console::Error(fmt::format("Http Request Error: {} URL: {}", error, url));
    }
}

// A missing version file is passed over, and the fields that `LogApplicationInfo` would fill keep
// their values.
platform::Routine ZorvixNetworkManager::LogSystemMessages() {
    console::Error("SyncRoomInfoUrl : " + RoomSyncAddress());
    co_await platform::NextFrame();
    if (const auto xml = platform::files::Read(platform::folders::Assets() / "ZorvixVersion.xml")) {
        LogApplicationInfo(*xml);
    }
}

void ZorvixNetworkManager::LogApplicationInfo(const std::string& xml) {
    try {
        pugi::xml_document document;
        // Thrown to the handler below, so that a malformed file costs one log line and does not
        // stop the server.
        if (const auto parsed = document.load_buffer(xml.data(), xml.size()); !parsed) {
            throw std::runtime_error(parsed.description());
        }
        // pugixml gives an empty node for a missing element and an empty text for that node, so an
        // incomplete file yields empty values, not an error.
        const pugi::xml_node config = document.child("Config");
        HelperScript::expectedRimeSHA = config.child("RimeSHA256Hash").text().get();
        HelperScript::SVNVersion = config.child("SVNVersion").text().get();
        console::Error("--------------------ApplicationInfo--------------------");
        console::Error(fmt::format("Application.platform : {}", config.child("Platform").text().get()));
        console::Error(fmt::format("Application.version : {}", config.child("Version").text().get()));
        console::Error(fmt::format("Application.bundleVersion : {}", config.child("BundleVersion").text().get()));
        console::Error(fmt::format("Application.svnVersion : {}", HelperScript::SVNVersion));
        console::Error("-------------------------ApplicationInfo End-----------------------");
    } catch (const std::exception& error) {
        console::Error(fmt::format("Application info Log Error : {}", error.what()));
    }
}

}  // namespace RidizuZO
