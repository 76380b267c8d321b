/*
 * Starts a room server as a separate process and acts as headsets that talk to it over the
 * network. A member registers its templates and handlers when constructed, sends its token once
 * the link is up, and keeps the server's answers in fields that tests poll. Nothing moves by
 * itself: RunUntil steps the clock, the scene and the members it is given, so a test connects,
 * runs until auth is set, and only then adds the player.
 */
#include "rooms/RoomMember.h"

#include <thread>

#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/core/Clock.h"
#include "platform/scene/Scene.h"
#include "rooms/player/PlayerScript.h"
#include "rooms/player/PlayerTemplate.h"
#include "rooms/room/RoomBehaviour.h"
#include "rooms/room/RoomTemplate.h"
#include "rooms/room/ZorvixNetworkManager.h"

namespace test {
namespace {

using namespace RidizuZO;
using namespace RidizuZO::room;

/// A UDP port of the loopback below the system's own range, which nothing holds now.
std::uint16_t FreeUdpPort() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::uint16_t port = FreePort();
        // Binding a datagram socket is the test, and the probe is closed before the port is
        // returned so that the server can bind it.
        const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
        const bool isFree = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(probe);
        if (isFree) return port;
    }
    throw std::runtime_error("no free UDP port");
}

}  // namespace

// The settings file is written before the process starts, since --data points at its folder.
// Tokens travel as environment assignments, which must stand between env and the program; a token
// that is not set adds nothing. With ZORVIX_FAR_NAMESPACE set, nsenter runs the same command
// inside the namespaces of that process.
RoomServerProcess::RoomServerProcess(const std::string& deviceApi, const Tokens& tokens)
    : port(FreeUdpPort()), host(std::getenv("ZORVIX_FAR_NAMESPACE") ? "10.9.0.2" : "127.0.0.1") {
    WriteFile(_folder / "settings.json", nlohmann::json{{"DeviceApiBaseUrl", deviceApi}}.dump());
    std::string command = "env";
    if (const char* far = std::getenv("ZORVIX_FAR_NAMESPACE")) command = "nsenter -t " + std::string(far) + " -n env";
    if (tokens.owner) command += " owner_token=" + *tokens.owner;
    if (tokens.room) command += " room_token=" + *tokens.room;
    if (tokens.server) command += " server_token=" + *tokens.server;
    command += " ZORVIX_VERBOSE=1 " + std::string(ZORVIX_PROGRAM) + " --room-server " + host + ":" +
               std::to_string(port) + " --data " + _folder.Path().string() + " --storage " + _folder.Path().string();
    _process.emplace(command);
}

RoomMember::RoomMember(std::string id) : userId(std::move(id)) {
    // As patient with a silent server as a headset is.
    client.Transport().SetTimeout(ZorvixNetworkManager::LinkTimeoutMinimum, ZorvixNetworkManager::LinkTimeoutMaximum);
    client.RegisterTemplate(RoomPrefab);
    client.RegisterTemplate(PlayerPrefab);
    client.OnConnected = [this] { client.Send(AuthRequestMessage{.authToken = _token}); };
    client.OnDisconnected = [this] { ++disconnects; };
    client.RegisterHandler<AuthResponseMessage>(
        [this](AuthResponseMessage& answer) {
            // Every answer is kept, so a test can also look at a refusal; only codes 100 and 200
            // go on to Accept.
            auth = answer;
            if (answer.code == 100 || answer.code == 200) client.Accept();
        },
        false);
    client.RegisterHandler<ConnectionResponseMessage>(
        [this](ConnectionResponseMessage& answer) { connection = answer; });
    client.RegisterHandler<ZorvixDisconnectError>(
        [this](ZorvixDisconnectError& error) { errors.push_back(error.ErrorMsg); });
    client.RegisterHandler<ZorvixServerRemovePlayerMessage>(
        [this](ZorvixServerRemovePlayerMessage&) { removed = true; });
}

RoomMember::~RoomMember() {
    Leave();
}

void RoomMember::Connect(const std::string& address, const std::string& token) {
    // Stored before connecting, because OnConnected reads it to authenticate.
    _token = token;
    if (!client.Connect(address)) throw std::runtime_error("no room address: " + address);
}

void RoomMember::AddPlayer(std::optional<ZorvixSetRoomContextMessage> context) {
    client.Send(ZorvixAddPlayerMessage{
        .UserId = userId, .OculusUserID = 7000, .DisplayID = "D" + userId, .DisplayName = "Member " + userId});
    if (context) client.Send(*context);
}

void RoomMember::Leave() {
    AsHeadset([this] { client.Disconnect(); });
}

// PlayerScript's player table and offset are static, one per process. A member that shares the
// process swaps its own copies in for the step and back out afterwards, even when the step throws.
// Steps must not nest for one member: the inner swap would put the outside state back.
void RoomMember::AsHeadset(const std::function<void()>& step) {
    if (!sharesProcess) return step();
    const auto exchange = [this] {
        std::swap(PlayerScript::AllPlayers, _players);
        std::swap(PlayerScript::_offSetVector, _offset);
    };
    exchange();
    try {
        step();
    } catch (...) {
        exchange();
        throw;
    }
    exchange();
}

// Null until the room object has spawned here.
RoomBehaviour* RoomMember::Room() const {
    for (const auto& [netId, identity] : client.Spawned()) {
        if (auto* room = identity->Object().Get<RoomBehaviour>()) return room;
    }
    return nullptr;
}

std::vector<std::string> RoomMember::Players() const {
    std::vector<std::string> players;
    for (const auto& [netId, identity] : client.Spawned()) {
        if (auto* player = identity->Object().Get<PlayerScript>()) players.push_back(player->zorvixUserID);
    }
    // Sorted so that tests can compare the list whatever order the objects spawned in.
    std::ranges::sort(players);
    return players;
}

// Patience is real time, while the clock gains 0.01 a pass: 20 s allows at most about 4000 passes,
// or 40 on the clock. At least one pass runs, even with no patience. The condition runs outside
// AsHeadset, so it sees the process's own PlayerScript state, not that of a sharing member.
bool RunUntil(const std::vector<RoomMember*>& members, const std::function<bool()>& condition,
              std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    do {
        platform::Clock::Advance(0.01);
        platform::Scene::Current().Update();
        for (RoomMember* member : members) member->AsHeadset([member] { member->client.Update(); });
        for (RoomMember* member : members) member->client.Send();
        platform::Scene::Current().EndFrame();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

}  // namespace test
