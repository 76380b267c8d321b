#pragma once

#include "media/records/BaseFileInfo.h"

namespace RidizuZO {

/// A room's description. The fields are named as the device API names them.
struct RoomFields {
    std::string type;  ///< "public" or "private".
    std::string name;
    std::string scence;  ///< The name of a `SceneModelNames` member.
    std::string pod_ip;  ///< The room server.
    std::string thumbnail;
    int maxn = 0;           ///< How many may join.
    std::vector<int> uids;  ///< Who has joined.
    bool hasUids = false;   ///< Whether the server said who has joined; not a field of its own.
    std::string room_id;
    std::string room_token;   ///< The credential for joining.
    int64_t create_time = 0;  ///< Unix time in milliseconds.
    std::string title;        ///< What is playing.
};

/// An entry of the public room list. Its address is `room_id`.
class RoomInfo final : public RecordOf<RoomInfo, BaseFileInfo>, public RoomFields {
public:
    void Set(const BaseFileInfo& source) override {
        BaseFileInfo::Set(source);
        if (const auto* other = source.As<RoomFields>()) RoomFields::operator=(*other);
    }
};

}  // namespace RidizuZO
