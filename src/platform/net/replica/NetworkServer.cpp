/*
 * Keeps a room's connections and spawned objects, and copies the objects' state to the clients.
 * `Update` turns transport events into connections, dispatched messages and drops; a message that
 * cannot be read throws `WireError`, which `Receive` answers with `Reject`. `Spawn` enters an
 * object in `_spawned`, from which a newly accepted client gets whole states and `SendChanges`
 * takes the dirty ones, until `Forget` removes it. Handlers may stop the server or drop a
 * connection, so the code looks connections up again after running them.
 */
#include "platform/net/replica/NetworkServer.h"

#include <fmt/format.h>

#include "platform/core/Console.h"
#include "platform/net/replica/Messages.h"
#include "platform/scene/SceneObject.h"

namespace platform::net {
// Writes the states in the order of the behaviours and without their indices, unlike
// `SendChanges`, so the reader can match them by order alone.
Bytes NetworkServer::WholeState(const NetworkIdentity& identity) {
    NetWriter out;
    for (NetworkBehaviour* behaviour : identity.Behaviours()) {
        NetWriter state;
        behaviour->OnSerialize(state, true);
        out.Put(state.Data());
    }
    return out.Take();
}

NetworkServer::NetworkServer() {
    // The last argument demands authentication: a command from a connection not yet accepted gives
    // `Unauthenticated` and is not run.
    _handlers.Register<messages::Command>(
        [this](NetworkConnection& sender, messages::Command& command) { RunCommand(sender, command); }, true);
}

NetworkServer::~NetworkServer() {
    Stop();
}

bool NetworkServer::Listen(const std::string& address, std::size_t maximumConnections) {
    const auto endpoint = RoomEndpoint::Parse(address);
    if (!endpoint) {
        console::Error(fmt::format("The room server cannot listen on {:?}: that is no address", address));
        return false;
    }
    if (!_transport.Listen(*endpoint, maximumConnections)) {
        console::Error(fmt::format("The room server cannot listen: {}", _transport.Error()));
        return false;
    }
    return true;
}

void NetworkServer::Stop() {
    // Walks a copy, because `Destroy` erases each entry from `_spawned` through `Forget`. The
    // connections are still in their table here, so `Forget` can clear their players.
    for (const auto& [netId, identity] : std::map(_spawned)) Destroy(identity->Object());
    _transport.Close();
    // Connections cleared here do not pass through `Drop`, so `OnDisconnected` is not told of
    // them.
    _connections.clear();
}

NetworkConnection* NetworkServer::FindConnection(int id) const {
    const auto found = _connections.find(id);
    return found == _connections.end() ? nullptr : found->second.get();
}

void NetworkServer::Accept(NetworkConnection& connection) {
    if (connection.isAuthenticated) return;
    connection.isAuthenticated = true;
    // From here on the transport no longer counts this peer among those that give way when places
    // run short.
    _transport.Admit(connection.connectionId());
    if (OnAuthenticated) console::Guard([&] { OnAuthenticated(connection); });
    // The handler may have let it go.
    if (!FindConnection(connection.connectionId()) || connection.IsGoing()) return;
    // The others take what changed first, so that the whole state that this one gets is not followed by changes
    // that it already holds.
    SendChanges();
    for (const auto& [netId, identity] : _spawned) SpawnFor(connection, *identity);
}

void NetworkServer::Reject(NetworkConnection& connection) {
    // `SendToAll` skips the connection from now on, though it stays in the table until the
    // transport reports it gone and `Drop` erases it.
    connection.isAuthenticated = false;
    connection.Disconnect();
}

bool NetworkServer::Spawn(SceneObject& object, NetworkConnection* owner) {
    auto* identity = object.Get<NetworkIdentity>();
    if (!identity) {
        console::Error(fmt::format("{} cannot be spawned: it has no network identity", object.Name()));
        return false;
    }
    // An object that is already spawned keeps its id and its owner; the `owner` given here is not
    // applied.
    if (identity->_server) return true;
    identity->_netId = _nextNetId++;
    identity->_server = this;
    // 0 means no owner. The transport numbers its connections from 1, so it matches none of them.
    identity->_ownerConnection = owner ? owner->connectionId() : 0;
    // An object without an asset id takes its name, less one "(Clone)" at the end: "Crate(Clone)"
    // becomes "Crate".
    if (identity->_assetId.empty()) {
        constexpr std::string_view Clone = "(Clone)";
        std::string_view name = object.Name();
        if (name.ends_with(Clone)) name.remove_suffix(Clone.size());
        identity->_assetId = std::string(name);
    }
    identity->CollectBehaviours();
    // Entered before the hooks run, so `FindSpawned` already finds the object from
    // `OnStartServer`.
    _spawned[identity->_netId] = identity;
    for (NetworkBehaviour* behaviour : identity->_behaviours) {
        console::Guard([behaviour] { behaviour->OnStartServer(); });
        // What the hook changed is part of the whole state sent below; left dirty, it would go out
        // a second time as a change.
        behaviour->ClearDirty();
    }
    for (auto& [id, connection] : _connections) {
        if (connection->isAuthenticated) SpawnFor(*connection, *identity);
    }
    return true;
}

bool NetworkServer::AddPlayerForConnection(NetworkConnection& connection, SceneObject& object) {
    if (connection.identity) return false;
    auto* identity = object.Get<NetworkIdentity>();
    if (!identity) return false;
    // Set before `Spawn`, because `SpawnFor` compares against it to tell the owner which object is
    // its local player.
    connection.identity = Ref<NetworkIdentity>(identity);
    return Spawn(object, &connection);
}

void NetworkServer::SpawnFor(NetworkConnection& connection, NetworkIdentity& identity) {
    // If connection 3 owns its player and a cart, both reach it with `isOwner` true, but
    // `isLocalPlayer` is true for the player alone.
    const bool isOwner = identity._ownerConnection == connection.connectionId();
    messages::Spawn spawn{
        .netId = identity._netId,
        .isLocalPlayer = isOwner && connection.identity.Get() == &identity,
        .isOwner = isOwner,
        .assetId = identity._assetId,
        .position = identity.Object().LocalPosition(),
        .rotation = identity.Object().LocalRotation(),
        .payload = WholeState(identity),
    };
    connection.Send(spawn);
}

void NetworkServer::Destroy(SceneObject& object) {
    // Forgotten first, while the identity still exists for the stop hooks and the unspawn message.
    // An object that was not spawned is just destroyed.
    if (auto* identity = object.Get<NetworkIdentity>()) Forget(*identity);
    object.Destroy();
}

void NetworkServer::Forget(NetworkIdentity& identity) {
    const auto found = _spawned.find(identity._netId);
    // Id and pointer must both match, so an identity that was not spawned here, or was forgotten
    // before, is left alone.
    if (found == _spawned.end() || found->second != &identity) return;
    // Erased before the hooks, so one that destroys this same object does not start the round
    // again.
    _spawned.erase(found);
    for (NetworkBehaviour* behaviour : identity._behaviours) {
        console::Guard([behaviour] { behaviour->OnStopServer(); });
    }
    SendToAll(messages::Unspawn{.netId = identity._netId});
    if (NetworkConnection* owner = FindConnection(identity._ownerConnection)) {
        if (owner->identity.Get() == &identity) owner->identity = {};
    }
    // Lets the object be spawned again, under a new id.
    identity._server = nullptr;
}

void NetworkServer::DestroyPlayerForConnection(NetworkConnection& connection) {
    // Takes all that the connection owns, not just its player, and walks a copy because `Destroy`
    // erases entries.
    for (const auto& [netId, identity] : std::map(_spawned)) {
        if (identity->_ownerConnection == connection.connectionId()) Destroy(identity->Object());
    }
    connection.identity = {};
}

NetworkIdentity* NetworkServer::FindSpawned(std::uint32_t netId) const {
    const auto found = _spawned.find(netId);
    return found == _spawned.end() ? nullptr : found->second;
}

void NetworkServer::Update() {
    for (ReliableUdp::Event& event : _transport.Poll()) {
        switch (event.kind) {
            case ReliableUdp::Event::Kind::Connected: {
                auto& connection = *(_connections[event.connection] = std::make_unique<NetworkConnection>(
                                         _transport, event.connection, _transport.AddressOf(event.connection)));
                // The connection is in the table by now, as `Accept` needs: it looks it up there
                // before spawning anything for it.
                if (OnConnected) {
                    console::Guard([&] { OnConnected(connection); });
                } else {
                    Accept(connection);
                }
                break;
            }
            case ReliableUdp::Event::Kind::Received:
                if (NetworkConnection* connection = FindConnection(event.connection)) Receive(*connection, event.data);
                break;
            case ReliableUdp::Event::Kind::Disconnected: Drop(event.connection); break;
        }
        // A handler may have stopped the server; the events left over then belong to connections
        // that are gone.
        if (!_transport.IsOpen()) return;
    }
}

void NetworkServer::Receive(NetworkConnection& connection, const Bytes& packet) {
    // Packets of the same poll that follow a rejected one are ignored.
    if (connection.IsGoing()) return;
    try {
        switch (_handlers.Dispatch(connection, packet)) {
            case MessageHandlers::Outcome::Handled: break;
            case MessageHandlers::Outcome::Unauthenticated:
                console::Warning(fmt::format("A message from {} before it was authenticated", connection.address()));
                break;
            // Caught just below, so an unknown kind ends the connection as an unreadable packet
            // does, while an early message costs just a warning.
            case MessageHandlers::Outcome::Unknown: throw WireError("a message of no known kind");
        }
    } catch (const WireError& error) {
        console::Error(fmt::format("{} sent a message that does not read ({}), and is disconnected",
                                   connection.address(), error.what()));
        Reject(connection);
    } catch (...) {
        // Any other exception is reported and the connection stays.
        console::Report(std::current_exception());
    }
}

void NetworkServer::Drop(int connectionId) {
    NetworkConnection* connection = FindConnection(connectionId);
    if (!connection) return;
    // The handler still sees the connection and its objects; they go afterwards.
    if (OnDisconnected) console::Guard([&] { OnDisconnected(*connection); });
    // The handler may have ended the server, and the connection with it.
    if (NetworkConnection* still = FindConnection(connectionId)) DestroyPlayerForConnection(*still);
    _connections.erase(connectionId);
}

void NetworkServer::RunCommand(NetworkConnection& sender, const messages::Command& command) {
    NetworkIdentity* identity = FindSpawned(command.netId);
    // An object may have gone while its command was on its way.
    if (!identity) return;
    // The index comes from the client: with two behaviours 0 and 1 pass, and 2 throws, which
    // disconnects the sender.
    if (command.behaviour >= identity->_behaviours.size()) throw WireError("a command to no behaviour");
    NetworkBehaviour& behaviour = *identity->_behaviours[command.behaviour];
    const auto* call = behaviour.FindCall(command.function);
    if (!call) throw WireError("a command of no known kind");
    if (call->senders == CommandSenders::Owner && identity->_ownerConnection != sender.connectionId()) {
        console::Warning(
            fmt::format("{} sent a command to an object that is not its own; it is dropped", sender.address()));
        return;
    }
    NetReader in(command.arguments);
    // Copied out, so the running command does not depend on the entry that `call` points to.
    const auto invoke = call->invoke;
    invoke(behaviour, &sender, in);
}

void NetworkServer::SendCall(NetworkBehaviour& behaviour, std::uint16_t function, Bytes arguments, Channel channel) {
    // Sent when called, whereas changed state waits for the next `SendChanges`; a call can
    // therefore arrive before the changes made just ahead of it.
    SendToAll(messages::ClientCall{{.netId = behaviour.netId(),
                                    .behaviour = behaviour._index,
                                    .function = function,
                                    .arguments = std::move(arguments)}},
              channel);
}

void NetworkServer::Send() {
    SendChanges();
    _transport.Flush();
}

void NetworkServer::SendChanges() {
    for (const auto& [netId, identity] : _spawned) {
        NetWriter changes;
        std::uint8_t count = 0;
        // Kept apart because the count goes first and is known last. With behaviours 0 and 2
        // dirty, the payload is 2, then 0 and its state, then 2 and its state.
        NetWriter body;
        for (NetworkBehaviour* behaviour : identity->_behaviours) {
            if (!behaviour->IsDirty()) continue;
            NetWriter state;
            behaviour->OnSerialize(state, false);
            // Cleared even when nobody is connected, since a client accepted later gets the whole
            // state.
            behaviour->ClearDirty();
            body.Put(behaviour->_index);
            body.Put(state.Data());
            ++count;
        }
        if (count == 0) continue;
        changes.Put(count);
        changes.PutRaw(body.Data());
        // Goes on the reliable channel by default; with the dirty marks cleared, a lost change
        // would not be sent again.
        SendToAll(messages::State{.netId = netId, .payload = changes.Take()});
    }
}

}  // namespace platform::net
