#include <ctime>
#include <sstream>

#include <valgrind/callgrind.h>

#include "Verdict.h"
#include "platform/render/TextureMemory.h"
#include "youtube/YoutubeManager.h"
#include "youtube/YoutubeRig.h"

namespace test {
namespace {

using bench::ThreadSeconds;

struct Sweeps {
    double seconds = 0;    ///< Of the main thread.
    double pictureMb = 0;  ///< Of texture that came or went meanwhile, as pictures arrived or were let go.
};

/// The main thread's time for a number of sweeps of the Home tab, once it holds so many pages of 20 videos.
Sweeps ScrollingWithPages(int pages) {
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
        const std::int64_t bytes = platform::textures::BytesInUse();
        // Under callgrind (`--instr-atstart=no`), only the sweeps are counted, in instructions, whatever the load.
        CALLGRIND_START_INSTRUMENTATION;
        const double seconds = ThreadSeconds([&] {
            for (int sweep = 0; sweep < 12; ++sweep) app.PushStick({0, sweep % 2 ? -1.0f : 1.0f}, 1.0);
        });
        CALLGRIND_STOP_INSTRUMENTATION;
        WriteFile(result,
                  fmt::format("{} {}", seconds, static_cast<double>(platform::textures::BytesInUse() - bytes) / 1e6));
    });
    Sweeps sweeps;
    std::istringstream(ReadFile(result)) >> sweeps.seconds >> sweeps.pictureMb;
    return sweeps;
}

void ScrollAHundredPages(benchmark::State& state) {
    for (auto _ : state) {
        double one = std::numeric_limits<double>::infinity(), hundred = one;
        for (int round = 0; round < 2; ++round) {
            const Sweeps few = ScrollingWithPages(1), many = ScrollingWithPages(100);
            one = std::min(one, few.seconds);
            hundred = std::min(hundred, many.seconds);
            const std::string run = std::to_string(round + 1);
            state.counters["1 page s, run " + run] = few.seconds;
            state.counters["100 pages s, run " + run] = many.seconds;
            state.counters["1 page texture MB, run " + run] = few.pictureMb;
            state.counters["100 pages texture MB, run " + run] = many.pictureMb;
        }
        state.counters["1 page s"] = one;
        state.counters["100 pages s"] = hundred;
        bench::Verdict(state, "a scrolling frame of YouTube at 100 pages of 20 / at 1 page", hundred / one, 1.2);
    }
}
BENCHMARK(ScrollAHundredPages)->Iterations(1);

/// The bytes of texture that the subscribed channels hold once every one of so many has its own picture, and the list
/// has been scrolled through to its end.
double TextureBytesWithChannelPictures(int count) {
    YoutubeRig rig;
    nlohmann::json channels = nlohmann::json::array();
    const auto clips = rig.fixture.Folder() / "clips";
    for (int index = 0; index < count; ++index) {
        const std::string picture = fmt::format("channel{}.png", index);
        std::filesystem::copy_file(clips / "account.png", clips / picture);
        channels.push_back({{"channelId", fmt::format("UC{}", index)},
                            {"authorName", fmt::format("Channel {}", index)},
                            {"authorThumbnails", {{{"url", rig.fixture.Clip(picture)}}}}});
    }
    rig.fixture.replies = {{"login", {{"userCode", "C"}, {"verificationUrl", "https://a/"}, {"signedInAfter", 0}}},
                           {"lists", {{"getChannels", {channels}}}}};
    const auto result = rig.Data() / "result";
    rig.Run([&](App& app) {
        WaitForLoginState(app, YouTubeLoginState::SUCCESS);
        app.Click("ChannelYoutube");
        app.Click("ChannelYouTubeSubscription");
        app.Click("YoutubeChannelsTab");
        FileScrollView& list = ListOf(ScrollViewType::YoutubeSubscriptionChannels);
        const auto isLoaded = [&] {
            return list.GetNeedShowListCount() == count &&
                   YoutubeManager::DirectoryPictureCount() == static_cast<std::size_t>(count);
        };
        if (!app.Until(isLoaded, std::chrono::seconds(300))) std::abort();
        app.PointAt(list.Object());
        if (!app.Until(
                [&] {
                    app.PushStick({0, -1}, 0.5);
                    return list.IsScrollOnBottom();
                },
                std::chrono::seconds(600))) {
            std::abort();
        }
        app.Step(10);
        WriteFile(result, fmt::to_string(platform::textures::BytesInUse()));
    });
    return std::stod(ReadFile(result));
}

void AThousandChannelPictures(benchmark::State& state) {
    for (auto _ : state) {
        const double hundred = TextureBytesWithChannelPictures(100);
        const double thousand = TextureBytesWithChannelPictures(1000);
        state.counters["bytes_100"] = hundred;
        state.counters["bytes_1000"] = thousand;
        bench::Verdict(state, "texture bytes with 1000 channel pictures / with 100", thousand / hundred, 1.2);
    }
}
BENCHMARK(AThousandChannelPictures)->Iterations(1);

}  // namespace
}  // namespace test
