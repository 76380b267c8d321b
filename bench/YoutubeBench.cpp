#include <ctime>

#include "Verdict.h"
#include "platform/render/TextureMemory.h"
#include "youtube/YoutubeManager.h"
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
