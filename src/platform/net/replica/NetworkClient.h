#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/net/replica/Handlers.h"
#include "platform/net/replica/Messages.h"
#include "platform/net/replica/NetworkBehaviour.h"
#include "platform/net/replica/NetworkConnection.h"
#include "platform/net/replica/ReliableUdp.h"
#include "platform/scene/SceneObject.h"

namespace platform::net {

/// A member's end of a room: one connection to a server, the objects that the server spawned for it, built from the
/// templates registered here, and the messages and commands that it sends.
///
/// Main thread only; a `NetworkManager` calls `Update` and `Send` each frame. A packet from the server that does not
/// read is logged and dropped.
class NetworkClient {
public:
    NetworkClient();
    ~NetworkClient();
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    /// The templates that spawned objects are built from, by their names.
    void RegisterTemplate(const Template& recipe) { _templates[recipe.name] = recipe; }

    /// "kcp:\\host:port", or host and port alone. False, with the reason logged, for an address that is none.
    bool Connect(const std::string& address);
    /// Ends the connection at once; `OnDisconnected` runs when there was one.
    void Disconnect();
    /// Connecting or connected.
    bool IsActive() const { return _transport.IsOpen(); }
    bool IsConnected() const { return _connection != nullptr; }
    bool IsAuthenticated() const { return _connection && _connection->isAuthenticated; }
    /// The server, while connected.
    NetworkConnection* Connection() const { return _connection.get(); }
    ReliableUdp& Transport() { return _transport; }

    /// Connected, before authentication. Without a handler the client is accepted at once.
    std::function<void()> OnConnected;
    std::function<void()> OnAuthenticated;
    /// The connection ended or could not be made, whichever side ended it. The spawned objects go after it.
    std::function<void()> OnDisconnected;

    void Accept();
    /// Disconnects.
    void Reject() { Disconnect(); }

    template <NetMessage T>
    void RegisterHandler(std::function<void(T&)> handler, bool requiresAuthentication = true) {
        _handlers.Register<T>([handler = std::move(handler)](NetworkConnection&, T& message) { handler(message); },
                              requiresAuthentication);
    }
    template <NetMessage T>
    void UnregisterHandler() {
        _handlers.Unregister<T>();
    }
    /// False while not connected.
    template <NetMessage T>
    bool Send(const T& message, Channel channel = Channel::Reliable) {
        if (!_connection) return false;
        _connection->Send(message, channel);
        return true;
    }

    NetworkIdentity* FindSpawned(std::uint32_t netId) const;
    const std::map<std::uint32_t, NetworkIdentity*>& Spawned() const { return _spawned; }
    /// The own player object, once spawned.
    NetworkIdentity* LocalPlayer() const;

    void Update();
    void Send();

private:
    friend class NetworkBehaviour;
    friend class NetworkIdentity;

    void Receive(const Bytes& packet);
    void Ended();
    void OnSpawn(const messages::Spawn& spawn);
    void OnUnspawn(std::uint32_t netId);
    void OnState(const messages::State& state);
    void OnCall(const messages::ClientCall& call);
    void Forget(NetworkIdentity& identity);
    void SendCall(NetworkBehaviour& behaviour, std::uint16_t function, Bytes arguments, Channel channel);

    ReliableUdp _transport;
    MessageHandlers _handlers;
    std::unique_ptr<NetworkConnection> _connection;
    std::map<std::string, Template> _templates;
    std::map<std::uint32_t, NetworkIdentity*> _spawned;
};

}  // namespace platform::net
