#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/replica/NetworkClient.h"
#include "rooms/player/PlayerScript.h"
#include "rooms/room/RoomMessages.h"
#include "support/Files.h"
#include "support/Process.h"

namespace RidizuZO {
class RoomBehaviour;
}

namespace test {

/// A room server: this very program with `--room-server`, on a free UDP port of the loopback, its settings pointing
/// at the device API given. It is killed with this object if it has not ended.
class RoomServerProcess {
public:
    struct Tokens {
        std::optional<std::string> owner = "owner-secret";
        std::optional<std::string> room = "guest-secret";
        std::optional<std::string> server = "server-secret";
    };
    RoomServerProcess(const std::string& deviceApi, const Tokens& tokens);

    std::string Address() const { return "kcp:\\\\" + host + ":" + std::to_string(port); }
    Process& Program() { return *_process; }

    const std::uint16_t port;
    /// The loopback; or, where ZORVIX_FAR_NAMESPACE names the holder of a network namespace beside this one, the far
    /// side of the link into it, where the server then runs.
    const std::string host;

private:
    TempFolder _folder;
    std::optional<Process> _process;
};

/// One member of a room as its headset speaks to the server, made of the framework and the room's messages alone,
/// so that a test can be many members at once.
class RoomMember {
public:
    explicit RoomMember(std::string userId);
    ~RoomMember();
    RoomMember(const RoomMember&) = delete;
    RoomMember& operator=(const RoomMember&) = delete;

    std::string userId;
    platform::net::NetworkClient client;
    std::optional<RidizuZO::room::AuthResponseMessage> auth;
    std::optional<RidizuZO::room::ConnectionResponseMessage> connection;
    std::vector<std::string> errors;
    bool removed = false;
    int disconnects = 0;
    /// One of several members in this process. A headset holds one table of the players it was sent and one shift of
    /// its scene, for the whole process; such a member keeps its own, as its own headset would, while its network
    /// runs. Otherwise each would place the others by whichever member last took its own seat.
    bool sharesProcess = false;

    /// Connects and presents the token; the answer lands in `auth`.
    void Connect(const std::string& address, const std::string& token);
    /// Once admitted: announces the player, and as the owner the room's context.
    void AddPlayer(std::optional<RidizuZO::room::ZorvixSetRoomContextMessage> context = std::nullopt);
    /// Leaves the room at once, as the user does.
    void Leave();
    /// Runs a step of this member's headset: with its own table of players and shift, where it shares the process.
    void AsHeadset(const std::function<void()>& step);

    /// The room object here, once spawned.
    RidizuZO::RoomBehaviour* Room() const;
    /// The user ids of the players spawned here.
    std::vector<std::string> Players() const;

private:
    std::string _token;
    std::map<std::string, RidizuZO::PlayerScript*> _players;
    platform::Vector3 _offset{0};
};

/// Runs frames of the scene, and reads every member's network, until the condition holds or the time is up.
bool RunUntil(const std::vector<RoomMember*>& members, const std::function<bool()>& condition,
              std::chrono::milliseconds patience = std::chrono::seconds(10));

}  // namespace test
