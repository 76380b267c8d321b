#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Maths.h"
#include "platform/net/replica/Wire.h"

/// The framework's own messages; the app's are its own records.
namespace platform::net::messages {

struct Spawn {
    static constexpr std::string_view Name = "replica.Spawn";
    std::uint32_t netId = 0;
    bool isLocalPlayer = false;
    bool isOwner = false;
    std::string assetId;
    Vector3 position{};
    Quaternion rotation{};
    Bytes payload;  ///< Each behaviour's whole state, with its length.

    void Write(NetWriter& out) const {
        out.Put(netId);
        out.Put(isLocalPlayer);
        out.Put(isOwner);
        out.Put(assetId);
        for (int i = 0; i < 3; ++i) out.Put(position[i]);
        for (int i = 0; i < 4; ++i) out.Put(rotation[i]);
        out.Put(payload);
    }
    void Read(NetReader& in) {
        in.Get(netId);
        in.Get(isLocalPlayer);
        in.Get(isOwner);
        in.Get(assetId);
        for (int i = 0; i < 3; ++i) in.Get(position[i]);
        for (int i = 0; i < 4; ++i) in.Get(rotation[i]);
        in.Get(payload);
    }
};

struct Unspawn {
    static constexpr std::string_view Name = "replica.Unspawn";
    std::uint32_t netId = 0;
    void Write(NetWriter& out) const { out.Put(netId); }
    void Read(NetReader& in) { in.Get(netId); }
};

/// The changes of the behaviours that changed: for each, its index and its changes with their length.
struct State {
    static constexpr std::string_view Name = "replica.State";
    std::uint32_t netId = 0;
    Bytes payload;
    void Write(NetWriter& out) const {
        out.Put(netId);
        out.Put(payload);
    }
    void Read(NetReader& in) {
        in.Get(netId);
        in.Get(payload);
    }
};

/// A command to the server, or a call on the clients.
struct Call {
    std::uint32_t netId = 0;
    std::uint8_t behaviour = 0;
    std::uint16_t function = 0;
    Bytes arguments;
    void Write(NetWriter& out) const {
        out.Put(netId);
        out.Put(behaviour);
        out.Put(function);
        out.Put(arguments);
    }
    void Read(NetReader& in) {
        in.Get(netId);
        in.Get(behaviour);
        in.Get(function);
        in.Get(arguments);
    }
};
struct Command : Call {
    static constexpr std::string_view Name = "replica.Command";
};
struct ClientCall : Call {
    static constexpr std::string_view Name = "replica.ClientCall";
};

}  // namespace platform::net::messages
