#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rooms/PlayerInfo.h"
#include "rooms/RoomInfo.h"

/// The device API's replies, read into records. A reader takes the reply's text as it came: an empty text is no
/// reply (std::nullopt), and a reply that is not what it should be gives what could be read of it.
///
/// The server is a peer: ids must be positive 32-bit numbers, and anything else is dropped. The lists that the user
/// sees whole, a tile for each entry (friends, platform friends, friend requests, rooms), are bounded by the reply's
/// size alone; a room's members and a batch of profiles are cut at `MaxListSize`.
namespace RidizuZO::deviceapi {

inline constexpr std::size_t MaxListSize = 10'000;
/// The longest reply that is read at all: some two hundred thousand friend requests or rooms.
inline constexpr std::size_t MaxReplySize = std::size_t{64} << 20;

/// A positive 32-bit uid, from a number or a decimal text.
std::optional<std::int32_t> ReadUid(std::string_view text);

struct SignIn {
    std::optional<std::string> token;
    bool create = false;
    std::optional<std::string> code;  ///< A refusal, with `error`.
    std::string error;
};
/// Nullopt for a reply that is not a JSON object.
std::optional<SignIn> ReadSignIn(std::string_view text);

struct OwnProfile {
    std::int32_t uid = 0;
    std::string name;
    std::string platform;
    std::string platform_Id;
    bool online = false;
    bool visible = false;
    std::string room_id;
    std::string display_id;
};
std::optional<OwnProfile> ReadOwnProfile(std::string_view text);

/// "friends" as decimal texts in reply order, without repeats.
std::optional<std::vector<std::string>> ReadFriendList(std::string_view text);
/// "uids" of the platform friends; an inner nullopt when the key is absent.
std::optional<std::optional<std::vector<std::int64_t>>> ReadPlatformFriends(std::string_view text);

struct FriendRequests {
    std::vector<std::shared_ptr<PlayerInfo>> requests;  ///< Each a `RequestFriendPlayerInfo`, without repeats; all.
    std::optional<std::string> error;                   ///< Why the rest could not be read.
};
std::optional<FriendRequests> ReadFriendRequests(std::string_view text);

/// The first profile of a batch reply, with its remark. Null when there is none.
std::shared_ptr<PlayerInfo> ReadBatchProfile(std::string_view text);
/// Every profile of a batch reply, with its remark.
std::vector<std::shared_ptr<PlayerInfo>> ReadBatchProfiles(std::string_view text);
/// A single profile object. Null when the text is not one.
std::shared_ptr<PlayerInfo> ReadProfile(std::string_view text);

struct RoomList {
    std::vector<std::shared_ptr<RoomInfo>> rooms;  ///< In reply order, with their address, time and name set.
    std::optional<std::string> error;
};
std::optional<RoomList> ReadRoomList(std::string_view text);

struct CreatedRoom {
    std::string room_token;
    std::string owner_token;
    std::string room_id;
    std::string pod_ip;
};
std::optional<CreatedRoom> ReadCreatedRoom(std::string_view text);

/// An invitation pushed to the user.
struct InviteMessageStruct {
    std::int32_t user_id = 0;
    std::string room_id;
    std::string room_token;
    std::string room_name;
    std::string pod_ip;
};

/// A push payload: its message type, and the invitation when it is one.
struct PushMessage {
    std::string type;
    std::optional<InviteMessageStruct> invite;
};
/// Throws with the reason when the payload is not of the expected form.
PushMessage ReadPushMessage(std::string_view payload);

/// The text with the values of these keys masked, wherever they are in it, for the log.
std::string WithoutSecrets(std::string_view text);

}  // namespace RidizuZO::deviceapi
