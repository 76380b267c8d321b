#pragma once

#include "media/records/BaseFileInfo.h"

namespace RidizuZO {

/// A player's profile as the device API names its fields. `uid` is the server's numeric id, as text.
struct PlayerFields {
    OptionalText uid;
    OptionalText name;
    OptionalText platform;
    OptionalText platform_id;  ///< The player's headset-platform id, a decimal.
    bool online = false;
    bool visible = false;
    OptionalText room_id;  ///< The room the player is in.
    OptionalText remark;   ///< The local user's private label for the player.
    OptionalText display_id;
};

/// A player of the device API, shown in the player lists. Two records are equal when what the lists show of them
/// is: uid, name, online, visible, room and remark.
class PlayerInfo : public RecordOf<PlayerInfo, BaseFileInfo>, public PlayerFields {
public:
    /// Takes the player fields that the source has; `ts` of a request stays behind.
    void Set(const BaseFileInfo& source) override;

    bool operator==(const PlayerInfo& other) const;
    /// Agrees with `==`.
    std::int32_t GetHashCode() const;

    /// The uid as a number; 0 when it is none.
    std::int64_t Uid() const;
    /// The remark when there is one, else the name.
    std::string ShownName() const;
};

/// A pending friend request: the requester's profile and the request's time stamp as the server sends it.
class RequestFriendPlayerInfo final : public PlayerInfo {
public:
    /// A plain `PlayerInfo`, as the lists keep it.
    RecordPtr DeepClone() const override;

    OptionalText ts;
};

}  // namespace RidizuZO
