#pragma once

#include <chrono>
#include <cstdio>

namespace test {

/// A clock for the calling thread that stands still while the thread waits for a processor: what a stretch of work
/// costs the program, whatever else the machine runs. Time on a processor counts, and so does every wait of the
/// thread's own: sleeping, or waiting for a lock, another thread, a disk or a server. Where the kernel keeps no
/// scheduler statistics it is the steady clock.
///
///     const auto start = OwnTime();
///     app.Step(1);
///     longest = std::max(longest, OwnTime() - start);
inline std::chrono::nanoseconds OwnTime() {
    // The second field is the time spent runnable in a run queue, in nanoseconds; the kernel adds to it whenever the
    // thread gets a processor back, so it is read before and after the clock, until a wait falls between neither.
    const auto waited = [] {
        long long running = 0, waiting = 0;
        FILE* const stats = std::fopen("/proc/thread-self/schedstat", "r");
        if (!stats) return 0LL;
        if (std::fscanf(stats, "%lld %lld", &running, &waiting) != 2) waiting = 0;
        std::fclose(stats);
        return waiting;
    };
    for (;;) {
        const long long before = waited();
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        if (waited() == before)
            return std::chrono::duration_cast<std::chrono::nanoseconds>(now) - std::chrono::nanoseconds(before);
    }
}

}  // namespace test
