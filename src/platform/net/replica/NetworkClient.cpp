/*
 * Turns the events of one transport into a live set of scene objects that mirror the server's.
 * Update polls the transport and hands each packet to Receive, whose handler table leads to
 * OnSpawn, OnUnspawn, OnState or OnCall. These share `_spawned`, keyed by network id: OnSpawn
 * fills it, the others look objects up there, and Forget is where entries leave it. Handlers throw
 * WireError for malformed input and Receive catches it, so one bad packet does not end the
 * connection.
 */
#include "platform/net/replica/NetworkClient.h"

#include <fmt/format.h>

#include "platform/core/Console.h"
#include "platform/net/replica/Messages.h"

namespace platform::net {

// The four replication messages are registered with authentication not required, so they are
// handled even before Accept has run.
NetworkClient::NetworkClient() {
    _handlers.Register<messages::Spawn>([this](NetworkConnection&, messages::Spawn& spawn) { OnSpawn(spawn); }, false);
    _handlers.Register<messages::Unspawn>(
        [this](NetworkConnection&, messages::Unspawn& unspawn) { OnUnspawn(unspawn.netId); }, false);
    _handlers.Register<messages::State>([this](NetworkConnection&, messages::State& state) { OnState(state); }, false);
    _handlers.Register<messages::ClientCall>([this](NetworkConnection&, messages::ClientCall& call) { OnCall(call); },
                                             false);
}

NetworkClient::~NetworkClient() {
    // Cleared first, because Disconnect goes through Ended, which would otherwise call back into
    // the owner while this object is being destroyed. The spawned objects are still removed.
    OnDisconnected = {};
    Disconnect();
}

bool NetworkClient::Connect(const std::string& address) {
    // Runs before the address is parsed, so even a call that fails on a bad address ends the
    // previous connection.
    Disconnect();
    const auto endpoint = RoomEndpoint::Parse(address);
    if (!endpoint) {
        console::Error(fmt::format("{:?} is no room address", address));
        return false;
    }
    if (!_transport.Connect(*endpoint)) {
        console::Error(fmt::format("Cannot reach the room at {}: {}", address, _transport.Error()));
        return false;
    }
    // True means only that the attempt has begun: `_connection` stays null until Update sees the
    // Connected event.
    return true;
}

void NetworkClient::Disconnect() {
    // Keeps OnDisconnected from running when nothing was open. Closing before Ended also makes a
    // Disconnect called from inside that callback stop here.
    if (!_transport.IsOpen()) return;
    _transport.Close();
    Ended();
}

void NetworkClient::Accept() {
    // A second call changes nothing, so OnAuthenticated runs at most once per connection.
    if (!_connection || _connection->isAuthenticated) return;
    _connection->isAuthenticated = true;
    if (OnAuthenticated) console::Guard(OnAuthenticated);
}

NetworkIdentity* NetworkClient::FindSpawned(std::uint32_t netId) const {
    const auto found = _spawned.find(netId);
    return found == _spawned.end() ? nullptr : found->second;
}

NetworkIdentity* NetworkClient::LocalPlayer() const {
    for (const auto& [netId, identity] : _spawned) {
        if (identity->isLocalPlayer()) return identity;
    }
    return nullptr;
}

void NetworkClient::Update() {
    for (ReliableUdp::Event& event : _transport.Poll()) {
        switch (event.kind) {
            case ReliableUdp::Event::Kind::Connected:
                // Made before OnConnected runs, so that the handler can already send, for example
                // its credentials.
                _connection = std::make_unique<NetworkConnection>(_transport, event.connection,
                                                                  _transport.AddressOf(event.connection));
                if (OnConnected) {
                    console::Guard(OnConnected);
                } else {
                    Accept();
                }
                break;
            case ReliableUdp::Event::Kind::Received: Receive(event.data); break;
            case ReliableUdp::Event::Kind::Disconnected:
                _transport.Close();
                Ended();
                break;
        }
        // A handler may have ended the connection.
        if (!_transport.IsOpen()) return;
    }
}

void NetworkClient::Send() {
    _transport.Flush();
}

void NetworkClient::Receive(const Bytes& packet) {
    if (!_connection) return;
    try {
        switch (_handlers.Dispatch(*_connection, packet)) {
            case MessageHandlers::Outcome::Handled: break;
            case MessageHandlers::Outcome::Unauthenticated:
                console::Warning("The room server sent a message before it accepted this client");
                break;
            // Thrown into the catch just below, so an unknown kind is logged like a packet that
            // does not read.
            case MessageHandlers::Outcome::Unknown: throw WireError("a message of no known kind");
        }
    } catch (const WireError& error) {
        console::Error(fmt::format("The room server sent a message that does not read: {}", error.what()));
    } catch (...) {
        console::Report(std::current_exception());
    }
}

void NetworkClient::Ended() {
    // Dropped before the callback, so IsConnected() is already false there and Send returns false,
    // while the spawned objects still exist.
    _connection.reset();
    if (OnDisconnected) console::Guard(OnDisconnected);
    // Walks a copy because OnUnspawn erases from `_spawned`. Each id is looked up again, so an
    // object that went in the meantime is skipped.
    for (const auto& [netId, identity] : std::map(_spawned)) OnUnspawn(netId);
}

void NetworkClient::OnSpawn(const messages::Spawn& spawn) {
    if (_spawned.contains(spawn.netId)) throw WireError("an object spawned twice");
    const auto recipe = _templates.find(spawn.assetId);
    if (recipe == _templates.end()) {
        console::Error(fmt::format("The room server spawned {:?}, which this client does not know", spawn.assetId));
        // The id is never entered in `_spawned`, so later state and calls for it are ignored
        // rather than treated as errors.
        return;
    }
    NetworkIdentity* identity = nullptr;
    // The identity knows what it is before anything on the object wakes.
    const Template wrapped{recipe->second.name, [&](SceneObject& object) {
                               recipe->second.build(object);
                               identity = object.Get<NetworkIdentity>();
                               if (!identity) return;
                               identity->_netId = spawn.netId;
                               identity->_assetId = spawn.assetId;
                               identity->_client = this;
                               identity->_isLocalPlayer = spawn.isLocalPlayer;
                               identity->_isOwned = spawn.isOwner;
                               object.SetLocalPosition(spawn.position);
                               object.SetLocalRotation(spawn.rotation);
                           }};
    SceneObject& object = Instantiate(wrapped);
    if (!identity) {
        console::Error(fmt::format("{} has no network identity", spawn.assetId));
        return object.Destroy();
    }
    identity->CollectBehaviours();
    // Entered before the payload is read, so hooks run by OnDeserialize can find the object, and
    // so can Forget if reading fails.
    _spawned[spawn.netId] = identity;
    try {
        NetReader in(spawn.payload);
        for (NetworkBehaviour* behaviour : identity->_behaviours) {
            // Each behaviour has its own block, in the order of `_behaviours`, and must consume it
            // exactly. With three behaviours, a fourth block fails the final ExpectEnd.
            const Bytes bytes = in.Read<Bytes>();
            NetReader state(bytes);
            behaviour->OnDeserialize(state, true);
            state.ExpectEnd();
        }
        in.ExpectEnd();
    } catch (const WireError&) {
        Forget(*identity);
        object.Destroy();
        throw;
    }
    // A second pass, so that every behaviour holds its initial state before the first
    // OnStartClient runs and may read its siblings.
    for (NetworkBehaviour* behaviour : identity->_behaviours) {
        console::Guard([behaviour] { behaviour->OnStartClient(); });
        if (identity->_isLocalPlayer) console::Guard([behaviour] { behaviour->OnStartLocalPlayer(); });
    }
}

void NetworkClient::OnUnspawn(std::uint32_t netId) {
    NetworkIdentity* identity = FindSpawned(netId);
    if (!identity) return;
    SceneObject& object = identity->Object();
    // Comes before Destroy, so the stop callbacks run on an object that is still whole.
    Forget(*identity);
    object.Destroy();
}

void NetworkClient::Forget(NetworkIdentity& identity) {
    const auto found = _spawned.find(identity._netId);
    // Makes a repeated call harmless: OnStopClient does not run again for an identity that has
    // already left the map.
    if (found == _spawned.end() || found->second != &identity) return;
    _spawned.erase(found);
    for (NetworkBehaviour* behaviour : identity._behaviours) {
        console::Guard([behaviour] { behaviour->OnStopClient(); });
    }
    // Cleared last, so the identity's isClient() still holds during OnStopClient, although
    // FindSpawned no longer returns it.
    identity._client = nullptr;
}

void NetworkClient::OnState(const messages::State& state) {
    NetworkIdentity* identity = FindSpawned(state.netId);
    if (!identity) return;
    NetReader in(state.payload);
    // Only changed behaviours are sent, each as an index and a block. If 0 and 2 of three changed,
    // the payload is 2, then 0 and its block, then 2 and its block; an index of 3 would throw.
    const auto count = in.Read<std::uint8_t>();
    for (std::uint8_t i = 0; i < count; ++i) {
        const auto index = in.Read<std::uint8_t>();
        if (index >= identity->_behaviours.size()) throw WireError("changes of no behaviour");
        const Bytes bytes = in.Read<Bytes>();
        NetReader changes(bytes);
        identity->_behaviours[index]->OnDeserialize(changes, false);
        changes.ExpectEnd();
    }
    in.ExpectEnd();
}

void NetworkClient::OnCall(const messages::ClientCall& call) {
    NetworkIdentity* identity = FindSpawned(call.netId);
    if (!identity) return;
    if (call.behaviour >= identity->_behaviours.size()) throw WireError("a call to no behaviour");
    NetworkBehaviour& behaviour = *identity->_behaviours[call.behaviour];
    const auto* found = behaviour.FindCall(call.function);
    if (!found) throw WireError("a call of no known kind");
    NetReader in(call.arguments);
    // Copied because the called method may destroy the behaviour, and with it the table that
    // `found` points into.
    const auto invoke = found->invoke;
    invoke(behaviour, nullptr, in);
}

// Names the target by object id, behaviour index and function id, the same triple that OnCall
// resolves in the other direction. Send's result is ignored, so a command issued while not
// connected is dropped silently.
void NetworkClient::SendCall(NetworkBehaviour& behaviour, std::uint16_t function, Bytes arguments, Channel channel) {
    Send(messages::Command{{.netId = behaviour.netId(),
                            .behaviour = behaviour._index,
                            .function = function,
                            .arguments = std::move(arguments)}},
         channel);
}

}  // namespace platform::net
