/*
 * Carries a member from token to seat in the room: the token request and its coded answer come
 * first, then the headset asks for a player, and an owner's headset adds the room's scene and
 * streaming type. Later messages remove a member or report a refused login. Put and Get are given
 * no field names, so Write and Read of a message must keep the same fields in the same order on
 * both ends.
 */
#pragma once

#include <cstdint>
#include <string>

#include "platform/net/replica/Wire.h"

/// The messages between a headset and its room server, each a record written field by field in this order.
namespace RidizuZO::room {

using platform::net::NetReader;
using platform::net::NetWriter;

struct AuthRequestMessage {
    static constexpr std::string_view Name = "AuthRequestMessage";
    std::string authToken;  ///< Secret: never logged.
    void Write(NetWriter& out) const { out.Put(authToken); }
    void Read(NetReader& in) { in.Get(authToken); }
};

// Codes 100 and 200 admit as owner and guest; with any other code the headset takes itself as
// refused and shows the message as the key of a term.
struct AuthResponseMessage {
    static constexpr std::string_view Name = "AuthResponseMessage";
    std::uint8_t code = 0;
    std::string message;
    void Write(NetWriter& out) const {
        out.Put(code);
        out.Put(message);
    }
    void Read(NetReader& in) {
        in.Get(code);
        in.Get(message);
    }
};

// Sent once connected, and again after a second for each SamePlayer answer while retries remain.
struct ZorvixAddPlayerMessage {
    static constexpr std::string_view Name = "ZorvixAddPlayerMessage";
    std::string UserId;  ///< The device API's user id, in decimal.
    std::uint64_t OculusUserID = 0;
    std::string DisplayID;
    std::string DisplayName;
    void Write(NetWriter& out) const {
        out.Put(UserId);
        out.Put(OculusUserID);
        out.Put(DisplayID);
        out.Put(DisplayName);
    }
    void Read(NetReader& in) {
        in.Get(UserId);
        in.Get(OculusUserID);
        in.Get(DisplayID);
        in.Get(DisplayName);
    }
};

// Sent by the owner's headset alone, right after its request for a player.
struct ZorvixSetRoomContextMessage {
    static constexpr std::string_view Name = "ZorvixSetRoomContextMessage";
    std::int32_t sceneIndex = 0;
    std::string room_id;
    std::int32_t roomStreamingType = 0;
    void Write(NetWriter& out) const {
        out.Put(sceneIndex);
        out.Put(room_id);
        out.Put(roomStreamingType);
    }
    void Read(NetReader& in) {
        in.Get(sceneIndex);
        in.Get(room_id);
        in.Get(roomStreamingType);
    }
};

// The headset ignores it unless accepted is true, and takes a streaming type other than 0 or 1 as
// OnlyMe.
struct ConnectionResponseMessage {
    static constexpr std::string_view Name = "ConnectionResponseMessage";
    bool accepted = false;
    std::int32_t sceneIndex = 0;
    std::int32_t roomStreamingType = 0;
    void Write(NetWriter& out) const {
        out.Put(accepted);
        out.Put(sceneIndex);
        out.Put(roomStreamingType);
    }
    void Read(NetReader& in) {
        in.Get(accepted);
        in.Get(sceneIndex);
        in.Get(roomStreamingType);
    }
};

struct ZorvixRemovePlayerMessage {
    static constexpr std::string_view Name = "ZorvixRemovePlayerMessage";
    std::string UserID;
    void Write(NetWriter& out) const { out.Put(UserID); }
    void Read(NetReader& in) { in.Get(UserID); }
};

// Has no fields, as its arrival says it all: a guest's headset notes the room as one it was
// removed from and leaves, while the owner's ignores it.
struct ZorvixServerRemovePlayerMessage {
    static constexpr std::string_view Name = "ZorvixServerRemovePlayerMessage";
    void Write(NetWriter&) const {}
    void Read(NetReader&) {}
};

// The headset tells a repeated login from other errors by the prefix of this text, so both ends
// must agree on it.
struct ZorvixDisconnectError {
    static constexpr std::string_view Name = "ZorvixDisconnectError";
    /// The start of the server's answer to a user who is in the room already, followed by the user id.
    static constexpr std::string_view SamePlayer = "There is already a player for this userId:";
    std::string ErrorMsg;
    void Write(NetWriter& out) const { out.Put(ErrorMsg); }
    void Read(NetReader& in) { in.Get(ErrorMsg); }
};

}  // namespace RidizuZO::room
