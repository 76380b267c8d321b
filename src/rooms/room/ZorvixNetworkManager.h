#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Term.h"
#include "platform/net/HttpClient.h"
#include "platform/net/replica/NetworkManager.h"
#include "rooms/room/RoomMessages.h"

namespace RidizuZO {

class ZorvixNetworkAuthenticator;

/// The room protocol, in both of its roles.
///
/// On a headset it is the client that joins a room server, announces the user and, for the owner, the room's
/// context; it hands a lost connection to `MultiPlayerManager::DisconnectRoom`. In a room server (`isRunasServer`)
/// it owns the room: the context that the owner sent, the player limit, one player object for each member, the
/// owner's right to remove guests, the end of the room when the owner leaves, and a report of the members and the
/// title to the device API every 3 s.
///
/// It sits with a `ZorvixNetworkAuthenticator` on one object. The server's token is secret: it is sent only as the
/// report's "Authorization" and never logged. Main thread only.
class ZorvixNetworkManager final : public platform::net::NetworkManager {
public:
    static ZorvixNetworkManager* Singleton() { return _singleton; }

    /// A link silent for this long, in milliseconds, may count as lost; one silent for the longer is lost.
    static constexpr std::uint32_t LinkTimeoutMinimum = 16000;
    static constexpr std::uint32_t LinkTimeoutMaximum = 20000;
    /// How often, a second apart, a headset asks again to be let in while the server still holds the same user's last
    /// connection: long enough for the server to lose one that went silent, with ten seconds to spare for a server that
    /// is slow to notice.
    static constexpr int SamePlayerRetries = LinkTimeoutMaximum / 1000 + 10;
    /// How long, in milliseconds, the room server's machine may say that nothing listens at the room's port before the
    /// room counts as gone: a guest's join then ends at once, and a member learns that the room has ended, where a
    /// server that only stalls keeps its port and is waited for. A new room's owner is let wait while its server
    /// starts.
    static constexpr std::uint32_t RefusalWhileJoining = 1000;
    static constexpr std::uint32_t RefusalInRoom = 2000;

    /// Where a room server that was given no address listens.
    static constexpr const char* DefaultListenAddress = "0.0.0.0:7777";
    static constexpr const char* SyncRoomInfoUrl = "api/v1/room/sync";

    double _pushInterval = 3;
    platform::RoutineHandle _pollFriendCoroutine;
    /// Server: the server token.
    std::string roomToken;
    bool isRunasServer = false;
    /// Server: where to listen.
    std::string listenAddress = DefaultListenAddress;
    int _scene = 1;
    int maxPlayersNum = 5;
    std::string _roomId;
    int _roomStreamingType = 0;
    /// Absent while the room has had no video.
    std::optional<std::string> currentVideoTitle;
    platform::Template roomPrefab;
    /// Where players appear; the first is the owner's, and there must be as many as the largest room's limit.
    std::vector<platform::Pose> startPosList;
    int startPosIndex = 0;
    /// Server: the seat, an index into `startPosList`, of each connection whose player sits in one.
    std::map<int, std::size_t> seats;
    /// Server: every accepted connection by id, true for the owner's.
    std::map<int, bool> AllConnDic;

    /// The limit for a scene index: 3 in the three small rooms, else 5.
    static int GetMaxPlayerNumByScene(int sceneIndex);

    /// Server: connections that have a player object.
    int PlayersWithObjects() const;
    /// Server: whether this connection is the owner's.
    bool IsOwnerConnection(int connectionId) const;

    /// Client, owner only: asks the server to remove a guest.
    void SendRemovePlayerMessage(const std::string& removeUserID);

    /// The report's body, for the members that are present now.
    std::string RoomInfoJson(int version) const;

    ZorvixNetworkAuthenticator* RoomAuthenticator() const;

private:
    void Awake() override;
    void OnDestroy() override;

    std::optional<platform::Pose> GetStartPosition() override;
    void OnServerConnect(platform::net::NetworkConnection& connection) override;
    void OnServerDisconnect(platform::net::NetworkConnection& connection) override;
    void OnClientConnect() override;
    void OnClientDisconnect() override;
    void OnStartServer() override;
    void OnStartClient() override;
    void OnStopClient() override;

    // Server.
    void OnServerRoomAddPlayer(platform::net::NetworkConnection& connection,
                               const room::ZorvixAddPlayerMessage& message);
    void OnServerSetRoomContext(platform::net::NetworkConnection& connection,
                                const room::ZorvixSetRoomContextMessage& message);
    void OnServerGetRoomPlayerMessage(platform::net::NetworkConnection& connection,
                                      const room::ZorvixRemovePlayerMessage& message);
    void ServerInitUser(platform::net::NetworkConnection& connection, const room::ZorvixAddPlayerMessage& message);
    /// The seat that `GetStartPosition` gives next: the first one to the first player, and after that the first seat
    /// of the others that nobody holds, or the first one again when those are all held and its player has gone.
    std::size_t NextSeat() const;
    /// Refuses a player: the reason as a disconnect error, and the connection goes a second later.
    void RefusePlayer(platform::net::NetworkConnection& connection, const platform::Term& reason);
    platform::Routine PushRoomInfoList();
    platform::Routine SendRequest(std::string url, std::string body);
    platform::Routine DelayedStopServer(double seconds);
    platform::Routine LogSystemMessages();
    void LogApplicationInfo(const std::string& xml);

    // Client.
    void OnConnectionResponse(const room::ConnectionResponseMessage& message);
    void OnServerRemovePlayer();
    void RepeatLoginError(const room::ZorvixDisconnectError& error);
    void SendAddPlayer();
    platform::Routine AddPlayerAgain();

    static inline ZorvixNetworkManager* _singleton = nullptr;
    /// Client: the server's reason for letting the user go is on show, and the disconnect that follows keeps it.
    bool _reasonShown = false;
    /// Client: the times left to ask again for a player while the server holds this user's last one.
    int _samePlayerRetries = 0;
    platform::RoutineHandle _addPlayerAgain;
    platform::HttpClient _http{std::chrono::seconds(5)};
};

}  // namespace RidizuZO
