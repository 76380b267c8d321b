/*
 * Times three library jobs against fixed targets: storing the listing of a large PC, listing a
 * thousand shared folders, and storing a long media list from an older PC. Each benchmark opens a
 * test library, starts the coroutine worker, prepares its input outside the timed part, and runs
 * the job through `Finish`, which blocks the benchmark's thread until the worker is done. The
 * figure that goes to `bench::Verdict` is elapsed seconds in the first, distinct client ports in
 * the second, and the longest gap seen by `WorkerWatch` in the third.
 */
#include <fstream>
#include <set>

#include "Verdict.h"
#include "foundation/jobs/CoroutineManager.h"
#include "pcserver/NewQuillcastManager.h"
#include "pcserver/OldQuillcastManager.h"
#include "pcserver/PcPeer.h"
#include "pcserver/PcServerRecords.h"
#include "pcserver/legacy/LegacyCommands.h"
#include "support/TestLibrary.h"

namespace {

using namespace RidizuZO;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// Runs a job to its end on the worker, and gives what it returned.
template <class T>
T Finish(Job<T> job) {
    auto result = std::make_shared<std::optional<T>>();
    // Both callbacks hold this flag and the result by shared pointer. The value is stored before
    // the flag is raised, so a waiter that sees true can read the result without a lock.
    auto done = std::make_shared<std::atomic<bool>>(false);
    CoroutineManager::StartCoroutine(std::move(job), {.onSucceed =
                                                          [result, done](T value) {
                                                              *result = std::move(value);
                                                              *done = true;
                                                          },
                                                      .onException = [done](const std::exception&) { *done = true; }});
    while (!*done) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // A job that threw raises the flag but leaves the optional empty. The exception's own message
    // is not carried over.
    if (!*result) throw std::runtime_error("the job failed");
    return std::move(**result);
}

/// The longest time for which other jobs kept the worker from a job that wants a turn every millisecond.
class WorkerWatch {
public:
    WorkerWatch() { CoroutineManager::StartCoroutine(Beat(_state), {.priority = CoroutinePriority::LoadPicture}); }
    // Only asks the beat to stop and does not wait for it. The coroutine has its own share of the
    // state, so it may take its last turn after the watch is gone.
    ~WorkerWatch() { _state->isStopping = true; }
    double LongestGap() const { return _state->longest.load(); }

private:
    struct State {
        std::atomic<bool> isStopping = false;
        std::atomic<double> longest = 0;
    };
    static Job<> Beat(std::shared_ptr<State> state) {
        auto last = Clock::now();
        while (!state->isStopping) {
            // `last` lives in the coroutine's frame, so the reference stays valid while the job is
            // suspended here.
            co_await CM::WaitUntil([&last] { return Clock::now() - last >= std::chrono::milliseconds(1); });
            const auto now = Clock::now();
            // The millisecond that the beat asked to wait is taken off, so a turn that comes after
            // 25 ms counts as 24 ms of delay. A separate load and store are enough, since this
            // coroutine is the only writer.
            state->longest = std::max(state->longest.load(), std::chrono::duration<double>(now - last).count() - 1e-3);
            last = now;
        }
    }
    std::shared_ptr<State> _state = std::make_shared<State>();
};

/// The whole cache listing of a PC with 50,000 files, read and stored, against the 30 s it may take.
void AllFilesOfALargePcReachTheLibrary(benchmark::State& state) {
    test::TestLibrary library;
    CoroutineManager::Initial();
    test::TempFolder files;
    for (int folder = 0; folder < 50; ++folder) {
        const fs::path where = files / fmt::format("season {}", folder);
        fs::create_directories(where);
        // Each temporary stream creates an empty file and closes it at once, so 50 folders of
        // 1,000 give 50,000 files with no content.
        for (int file = 0; file < 1000; ++file) std::ofstream(where / fmt::format("episode {}.mp4", file));
    }
    test::PcPeer peer({.shares = {{"/v", files.Path()}}});
    auto all = std::make_shared<QuillcastNewDirectoryInfo>();
    all->ip = peer.Host();
    all->id = "zorvix&&ZorVixAllFiles";
    all->quillcastType = "ZorVixAllFiles";
    all->PathOrUrl = peer.Host() + "&&zorvix&&ZorVixAllFiles";
    double seconds = 0;
    for (auto _ : state) {
        // Emptied outside the timed call, so the rows counted below come from the last run alone.
        library.Sql("DELETE FROM VideosDataTable");
        seconds = bench::Seconds([&] { Finish(NewQuillcastManager::Browse(all)); });
    }
    const std::string rows = library.Sql("SELECT COUNT(*) FROM VideosDataTable");
    CoroutineManager::Final();
    bench::Verdict(state, fmt::format("seconds for 50,000 files ({} rows)", rows), seconds, 30);
}

/// 1,000 shared folders, each asked for its info after the children listing, over as few connections as possible.
void AThousandChildrenOverOneConnection(benchmark::State& state) {
    test::TestLibrary library;
    CoroutineManager::Initial();
    test::TempFolder files;
    std::vector<std::pair<std::string, fs::path>> shares;
    for (int folder = 0; folder < 1000; ++folder) {
        fs::create_directories(files / fmt::format("{}", folder));
        shares.emplace_back(fmt::format("/share{}", folder), files / fmt::format("{}", folder));
    }
    test::PcPeer peer({.shares = shares});
    auto device = std::make_shared<QuillcastDeviceInfo>();
    device->ip = peer.Host();
    device->PathOrUrl = peer.Host() + "&&zorvix&&dir_node&&";
    std::size_t listed = 0;
    double seconds = 0;
    for (auto _ : state) {
        seconds = bench::Seconds([&] { listed = Finish(NewQuillcastManager::Browse(device)).records->size(); });
    }
    // Requests that share a client port collapse into one entry, so the size of the set stands for
    // the number of connections: 1,000 requests from a single port count as 1.
    std::set<int> connections;
    for (const auto& request : peer.Requests()) connections.insert(request["port"].get<int>());
    CoroutineManager::Final();
    bench::Verdict(state, fmt::format("connections for {} children and {} requests", listed, peer.Requests().size()),
                   static_cast<double>(connections.size()), 1);
    state.counters["seconds"] = seconds;
}

/// A media list of 20,000 items from an older PC, stored in one statement, while the worker is never held for more
/// than 100 ms at a time.
void ALargeMediaListOfAnOlderPc(benchmark::State& state) {
    test::TestLibrary library;
    CoroutineManager::Initial();
    LegacyCommands::Json result{{"command", "getMediaListResult"}, {"list", LegacyCommands::Json::array()}};
    for (int item = 0; item < 20000; ++item) {
        result["list"].push_back(
            {{"id", fmt::format("m{}", item)},
             {"name", fmt::format("Film {}", item)},
             {"size", 1 << 20},
             {"addedTime", 63900000000000},
             {"duration", 5999000},
             {"url", fmt::format("http://10.0.0.2:8080/media/{}.mp4", item)},
             {"thumbnail", fmt::format("http://10.0.0.2:8080/thumb/{}.jpg", item)},
             {"subtitles", {{{"type", "srt"}, {"url", fmt::format("http://10.0.0.2:8080/s/{}.srt", item)}}}},
             {"exists", true}});
    }
    // Serialized before the timing starts, so the measured work begins with the text.
    const std::string text = result.dump();
    double longest = 0;
    std::size_t read = 0;
    for (auto _ : state) {
        library.Sql("DELETE FROM VideosDataTable");
        // Begins before the read and is asked for its gap after it, within the same iteration, so
        // the beat competes with the whole job.
        WorkerWatch watch;
        const double seconds =
            bench::Seconds([&] { read = Finish(OldQuillcastManager::ReadMediaList(text))->videos.size(); });
        longest = watch.LongestGap();
        state.counters["seconds"] = seconds;
    }
    const std::string rows = library.Sql("SELECT COUNT(*) FROM VideosDataTable");
    CoroutineManager::Final();
    // The verdict is on the longest gap, 0.1 being 100 ms in seconds; the total time is only a
    // counter.
    bench::Verdict(state, fmt::format("longest worker step in seconds ({} items, {} rows)", read, rows), longest, 0.1);
}

}  // namespace

// One iteration each, as a single pass is already long and the figures kept after the loop are
// those of the last pass.
BENCHMARK(AllFilesOfALargePcReachTheLibrary)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(AThousandChildrenOverOneConnection)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(ALargeMediaListOfAnOlderPc)->Unit(benchmark::kSecond)->Iterations(1);
