/*
 * Turns a behaviour's synced values and lists into bytes and back, and routes its remote calls to
 * the client or server that sends them. Registration gives each value or list a bit in a 64-bit
 * mask, and the masks choose what an update carries. Nothing else in the stream identifies a
 * value, so writer and reader must register the same ones in the same order. CollectBehaviours
 * links behaviours to their identity; without one, the queries answer 0, false or null and calls
 * are dropped.
 */
#include "platform/net/replica/NetworkBehaviour.h"

#include <fmt/format.h>

#include "platform/core/Console.h"
#include "platform/net/replica/NetworkClient.h"
#include "platform/net/replica/NetworkServer.h"
#include "platform/scene/SceneObject.h"

namespace platform::net {

std::uint32_t NetworkBehaviour::netId() const {
    return _identity ? _identity->netId() : 0;
}

bool NetworkBehaviour::isServer() const {
    return _identity && _identity->isServer();
}

bool NetworkBehaviour::isClient() const {
    return _identity && _identity->isClient();
}

bool NetworkBehaviour::isLocalPlayer() const {
    return _identity && _identity->isLocalPlayer();
}

bool NetworkBehaviour::isOwned() const {
    return _identity && _identity->isOwned();
}

NetworkConnection* NetworkBehaviour::connectionToClient() const {
    return _identity ? _identity->connectionToClient() : nullptr;
}

bool NetworkBehaviour::IsDirty() const {
    return _dirtyVars != 0 || _dirtyObjects != 0;
}

// The initial state is everything in registration order, without masks. An update puts a mask
// before each group: with the first and third values dirty, it writes 5 and then those two values.
// The masks stay set until ClearDirty, so the same update can be written again.
void NetworkBehaviour::OnSerialize(NetWriter& out, bool initialState) {
    if (initialState) {
        for (const SyncValue& value : _syncValues) value.write(out);
        for (const SyncObject& object : _syncObjects) object.write(out, true);
        return;
    }
    out.Put(_dirtyVars);
    for (std::size_t i = 0; i < _syncValues.size(); ++i) {
        if (_dirtyVars & (std::uint64_t{1} << i)) _syncValues[i].write(out);
    }
    out.Put(_dirtyObjects);
    for (std::size_t i = 0; i < _syncObjects.size(); ++i) {
        if (_dirtyObjects & (std::uint64_t{1} << i)) _syncObjects[i].write(out, false);
    }
}

void NetworkBehaviour::OnDeserialize(NetReader& in, bool initialState) {
    std::vector<std::function<void()>> hooks;
    const auto readValue = [&](const SyncValue& value) {
        // A read may return a hook to run later, or an empty function. An exception during reading
        // skips all the hooks collected so far.
        if (auto hook = value.read(in)) hooks.push_back(std::move(hook));
    };
    if (initialState) {
        for (const SyncValue& value : _syncValues) readValue(value);
        for (const SyncObject& object : _syncObjects) object.read(in, true);
    } else {
        const auto values = in.Read<std::uint64_t>();
        // With three values registered, a mask of 8 leaves 1 after the shift and is rejected,
        // since the size of its data is unknown. With 64, every bit is known, and shifting by 64
        // would be undefined.
        if (_syncValues.size() < 64 && (values >> _syncValues.size()) != 0) throw WireError("an unknown synced value");
        for (std::size_t i = 0; i < _syncValues.size(); ++i) {
            if (values & (std::uint64_t{1} << i)) readValue(_syncValues[i]);
        }
        const auto objects = in.Read<std::uint64_t>();
        if (_syncObjects.size() < 64 && (objects >> _syncObjects.size()) != 0)
            throw WireError("an unknown synced list");
        for (std::size_t i = 0; i < _syncObjects.size(); ++i) {
            if (objects & (std::uint64_t{1} << i)) _syncObjects[i].read(in, false);
        }
    }
    // Every value is in place before any hook looks at the others.
    for (const auto& hook : hooks) console::Guard(hook);
}

void NetworkBehaviour::AddCall(std::string_view name, CallKey key, CommandSenders senders, Channel channel,
                               Invoke invoke) {
    // The id is what goes to the other side, while the key only finds the call locally in
    // SendCall. Ids must differ within a behaviour, because FindCall returns the first match.
    const std::uint16_t id = MessageId(name);
    assert(!FindCall(id) && "two calls of one behaviour share a digest");
    _calls.push_back({.id = id, .key = key, .senders = senders, .channel = channel, .invoke = std::move(invoke)});
}

const NetworkBehaviour::Call* NetworkBehaviour::FindCall(std::uint16_t id) const {
    for (const Call& call : _calls) {
        if (call.id == id) return &call;
    }
    return nullptr;
}

void NetworkBehaviour::SendCall(CallKey key, Bytes arguments, bool toServer) {
    const Call* call = nullptr;
    for (const Call& each : _calls) {
        if (each.key == key) call = &each;
    }
    assert(call && "a call that was never registered");
    if (!call || !_identity) return;
    if (toServer) {
        // A call in a direction for which the identity has no client or server is dropped
        // silently.
        if (NetworkClient* client = _identity->Client())
            client->SendCall(*this, call->id, std::move(arguments), call->channel);
    } else if (NetworkServer* server = _identity->Server()) {
        server->SendCall(*this, call->id, std::move(arguments), call->channel);
    }
}

std::uint64_t NetworkBehaviour::AddSyncValue(SyncValue value) {
    assert(_syncValues.size() < 64);
    _syncValues.push_back(std::move(value));
    // The bit of the value just added: the third one gets 1 shifted by 2, which is 4.
    return std::uint64_t{1} << (_syncValues.size() - 1);
}

std::uint64_t NetworkBehaviour::AddSyncObject(SyncObject object) {
    assert(_syncObjects.size() < 64);
    _syncObjects.push_back(std::move(object));
    return std::uint64_t{1} << (_syncObjects.size() - 1);
}

// Belongs after the changes have been serialized, since it forgets which ones there were. The
// lists drop their edits even where their dirty bit is not set.
void NetworkBehaviour::ClearDirty() {
    _dirtyVars = 0;
    _dirtyObjects = 0;
    for (const SyncObject& object : _syncObjects) object.clearEdits();
}

NetworkConnection* NetworkIdentity::connectionToClient() const {
    // Looked up on each call, so no pointer to a connection is kept here.
    return _server && _ownerConnection ? _server->FindConnection(_ownerConnection) : nullptr;
}

void NetworkIdentity::CollectBehaviours() {
    _behaviours = Object().GetAllInChildren<NetworkBehaviour>();
    // The index must fit the single byte that a Call message has for it. It follows the order of
    // GetAllInChildren, so both sides need the same arrangement of behaviours.
    assert(_behaviours.size() < 256);
    for (std::size_t i = 0; i < _behaviours.size(); ++i) {
        _behaviours[i]->_identity = this;
        _behaviours[i]->_index = static_cast<std::uint8_t>(i);
    }
}

void NetworkIdentity::OnDestroy() {
    if (_server) _server->Forget(*this);
    if (_client) _client->Forget(*this);
}

}  // namespace platform::net
