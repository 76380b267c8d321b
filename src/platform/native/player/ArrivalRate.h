#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

namespace platform {

class Mpv;

/// The rate at which the source brings bytes now, as the player's "cache-speed" tells it. The player's own estimate
/// is renewed by its demuxer thread between two reads, so while a read waits for a server that stopped answering it
/// keeps the rate of the last second that brought anything, for as long as the read waits. Here it counts only while
/// what the player holds of the source grows, or the connections of its SMB streams receive; after a second in which
/// nothing came, it is 0. Any thread.
class ArrivalRate {
public:
    std::int64_t Now(const Mpv& mpv);

private:
    using Clock = std::chrono::steady_clock;
    /// How long nothing may come before the rate is 0: the player renews its estimate once a second.
    static constexpr auto Quiet = std::chrono::milliseconds(1200);

    std::mutex _lock;   // Guards the two below.
    std::string _held;  // What the player held of the source when last asked.
    Clock::time_point _grewAt;
};

}  // namespace platform
