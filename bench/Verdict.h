#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <sys/types.h>

/// Every benchmark measures our code and a reference in the same run, and ends with one verdict on their ratio.
/// scripts/bench runs each benchmark in a process of its own and prints the verdicts as a table.
namespace bench {

/// Records a figure that should be at most `target`.
inline void Verdict(benchmark::State& state, const std::string& what, double measured, double target) {
    state.SetLabel(what);
    state.counters["measured"] = measured;
    state.counters["target"] = target;
}

/// The seconds that the quickest of several runs takes.
template <class Work>
double Seconds(Work&& work, int runs = 1) {
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

/// The CPU seconds that the calling thread has spent so far, whatever else the machine is doing.
inline double ThreadClock() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

/// The CPU seconds that another process has spent so far on all of its threads, to the nanosecond rather than in
/// whole ticks of the scheduler: a still program spends a few of those in ten seconds.
inline double ProcessClock(pid_t process) {
    clockid_t clock{};
    timespec time{};
    if (clock_getcpuclockid(process, &clock) != 0 || clock_gettime(clock, &time) != 0) {
        throw std::runtime_error("The process's CPU clock cannot be read");
    }
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

/// What the calling thread spends on some work.
template <class Work>
double ThreadSeconds(Work&& work) {
    const double start = ThreadClock();
    work();
    return ThreadClock() - start;
}

}  // namespace bench
