/*
 * Times the scan of a storage folder into the library, once against `find` piped into sqlite3 and
 * once against itself with four times the files. Both go through one measuring function, which
 * fills a fresh library's storage, runs the shell pipeline first and then the scan, and aborts if
 * the scan did not store exactly the expected number of files.
 */
#include <sys/resource.h>

#include "Storage.h"
#include "Verdict.h"
#include "media/scan/LocalScan.h"
#include "support/TestLibrary.h"

namespace RidizuZO {
namespace {

using namespace test;

struct Timing {
    double scan;
    double findIntoShell;
    double scanCpu;  ///< Of the whole process, which does nothing else meanwhile.
    double findIntoShellCpu;
};

/// CPU seconds of this process, or of the children that it has waited for.
double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec * 1e-6; };
    // User and system time together, since a scan spends much of its work in file system calls.
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

Timing Measure(int files) {
    TestLibrary library;
    bench::Populate(library.Storage(), files);
    library->RegisterUpdateHookCallback([](const UpdateInfo&) {});

    // Writes path, size and access time parted by '|', the separator that the sqlite3 shell
    // expects by default when it imports.
    const std::string reference = fmt::format(
        "find {} -printf '%p|%s|%A@\\n' | sqlite3 {} 'CREATE TABLE f (path TEXT PRIMARY KEY, size, time)' "
        "'.import /dev/stdin f'",
        Quote(library.Storage().string()), Quote((library.Data() / "reference").string()));
    // The children's total grows over the whole life of the process, so only the difference
    // belongs to this pipeline.
    const double childrenBefore = CpuSeconds(RUSAGE_CHILDREN);
    const double findIntoShell = bench::Seconds([&] { Shell(reference); });
    const double findIntoShellCpu = CpuSeconds(RUSAGE_CHILDREN) - childrenBefore;

    CoroutineManager::Initial();
    const double before = CpuSeconds(RUSAGE_SELF);
    const double scan = bench::Seconds([&] {
        LocalScan::StartAllVideoFileTask();
        // Frames are pumped until the walk ends. The sleep keeps this loop from spinning, which
        // would add its own CPU time to `scanCpu`.
        while (LocalScan::IsWalking()) {
            library.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const double scanCpu = CpuSeconds(RUSAGE_SELF) - before;
    CoroutineManager::Final();
    if (std::ssize(library->GetAllVideoMeta(true)) != files) std::abort();
    // Filled by position, and all four are doubles, so the order must follow the fields of Timing;
    // the compiler would not notice a swap.
    return {scan, findIntoShell, scanCpu, findIntoShellCpu};
}

void ScanStorage(benchmark::State& state) {
    for (auto _ : state) {
        const Timing timing = Measure(20'000);
        state.counters["seconds"] = timing.scan;
        // Beside the clock's ratio, which the machine's load moves, the ratio of CPU time, which it hardly does.
        state.counters["cpu"] = timing.scanCpu / timing.findIntoShellCpu;
        state.counters["cpu seconds"] = timing.scanCpu;
        bench::Verdict(state, "scanning 20,000 files / find into sqlite3", timing.scan / timing.findIntoShell, 25);
    }
}
BENCHMARK(ScanStorage)->Iterations(1);

void ScanFourTimesTheFiles(benchmark::State& state) {
    for (auto _ : state) {
        const double smaller = Measure(20'000).scan;
        // Growth in step with the files would give a ratio of 4, such as 2 s against 8 s; the
        // limit of 5 leaves a little room above that.
        bench::Verdict(state, "scanning 80,000 files / 20,000", Measure(80'000).scan / smaller, 5);
    }
}
BENCHMARK(ScanFourTimesTheFiles)->Iterations(1);

}  // namespace
}  // namespace RidizuZO
