#pragma once

#include <string>

#include <sys/types.h>

namespace test {

/// A member of the room "film-night" on a room server, who stays in the room in a process of its own until it is
/// killed, which this object does when it is destroyed: by default its owner, user 100, admitted with "owner-secret".
class RoomOwner {
public:
    struct Member {
        std::string userId = "100";
        std::string token = "owner-secret";
        /// The owner sends the room's context once in.
        bool isOwner = true;
    };
    explicit RoomOwner(const std::string& address) : RoomOwner(address, Member{}) {}
    RoomOwner(const std::string& address, const Member& member);
    ~RoomOwner();
    RoomOwner(const RoomOwner&) = delete;
    RoomOwner& operator=(const RoomOwner&) = delete;

    /// Ends it at once, as a crash of its headset would.
    void Kill();

private:
    pid_t _id = -1;
};

}  // namespace test
