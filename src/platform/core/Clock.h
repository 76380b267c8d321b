#pragma once

#include <cstdint>

namespace platform {

/// The one source of elapsed time, in seconds since the program started. Any thread may read it.
class Clock {
public:
    /// The time at this very moment.
    static double Now();

    /// The time at which the current frame began.
    static double FrameTime();

    /// The time since the frame before, at most a third of a second so that a stall does not skip an animation.
    static float DeltaTime();

    static int64_t FrameCount();

    /// Called by the frame loop.
    static void BeginFrame();

    /// Parts the clock from real time for good: from here on it moves only by `Advance`. For tests.
    static void Drive();
    static void Advance(double seconds);
};

}  // namespace platform
