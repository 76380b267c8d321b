#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <functional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/net/replica/NetworkConnection.h"
#include "platform/net/replica/Wire.h"
#include "platform/scene/Component.h"

namespace platform::net {

class NetworkBehaviour;
class NetworkClient;
class NetworkServer;

/// Who may call a command on the server.
enum class CommandSenders {
    Owner,   ///< Only the connection that owns the object; from any other it is dropped.
    Anyone,  ///< Any authenticated connection: the command checks its sender itself.
};

/// One value of a behaviour that the server owns and every client follows. Declared as a member, it takes the next
/// change bit of its behaviour, so the order of declaration is the order on the wire:
///
///     SyncVar<double> _currentPos{this, 0.0, &RoomBehaviour::OnCurrentPosChanged};
///
/// Set on the server, it marks its bit, and the change goes out at the end of the frame. On a client the hook runs
/// after a received value was stored, and only when it differs from the one held. Main thread only.
template <class T>
class SyncVar {
public:
    template <class Owner>
    SyncVar(Owner* owner, T initial = {}, void (Owner::*hook)(T oldValue, T newValue) = nullptr);
    template <class Owner>
    SyncVar(Owner* owner, T initial, void (Owner::*hook)(const T& oldValue, const T& newValue));
    SyncVar(const SyncVar&) = delete;
    SyncVar& operator=(const SyncVar&) = delete;

    const T& Value() const { return _value; }
    operator const T&() const { return _value; }
    /// Marks the change when the value differs.
    void Set(T value);
    SyncVar& operator=(T value) {
        Set(std::move(value));
        return *this;
    }

private:
    friend class NetworkBehaviour;

    NetworkBehaviour* _owner;
    std::uint64_t _bit;
    T _value;
    std::function<void(const T&, const T&)> _hook;
};

/// A list of a behaviour that the server owns and every client follows, sent whole with the object and then as the
/// edits made on the server. Clients only read it. Main thread only.
template <class T>
class SyncList {
public:
    explicit SyncList(NetworkBehaviour* owner);
    SyncList(const SyncList&) = delete;
    SyncList& operator=(const SyncList&) = delete;

    void Add(T value);
    void Insert(std::size_t index, T value);
    void Set(std::size_t index, T value);
    void RemoveAt(std::size_t index);
    void Clear();

    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    const T& operator[](std::size_t index) const { return _items.at(index); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }
    const std::vector<T>& Items() const { return _items; }

private:
    friend class NetworkBehaviour;
    enum class Op : std::uint8_t { Add, Insert, Set, RemoveAt, Clear };
    struct Edit {
        Op op;
        std::uint32_t index = 0;
        T value{};
    };

    void WriteAll(NetWriter& out) const { out.Put(_items); }
    void ReadAll(NetReader& in) { in.Get(_items); }
    void WriteEdits(NetWriter& out) const;
    void ReadEdits(NetReader& in);
    void Mark();

    NetworkBehaviour* _owner;
    std::uint64_t _bit;
    std::vector<T> _items;
    std::vector<Edit> _edits;  // Server side: made since the last send.
};

class NetworkIdentity;

/// A component whose state and calls cross between the server and its clients. Its object's root carries a
/// `NetworkIdentity`, and both ends build the object from the same template, so that the behaviours line up by
/// their order in it.
///
/// The server writes the synced state with `OnSerialize` and clients read it with `OnDeserialize`: the whole state
/// when the object is spawned for them, and from then on a 64-bit mask of the changed values followed by those
/// values, in order, and the same for the synced lists. The defaults do this for the `SyncVar` and `SyncList`
/// members; a behaviour that overrides them keeps the same shape.
///
/// Commands go from a client to the server, and calls to all clients the other way; both are methods registered by
/// name in the constructor:
///
///     RegisterCommand("CmdSetVideoPlayPause", &RoomBehaviour::CmdSetVideoPlayPause, CommandSenders::Anyone);
///     SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, state);   // On a client.
///
/// A command whose first parameter is `NetworkConnection&` is handed its sender. Calls go on the reliable channel
/// unless registered for the unreliable one, as what is stale once late is (a voice). Main thread only.
class NetworkBehaviour : public Component {
public:
    NetworkIdentity* Identity() const { return _identity; }
    std::uint32_t netId() const;
    bool isServer() const;
    bool isClient() const;
    bool isLocalPlayer() const;
    /// This client owns the object: it may send its owner-only commands.
    bool isOwned() const;
    /// Server side: the connection that owns the object, or none.
    NetworkConnection* connectionToClient() const;

    /// Client: sends a command; nothing when the object is not spawned on a connected client.
    template <class T, class... Params, class... Args>
    void SendCommand(void (T::*method)(NetworkConnection&, Params...), Args&&... args) {
        static_assert(sizeof...(Params) == sizeof...(Args), "a command takes its arguments after its sender");
        NetWriter out;
        (out.Put(std::decay_t<Params>(std::forward<Args>(args))), ...);
        SendCall(Key(method), out.Take(), true);
    }
    template <class T, class... Params, class... Args>
    void SendCommand(void (T::*method)(Params...), Args&&... args) {
        static_assert(sizeof...(Params) == sizeof...(Args), "a command takes all its arguments");
        NetWriter out;
        (out.Put(std::decay_t<Params>(std::forward<Args>(args))), ...);
        SendCall(Key(method), out.Take(), true);
    }
    /// Server: calls the method on this object on every client that has it.
    template <class T, class... Params, class... Args>
    void CallOnClients(void (T::*method)(Params...), Args&&... args) {
        static_assert(sizeof...(Params) == sizeof...(Args), "a call takes all its arguments");
        NetWriter out;
        (out.Put(std::decay_t<Params>(std::forward<Args>(args))), ...);
        SendCall(Key(method), out.Take(), false);
    }

    /// Whether anything synced changed since the last send.
    bool IsDirty() const;

protected:
    virtual void OnStartServer() {}
    virtual void OnStopServer() {}
    virtual void OnStartClient() {}
    virtual void OnStopClient() {}
    virtual void OnStartLocalPlayer() {}

    /// The synced state, whole or as its changes since the last send.
    virtual void OnSerialize(NetWriter& out, bool initialState);
    /// Throws `WireError` for state that does not read; the hooks run once everything was read.
    virtual void OnDeserialize(NetReader& in, bool initialState);

    void SetSyncVarDirtyBit(std::uint64_t bit) { _dirtyVars |= bit; }

    template <class T, class... Params>
    void RegisterCommand(std::string_view name, void (T::*method)(NetworkConnection&, Params...),
                         CommandSenders senders = CommandSenders::Owner, Channel channel = Channel::Reliable) {
        AddCall(name, Key(method), senders, channel,
                [method](NetworkBehaviour& self, NetworkConnection* sender, NetReader& in) {
                    std::tuple<std::decay_t<Params>...> args;
                    std::apply([&in](auto&... each) { (in.Get(each), ...); }, args);
                    in.ExpectEnd();
                    std::apply([&](auto&... each) { (static_cast<T&>(self).*method)(*sender, each...); }, args);
                });
    }
    template <class T, class... Params>
    void RegisterCommand(std::string_view name, void (T::*method)(Params...),
                         CommandSenders senders = CommandSenders::Owner, Channel channel = Channel::Reliable) {
        AddCall(name, Key(method), senders, channel, Invoker(method));
    }
    template <class T, class... Params>
    void RegisterClientCall(std::string_view name, void (T::*method)(Params...), Channel channel = Channel::Reliable) {
        AddCall(name, Key(method), CommandSenders::Owner, channel, Invoker(method));
    }

private:
    friend class NetworkIdentity;
    friend class NetworkServer;
    friend class NetworkClient;
    template <class>
    friend class SyncVar;
    template <class>
    friend class SyncList;

    using CallKey = std::array<std::uintptr_t, 2>;
    using Invoke = std::function<void(NetworkBehaviour&, NetworkConnection*, NetReader&)>;
    struct Call {
        std::uint16_t id;
        CallKey key;
        CommandSenders senders;
        Channel channel;
        Invoke invoke;
    };
    struct SyncValue {
        std::function<void(NetWriter&)> write;
        /// Reads and stores; gives the hook to run, if the value changed.
        std::function<std::function<void()>(NetReader&)> read;
    };
    struct SyncObject {
        std::function<void(NetWriter&, bool whole)> write;
        std::function<void(NetReader&, bool whole)> read;
        std::function<void()> clearEdits;
    };

    template <class Method>
    static CallKey Key(Method method) {
        static_assert(sizeof(Method) == sizeof(CallKey));
        return std::bit_cast<CallKey>(method);
    }
    template <class T, class... Params>
    static Invoke Invoker(void (T::*method)(Params...)) {
        return [method](NetworkBehaviour& self, NetworkConnection*, NetReader& in) {
            std::tuple<std::decay_t<Params>...> args;
            std::apply([&in](auto&... each) { (in.Get(each), ...); }, args);
            in.ExpectEnd();
            std::apply([&](auto&... each) { (static_cast<T&>(self).*method)(each...); }, args);
        };
    }

    void AddCall(std::string_view name, CallKey key, CommandSenders senders, Channel channel, Invoke invoke);
    const Call* FindCall(std::uint16_t id) const;
    void SendCall(CallKey key, Bytes arguments, bool toServer);
    std::uint64_t AddSyncValue(SyncValue value);
    std::uint64_t AddSyncObject(SyncObject object);
    void ClearDirty();

    NetworkIdentity* _identity = nullptr;
    std::uint8_t _index = 0;
    std::vector<Call> _calls;
    std::vector<SyncValue> _syncValues;
    std::vector<SyncObject> _syncObjects;
    std::uint64_t _dirtyVars = 0;
    std::uint64_t _dirtyObjects = 0;
};

/// Marks the root of an object that the server spawns on its clients, and names the template that both build it
/// from: the one given, or else the object's name when it is spawned, less the "(Clone)" of `Instantiate`. The
/// server or client that spawned it fills in the rest. Main thread only.
class NetworkIdentity final : public Component {
public:
    explicit NetworkIdentity(std::string assetId = {}) : _assetId(std::move(assetId)) {}

    std::uint32_t netId() const { return _netId; }
    const std::string& assetId() const { return _assetId; }
    bool isServer() const { return _server != nullptr; }
    bool isClient() const { return _client != nullptr; }
    bool isLocalPlayer() const { return _isLocalPlayer; }
    bool isOwned() const { return _isOwned; }
    /// Server side: the owner, or none.
    NetworkConnection* connectionToClient() const;
    NetworkServer* Server() const { return _server; }
    NetworkClient* Client() const { return _client; }
    const std::vector<NetworkBehaviour*>& Behaviours() const { return _behaviours; }

private:
    friend class NetworkServer;
    friend class NetworkClient;
    friend class NetworkBehaviour;

    void OnDestroy() override;
    void CollectBehaviours();

    std::uint32_t _netId = 0;
    std::string _assetId;
    NetworkServer* _server = nullptr;
    NetworkClient* _client = nullptr;
    int _ownerConnection = 0;  // Server side; 0 for none.
    bool _isLocalPlayer = false;
    bool _isOwned = false;
    std::vector<NetworkBehaviour*> _behaviours;
};

template <class T>
template <class Owner>
SyncVar<T>::SyncVar(Owner* owner, T initial, void (Owner::*hook)(T, T)) : _owner(owner), _value(std::move(initial)) {
    if (hook) _hook = [owner, hook](const T& before, const T& now) { (owner->*hook)(before, now); };
    _bit = static_cast<NetworkBehaviour*>(owner)->AddSyncValue(
        {.write = [this](NetWriter& out) { out.Put(_value); },
         .read = [this](NetReader& in) -> std::function<void()> {
             T received{};
             in.Get(received);
             if (received == _value) return {};
             T before = std::exchange(_value, std::move(received));
             if (!_hook) return {};
             return [this, before = std::move(before)] { _hook(before, _value); };
         }});
}

template <class T>
template <class Owner>
SyncVar<T>::SyncVar(Owner* owner, T initial, void (Owner::*hook)(const T&, const T&))
    : SyncVar(owner, std::move(initial), static_cast<void (Owner::*)(T, T)>(nullptr)) {
    if (hook) _hook = [owner, hook](const T& before, const T& now) { (owner->*hook)(before, now); };
}

template <class T>
void SyncVar<T>::Set(T value) {
    if (value == _value) return;
    _value = std::move(value);
    _owner->SetSyncVarDirtyBit(_bit);
}

template <class T>
SyncList<T>::SyncList(NetworkBehaviour* owner) : _owner(owner) {
    _bit = static_cast<NetworkBehaviour*>(owner)->AddSyncObject({.write =
                                                                     [this](NetWriter& out, bool whole) {
                                                                         if (whole) return WriteAll(out);
                                                                         WriteEdits(out);
                                                                     },
                                                                 .read =
                                                                     [this](NetReader& in, bool whole) {
                                                                         if (whole) return ReadAll(in);
                                                                         ReadEdits(in);
                                                                     },
                                                                 .clearEdits = [this] { _edits.clear(); }});
}

template <class T>
void SyncList<T>::Mark() {
    _owner->_dirtyObjects |= _bit;
}

template <class T>
void SyncList<T>::Add(T value) {
    _items.push_back(value);
    _edits.push_back({.op = Op::Add, .value = std::move(value)});
    Mark();
}

template <class T>
void SyncList<T>::Insert(std::size_t index, T value) {
    assert(index <= _items.size());
    _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), value);
    _edits.push_back({.op = Op::Insert, .index = static_cast<std::uint32_t>(index), .value = std::move(value)});
    Mark();
}

template <class T>
void SyncList<T>::Set(std::size_t index, T value) {
    assert(index < _items.size());
    if (_items[index] == value) return;
    _items[index] = value;
    _edits.push_back({.op = Op::Set, .index = static_cast<std::uint32_t>(index), .value = std::move(value)});
    Mark();
}

template <class T>
void SyncList<T>::RemoveAt(std::size_t index) {
    assert(index < _items.size());
    _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
    _edits.push_back({.op = Op::RemoveAt, .index = static_cast<std::uint32_t>(index)});
    Mark();
}

template <class T>
void SyncList<T>::Clear() {
    _items.clear();
    // Whatever came before is gone, so it need not be sent.
    _edits.clear();
    _edits.push_back({.op = Op::Clear});
    Mark();
}

template <class T>
void SyncList<T>::WriteEdits(NetWriter& out) const {
    out.Put(static_cast<std::uint32_t>(_edits.size()));
    for (const Edit& edit : _edits) {
        out.Put(static_cast<std::uint8_t>(edit.op));
        if (edit.op == Op::Insert || edit.op == Op::Set || edit.op == Op::RemoveAt) out.Put(edit.index);
        if (edit.op == Op::Add || edit.op == Op::Insert || edit.op == Op::Set) out.Put(edit.value);
    }
}

template <class T>
void SyncList<T>::ReadEdits(NetReader& in) {
    const auto count = in.Read<std::uint32_t>();
    if (count > in.Remaining()) throw WireError("more list edits than bytes");
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto op = static_cast<Op>(in.Read<std::uint8_t>());
        std::uint32_t index = 0;
        if (op == Op::Insert || op == Op::Set || op == Op::RemoveAt) in.Get(index);
        switch (op) {
            case Op::Add: _items.push_back(in.Read<T>()); break;
            case Op::Insert:
                if (index > _items.size()) throw WireError("a list insertion past its end");
                _items.insert(_items.begin() + index, in.Read<T>());
                break;
            case Op::Set:
                if (index >= _items.size()) throw WireError("a list change past its end");
                _items[index] = in.Read<T>();
                break;
            case Op::RemoveAt:
                if (index >= _items.size()) throw WireError("a list removal past its end");
                _items.erase(_items.begin() + index);
                break;
            case Op::Clear: _items.clear(); break;
            default: throw WireError("an unknown list edit");
        }
    }
}

}  // namespace platform::net
