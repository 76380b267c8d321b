#pragma once

#include "platform/net/replica/NetworkConnection.h"
#include "platform/scene/Component.h"

namespace platform::net {

class NetworkClient;
class NetworkServer;
class NetworkManager;

/// Decides who may join: it sits beside the `NetworkManager`, which calls its hooks, and it answers by accepting or
/// rejecting. Until it accepts a connection, only the handlers registered as needing no authentication hear it.
/// Main thread only.
class NetworkAuthenticator : public Component {
public:
    virtual void OnStartServer() {}
    virtual void OnStopServer() {}
    /// A connection arrived.
    virtual void OnServerAuthenticate(NetworkConnection& /*connection*/) {}
    virtual void OnStartClient() {}
    virtual void OnStopClient() {}
    /// The client is connected and may now ask to be let in.
    virtual void OnClientAuthenticate() {}

protected:
    NetworkServer* Server() const { return _server; }
    NetworkClient* Client() const { return _client; }
    void ServerAccept(NetworkConnection& connection);
    void ServerReject(NetworkConnection& connection);
    void ClientAccept();
    void ClientReject();

private:
    friend class NetworkManager;
    NetworkServer* _server = nullptr;
    NetworkClient* _client = nullptr;
};

}  // namespace platform::net
