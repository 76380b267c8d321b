#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/replica/Handlers.h"
#include "platform/net/replica/Messages.h"
#include "platform/net/replica/NetworkBehaviour.h"
#include "platform/net/replica/NetworkConnection.h"
#include "platform/net/replica/ReliableUdp.h"

namespace platform {
class SceneObject;
}

namespace platform::net {

/// The authority of a room: it accepts connections, spawns objects on every authenticated client, sends the changes
/// of their synced state at the end of each frame, and runs the commands that clients send.
///
/// Main thread only: `Update` reads the network and runs the handlers, `Send` writes the changes; a
/// `NetworkManager` calls both each frame. A packet that does not read disconnects its sender; the others go on.
class NetworkServer {
public:
    NetworkServer();
    ~NetworkServer();
    NetworkServer(const NetworkServer&) = delete;
    NetworkServer& operator=(const NetworkServer&) = delete;

    /// "kcp:\\host:port", or host and port alone; port 0 picks a free one. False, with the reason logged, when it
    /// cannot listen.
    bool Listen(const std::string& address, std::size_t maximumConnections = 32);
    /// Unspawns every object and drops every connection.
    void Stop();
    bool IsActive() const { return _transport.IsOpen(); }
    std::uint16_t Port() const { return _transport.Port(); }
    ReliableUdp& Transport() { return _transport; }

    /// A new peer, before it is authenticated. Without a handler it is accepted at once.
    std::function<void(NetworkConnection&)> OnConnected;
    /// An accepted peer, before the objects that exist are spawned for it.
    std::function<void(NetworkConnection&)> OnAuthenticated;
    /// A peer has gone; its objects are destroyed right after.
    std::function<void(NetworkConnection&)> OnDisconnected;

    /// Marks it authenticated, tells `OnAuthenticated`, and spawns every object for it.
    void Accept(NetworkConnection& connection);
    /// Marks it unauthenticated and disconnects it.
    void Reject(NetworkConnection& connection);

    template <NetMessage T>
    void RegisterHandler(std::function<void(NetworkConnection&, T&)> handler, bool requiresAuthentication = true) {
        _handlers.Register<T>(std::move(handler), requiresAuthentication);
    }
    template <NetMessage T>
    void UnregisterHandler() {
        _handlers.Unregister<T>();
    }
    /// To every authenticated connection.
    template <NetMessage T>
    void SendToAll(const T& message, Channel channel = Channel::Reliable) {
        const Bytes packet = Pack(message);
        for (auto& [id, connection] : _connections) {
            if (connection->isAuthenticated) connection->SendBytes(packet, channel);
        }
    }

    /// By id; the table of every connection, authenticated or not.
    const std::map<int, std::unique_ptr<NetworkConnection>>& Connections() const { return _connections; }
    NetworkConnection* FindConnection(int id) const;

    /// Spawns an object whose root has a `NetworkIdentity`, on every authenticated client. False when it has none.
    bool Spawn(SceneObject& object, NetworkConnection* owner = nullptr);
    /// Makes the object the connection's player and spawns it, its owner's as the local player. False when the
    /// connection has one already or the object cannot be spawned.
    bool AddPlayerForConnection(NetworkConnection& connection, SceneObject& object);
    /// Unspawns the object everywhere and destroys it.
    void Destroy(SceneObject& object);
    /// Destroys every object that the connection owns.
    void DestroyPlayerForConnection(NetworkConnection& connection);
    NetworkIdentity* FindSpawned(std::uint32_t netId) const;
    const std::map<std::uint32_t, NetworkIdentity*>& Spawned() const { return _spawned; }

    /// Reads what arrived and runs its handlers.
    void Update();
    /// Sends the changes of every spawned object, and flushes.
    void Send();

private:
    friend class NetworkBehaviour;
    friend class NetworkIdentity;

    static Bytes WholeState(const NetworkIdentity& identity);
    void SendChanges();
    void Receive(NetworkConnection& connection, const Bytes& packet);
    void Drop(int connectionId);
    void SpawnFor(NetworkConnection& connection, NetworkIdentity& identity);
    void Forget(NetworkIdentity& identity);
    void RunCommand(NetworkConnection& sender, const messages::Command& command);
    void SendCall(NetworkBehaviour& behaviour, std::uint16_t function, Bytes arguments, Channel channel);

    ReliableUdp _transport;
    MessageHandlers _handlers;
    std::map<int, std::unique_ptr<NetworkConnection>> _connections;
    std::map<std::uint32_t, NetworkIdentity*> _spawned;
    std::uint32_t _nextNetId = 1;
};

}  // namespace platform::net
