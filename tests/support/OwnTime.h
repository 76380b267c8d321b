#pragma once

#include <chrono>
#include <cstdio>
#include <ctime>

#include <sys/resource.h>

namespace test {

/// A moment by the calling thread's own clock, which stands still while the thread waits for a processor: the
/// difference of two is what the stretch between them cost the program, whatever else the machine runs.
struct OwnInstant {
    std::chrono::nanoseconds clock;      // The steady clock less the time spent waiting in a run queue.
    std::chrono::nanoseconds processor;  // The time on a processor, which the kernel keeps without what the host took.
    long waits = 0;                      // How often the thread has blocked or slept.
};

/// The cost of the stretch from `start` to `end`. Time on a processor counts, and so does every wait of the thread's
/// own: sleeping, or waiting for a lock, another thread, a disk or a server. A stretch without such a wait is its time
/// on a processor alone, so that a virtual machine whose host takes its processor away for a while (steal time) does
/// not lengthen it; with a wait, what the host took cannot be told apart from the wait, and counts.
inline std::chrono::nanoseconds operator-(const OwnInstant& end, const OwnInstant& start) {
    if (end.waits == start.waits) return end.processor - start.processor;
    return end.clock - start.clock;
}

/// How many times as long the program's own work takes in this build as in a normal one: the address sanitizer checks
/// every access, which makes a frame's work some three to four times as long. A limit on a stretch's cost is a normal
/// build's limit times this.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVIX_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ZORVIX_TEST_SANITIZED)
inline constexpr int BuildSlowdown = 3;
#else
inline constexpr int BuildSlowdown = 1;
#endif
#undef ZORVIX_TEST_SANITIZED

///     const auto start = OwnTime();
///     app.Step(1);
///     longest = std::max(longest, OwnTime() - start);
///
/// Where the kernel keeps no scheduler statistics its clock is the steady clock.
inline OwnInstant OwnTime() {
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
    const auto processor = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    };
    const auto waits = [] {
        rusage usage{};
        return getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_nvcsw : -1;
    };
    for (;;) {
        const long waitsBefore = waits();
        const long long before = waited();
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        const auto onProcessor = processor();
        if (waited() == before && waits() == waitsBefore) {
            return {std::chrono::duration_cast<std::chrono::nanoseconds>(now) - std::chrono::nanoseconds(before),
                    onProcessor, waitsBefore};
        }
    }
}

}  // namespace test
