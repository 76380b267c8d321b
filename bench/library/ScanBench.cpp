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
};

Timing Measure(int files) {
    TestLibrary library;
    bench::Populate(library.Storage(), files);
    library->RegisterUpdateHookCallback([](const UpdateInfo&) {});

    const std::string reference = fmt::format(
        "find {} -printf '%p|%s|%A@\\n' | sqlite3 {} 'CREATE TABLE f (path TEXT PRIMARY KEY, size, time)' "
        "'.import /dev/stdin f'",
        Quote(library.Storage().string()), Quote((library.Data() / "reference").string()));
    const double findIntoShell = bench::Seconds([&] { Shell(reference); });

    CoroutineManager::Initial();
    const double scan = bench::Seconds([&] {
        LocalScan::StartAllVideoFileTask();
        while (LocalScan::IsWalking()) {
            library.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    CoroutineManager::Final();
    if (std::ssize(library->GetAllVideoMeta(true)) != files) std::abort();
    return {scan, findIntoShell};
}

void ScanStorage(benchmark::State& state) {
    for (auto _ : state) {
        const Timing timing = Measure(20'000);
        state.counters["seconds"] = timing.scan;
        bench::Verdict(state, "scanning 20,000 files / find into sqlite3", timing.scan / timing.findIntoShell, 25);
    }
}
BENCHMARK(ScanStorage)->Iterations(1);

void ScanFourTimesTheFiles(benchmark::State& state) {
    for (auto _ : state) {
        const double smaller = Measure(20'000).scan;
        bench::Verdict(state, "scanning 80,000 files / 20,000", Measure(80'000).scan / smaller, 5);
    }
}
BENCHMARK(ScanFourTimesTheFiles)->Iterations(1);

}  // namespace
}  // namespace RidizuZO
