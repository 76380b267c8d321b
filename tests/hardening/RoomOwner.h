#pragma once

#include <string>

#include <sys/types.h>

namespace test {

/// The owner of the room "film-night" on a room server, admitted with "owner-secret", who stays in the room in a
/// process of its own until it is killed, which this object does when it is destroyed.
class RoomOwner {
public:
    explicit RoomOwner(const std::string& address);
    ~RoomOwner();
    RoomOwner(const RoomOwner&) = delete;
    RoomOwner& operator=(const RoomOwner&) = delete;

    /// Ends it at once, as a crash of its headset would.
    void Kill();

private:
    pid_t _id = -1;
};

}  // namespace test
