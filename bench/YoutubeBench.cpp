#include <ctime>

#include "Verdict.h"
#include "youtube/YoutubeRig.h"

namespace test {
namespace {

using bench::ThreadSeconds;

/// The main thread's time for a number of sweeps of the Home tab, once it holds so many pages of 20 videos.
double ScrollingWithPages(int pages) {
    YoutubeRig rig;
    nlohmann::json replies = nlohmann::json::array();
    for (int page = 0; page < pages; ++page) replies.push_back(YoutubeFixture::Videos(page * 20, 20));
    rig.fixture.replies = {{"login", {{"userCode", "C"}, {"verificationUrl", "https://a/"}, {"signedInAfter", 0}}},
                           {"lists", {{"getHomeFeeds", replies}}}};
    const auto result = rig.Data() / "result";
    rig.Run([&](App& app) {
        WaitForLoginState(app, YouTubeLoginState::SUCCESS);
        app.Click("ChannelYoutube");
        FileScrollView& list = ListOf(ScrollViewType::YoutubeHome);
        app.PointAt(list.Object());
        const auto isFull = [&] { return list.GetNeedShowListCount() == pages * 20 && !list.IsLoading(); };
        const bool isLoaded = app.Until(
            [&] {
                if (!isFull()) app.PushStick({0, -1}, 0.5);
                return isFull();
            },
            std::chrono::seconds(600));
        if (!isLoaded) std::abort();
        const double seconds = ThreadSeconds([&] {
            for (int sweep = 0; sweep < 12; ++sweep) app.PushStick({0, sweep % 2 ? -1.0f : 1.0f}, 1.0);
        });
        WriteFile(result, fmt::to_string(seconds));
    });
    return std::stod(ReadFile(result));
}

void ScrollAHundredPages(benchmark::State& state) {
    for (auto _ : state) {
        const double one = std::min(ScrollingWithPages(1), ScrollingWithPages(1));
        const double hundred = std::min(ScrollingWithPages(100), ScrollingWithPages(100));
        bench::Verdict(state, "a scrolling frame of YouTube at 100 pages of 20 / at 1 page", hundred / one, 1.2);
    }
}
BENCHMARK(ScrollAHundredPages)->Iterations(1);

}  // namespace
}  // namespace test
