/*
 * Measures what the file list costs as ratios between two lengths, two bursts or two kinds of
 * frame, so that the machine's own speed largely cancels out. Each benchmark passes a measure to
 * InApp, directly or through BestInApp, and gets back one number from a newly started app. Helpers
 * inside the app fill the list or write a burst of changes, step frames and read processor time.
 * The benchmark then gives the ratio to Verdict with its limit.
 */
#include <future>

#include "Verdict.h"
#include "browser/Burst.h"
#include "media/thumbnails/VideoInfoToolManager.h"

namespace test {
namespace {

using bench::ThreadSeconds;

/// Runs a measurement in a fresh app, which is another process.
double InApp(const std::function<double(App&)>& measure) {
    AppRig rig;
    // The number comes back as text in this file, since a variable captured by the measure would
    // change in the app's process alone.
    const auto result = rig.Data() / "result";
    rig.Run([&](App& app) {
        VideoInfoToolManager::Singleton()->IsAllowGetTumbnail = false;
        Settle(app);
        app.PointAt(CurrentList().Object());
        WriteFile(result, fmt::to_string(measure(app)));
    });
    return std::stod(ReadFile(result));
}

/// The lowest of a few, since a busy machine stretches single frames whatever they do.
double BestInApp(const std::function<double(App&)>& measure) {
    // A braced list is evaluated from left to right, so the three apps run one after another and
    // do not compete.
    return std::min({InApp(measure), InApp(measure), InApp(measure)});
}

void ShowVideos(int count) {
    const auto videos = ImaginaryVideos(count);
    CurrentList().SetCurrentFileList({videos.begin(), videos.end()}, true, true);
}

/// Frames are not drawn, so that the list's own share is not drowned.
double ScrollingFrame(App& app, int entries) {
    constexpr int Sweeps = 20;
    constexpr double SweepSeconds = 1.5;
    ShowVideos(entries);
    // The list is filled and stepped once before the timing, which keeps the cost of filling out
    // of the figure.
    app.Step();
    return ThreadSeconds([&] {
        // Even sweeps push one way and odd ones the other, ten each. The result is the sum of all
        // sweeps, so it means something only against another call.
        for (int sweep = 0; sweep < Sweeps; ++sweep) app.PushStick({0, sweep % 2 ? 1 : -1}, SweepSeconds);
    });
}

void ScrollLongList(benchmark::State& state) {
    for (auto _ : state) {
        const double ratio = InApp([](App& app) {
            double shortList = 0;
            double longList = 0;
            // Short and long lists take turns, so that a slow spell of the machine weighs on both
            // sums.
            for (int round = 0; round < 3; ++round) {
                shortList += ScrollingFrame(app, 100);
                longList += ScrollingFrame(app, 100'000);
            }
            return longList / shortList;
        });
        bench::Verdict(state, "a scrolling frame at 100,000 entries / at 100", ratio, 1.2);
    }
}
BENCHMARK(ScrollLongList)->Iterations(1);

/// The processor time of every thread until the lists have all of it, less that of the writing itself.
double BurstSeconds(App& app, int changes) {
    const std::clock_t start = std::clock();
    const double writing = ThreadSeconds([&] { WriteBurst(changes); });
    while (Lists().HasPendingChanges()) {
        app.Step();
        // Sleeping leaves the other threads time to work and adds next to nothing to the processor
        // time.
        std::this_thread::sleep_for(std::chrono::duration<double>(Stage::FrameSeconds));
    }
    // A burst of 20,000 changes must leave 5,000 entries; a list that lost some would otherwise
    // pass as a fast one.
    if (CurrentList().GetNeedShowListCount() != changes / 4) std::abort();
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC - writing;
}

void BurstGrowsLinearly(benchmark::State& state) {
    for (auto _ : state) {
        const double small = BestInApp([](App& app) { return BurstSeconds(app, 20'000); });
        const double large = BestInApp([](App& app) { return BurstSeconds(app, 80'000); });
        state.counters["seconds"] = small;
        // Four times the changes cost about 4 times as much if growth is linear and 16 times if it
        // is quadratic, so 5 leaves some room for noise.
        bench::Verdict(state, "a burst of 80,000 row changes / of 20,000", large / small, 5);
    }
}
BENCHMARK(BurstGrowsLinearly)->Iterations(1);

void FramesDuringBurst(benchmark::State& state) {
    for (auto _ : state) {
        const double ratio = BestInApp([](App& app) {
            const auto drawnFrame = [&] { return ThreadSeconds([&] { app.Look(); }); };
            ShowVideos(100);
            std::vector<double> usual(100);
            std::ranges::generate(usual, drawnFrame);
            std::ranges::sort(usual);

            // The policy must be given: a deferred task would never report ready, and the loop
            // below would not end.
            auto writer = std::async(std::launch::async, WriteBurst, 20'000);
            double slowest = 0;
            // The writer is asked first, so that once it has ended, the second test sees all that
            // it left pending.
            while (writer.wait_for(std::chrono::seconds(0)) != std::future_status::ready ||
                   Lists().HasPendingChanges()) {
                slowest = std::max(slowest, drawnFrame());
            }
            // The sorted frames make this the median, the element at index 50 of 100.
            return slowest / usual[usual.size() / 2];
        });
        bench::Verdict(state, "the slowest frame in a burst of 20,000 / the usual frame", ratio, 2);
    }
}
BENCHMARK(FramesDuringBurst)->Iterations(1);

}  // namespace
}  // namespace test
