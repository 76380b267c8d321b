#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Maths.h"
#include "platform/net/replica/NetworkAuthenticator.h"
#include "platform/net/replica/NetworkClient.h"
#include "platform/net/replica/NetworkServer.h"
#include "platform/scene/Component.h"

namespace platform::net {

/// Runs a room server or a room client, or both, in the scene's frames, and turns their events into the hooks
/// below; a program derives from it for its own protocol. An authenticator on the same object, if there is one,
/// decides who is let in.
///
/// It reads the network early in each frame and sends the changes of the frame late in it. Main thread only.
class NetworkManager : public Component {
public:
    NetworkManager();
    ~NetworkManager() override;

    /// The template of each connection's player, which the server spawns when the program asks.
    std::optional<Template> playerPrefab;
    /// Every other template that the server may spawn.
    std::vector<Template> spawnPrefabs;

    /// False when it cannot listen.
    bool StartServer(const std::string& address);
    void StopServer();
    /// False for an address that is none; a server that does not answer ends in `OnClientDisconnect`.
    bool StartClient(const std::string& address);
    /// Ends the connection, and with it `OnClientDisconnect`, when there was one.
    void StopClient();

    NetworkServer& Server() { return _server; }
    NetworkClient& Client() { return _client; }
    bool IsServerActive() const { return _server.IsActive(); }
    /// Connecting or connected.
    bool IsClientActive() const { return _client.IsActive(); }

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    int UpdateOrder() const override { return -1000; }

    /// A connection was authenticated.
    virtual void OnServerConnect(NetworkConnection& /*connection*/) {}
    /// A connection went. By default its objects are destroyed.
    virtual void OnServerDisconnect(NetworkConnection& connection);
    /// This client was authenticated.
    virtual void OnClientConnect() {}
    /// This client's connection ended, or could not be made.
    virtual void OnClientDisconnect() {}
    virtual void OnStartServer() {}
    virtual void OnStopServer() {}
    virtual void OnStartClient() {}
    virtual void OnStopClient() {}
    /// Where the next player appears; none for the template's own place.
    virtual std::optional<Pose> GetStartPosition() { return std::nullopt; }

    NetworkAuthenticator* Authenticator() const;

private:
    void ClientEnded();

    NetworkServer _server;
    NetworkClient _client;
    bool _clientRunning = false;
};

}  // namespace platform::net
