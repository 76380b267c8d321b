#include "rooms/room/ZorvixNetworkManager.h"

#include <fmt/format.h>

#include "foundation/LogHelper.h"
#include "platform/core/Console.h"
#include "platform/scene/Scene.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/Tips.h"
#include "rooms/avatar/RoomSpawnPoints.h"
#include "rooms/player/PlayerTemplate.h"
#include "rooms/room/RoomTemplate.h"
#include "rooms/room/ZorvixNetworkAuthenticator.h"

namespace RidizuZO {

using namespace room;

int ZorvixNetworkManager::GetMaxPlayerNumByScene(int sceneIndex) {
    return sceneIndex >= 1 && sceneIndex <= 3 ? 3 : 5;
}

int ZorvixNetworkManager::PlayersWithObjects() const {
    int count = 0;
    for (const auto& [id, connection] : const_cast<ZorvixNetworkManager*>(this)->Server().Connections()) {
        if (connection->identity) ++count;
    }
    return count;
}

bool ZorvixNetworkManager::IsOwnerConnection(int connectionId) const {
    const auto found = AllConnDic.find(connectionId);
    return found != AllConnDic.end() && found->second;
}

ZorvixNetworkAuthenticator* ZorvixNetworkManager::RoomAuthenticator() const {
    return Object().Get<ZorvixNetworkAuthenticator>();
}

void ZorvixNetworkManager::Awake() {
    if (!_singleton) _singleton = this;
    playerPrefab = PlayerPrefab;
    if (roomPrefab.name.empty()) roomPrefab = RoomPrefab;
    spawnPrefabs = {roomPrefab};
    // Until the owner names the room's scene, members sit as in the first hall; the middle seat, which the owner
    // takes, is the same in every scene.
    if (startPosList.empty()) startPosList = RoomSpawnPoints(SceneModelNames::CinemaSceneModel_3Cam);
    // A member, or the server, that stalls for a while (a busy machine, a network that drops out) is waited for: only
    // one that stays silent for longer is lost.
    Server().Transport().SetTimeout(LinkTimeoutMinimum, LinkTimeoutMaximum);
    Client().Transport().SetTimeout(LinkTimeoutMinimum, LinkTimeoutMaximum);
    if (!isRunasServer) return;

    const auto environment = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    if (ZorvixNetworkAuthenticator* authenticator = RoomAuthenticator()) {
        authenticator->hostToken = environment("owner_token");
        authenticator->audienceToken = environment("room_token");
    }
    roomToken = environment("server_token");
    if (!StartServer(listenAddress)) {
        platform::console::Error(fmt::format("The room server cannot start on {}", listenAddress));
        platform::Scene::RequestQuit();
        return;
    }
    StartRoutine(LogSystemMessages());
}

void ZorvixNetworkManager::OnDestroy() {
    NetworkManager::OnDestroy();
    if (_singleton == this) _singleton = nullptr;
}

// The headset's side.

void ZorvixNetworkManager::OnStartClient() {
    const auto* rooms = MultiPlayerManager::Singleton();
    const bool ownsNewRoom = rooms && rooms->IsOwner;
    Client().Transport().SetRefusalPatience(ownsNewRoom ? std::nullopt : std::optional(RefusalWhileJoining),
                                            RefusalInRoom);
    Client().RegisterHandler<ConnectionResponseMessage>(
        [this](ConnectionResponseMessage& message) { OnConnectionResponse(message); });
    Client().RegisterHandler<ZorvixServerRemovePlayerMessage>(
        [this](ZorvixServerRemovePlayerMessage&) { OnServerRemovePlayer(); });
}

void ZorvixNetworkManager::OnStopClient() {
    _addPlayerAgain.Stop();
    Client().UnregisterHandler<ConnectionResponseMessage>();
    Client().UnregisterHandler<ZorvixServerRemovePlayerMessage>();
    Client().UnregisterHandler<ZorvixDisconnectError>();
}

void ZorvixNetworkManager::OnClientConnect() {
    Client().RegisterHandler<ZorvixDisconnectError>([this](ZorvixDisconnectError& error) { RepeatLoginError(error); });
    const auto* rooms = MultiPlayerManager::Singleton();
    if (!rooms) return;
    _samePlayerRetries = SamePlayerRetries;
    SendAddPlayer();
    if (rooms->IsOwner) {
        const auto sceneIndex = static_cast<std::int32_t>(rooms->scene);
        Client().Send(
            ZorvixSetRoomContextMessage{.sceneIndex = sceneIndex,
                                        .room_id = rooms->RoomID,
                                        .roomStreamingType = static_cast<std::int32_t>(rooms->RoomStreamingType)});
        LogHelper::Info("Send Room content {}", sceneIndex);
    }
}

void ZorvixNetworkManager::SendAddPlayer() {
    const auto* rooms = MultiPlayerManager::Singleton();
    if (!rooms) return;
    Client().Send(ZorvixAddPlayerMessage{.UserId = std::to_string(rooms->ZorvixUserID),
                                         .OculusUserID = rooms->OculusUserID,
                                         .DisplayID = rooms->ZorvixDisPlayID,
                                         .DisplayName = rooms->OculusDisplayName});
    LogHelper::Info("Send: {}", rooms->ZorvixUserID);
}

void ZorvixNetworkManager::OnClientDisconnect() {
    auto* rooms = MultiPlayerManager::Singleton();
    const bool reasonShown = std::exchange(_reasonShown, false);
    if (rooms && rooms->EnterRoomStatus() != PlayerEnterRoomStatus::OutRoom) {
        rooms->DisconnectRoom(reasonShown, Client().Transport().WasRefused());
    }
}

void ZorvixNetworkManager::OnConnectionResponse(const ConnectionResponseMessage& message) {
    if (!message.accepted) return;
    auto* rooms = MultiPlayerManager::Singleton();
    const bool known = message.roomStreamingType == 0 || message.roomStreamingType == 1;
    if (rooms) {
        rooms->SetCurrentRoomInfo(
            message.sceneIndex, known ? static_cast<StreamingType>(message.roomStreamingType) : StreamingType::OnlyMe);
    }
}

void ZorvixNetworkManager::OnServerRemovePlayer() {
    auto* rooms = MultiPlayerManager::Singleton();
    if (!rooms || rooms->IsOwner || rooms->EnterRoomStatus() == PlayerEnterRoomStatus::OutRoom) return;
    rooms->BeRemovedRoomID.insert(rooms->RoomID);
    StopClient();
}

void ZorvixNetworkManager::RepeatLoginError(const ZorvixDisconnectError& error) {
    const bool samePlayer = error.ErrorMsg.starts_with(ZorvixDisconnectError::SamePlayer);
    // A headset that went without a word, killed or cut off, keeps its player on the server until its connection
    // times out, about 5 s later; until then its user is refused. Coming back at once, the user is let in once it
    // has gone: the connection stays, and the player is asked for again each second.
    if (samePlayer && _samePlayerRetries > 0) {
        --_samePlayerRetries;
        LogHelper::Info("The room still holds this user's last connection; asking again");
        _addPlayerAgain.Stop();
        _addPlayerAgain = StartRoutine(AddPlayerAgain());
        return;
    }
    // One who stays in the room on another headset keeps the place; the id in the server's text is no help here.
    rooms::ShowTip(samePlayer ? "There is already a player for this userId"_term : platform::Term(error.ErrorMsg));
    _reasonShown = true;
    StopClient();
}

platform::Routine ZorvixNetworkManager::AddPlayerAgain() {
    co_await platform::Delay(1);
    if (Client().IsConnected()) SendAddPlayer();
}

void ZorvixNetworkManager::SendRemovePlayerMessage(const std::string& removeUserID) {
    Client().Send(ZorvixRemovePlayerMessage{.UserID = removeUserID});
}

}  // namespace RidizuZO
