#include <ctime>
#include <sstream>

#include <poll.h>
#include <unistd.h>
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

constexpr int SweepCount = 12;

/// Two apps' turns at their sweeps. A shared machine changes its pace from one second to the next (the same sweeps
/// have taken 0.15 s of the main thread's CPU in one second and 0.25 s in the next), so two apps that sweep one after
/// the other can be measured at different paces; taking turns a sweep at a time, both are measured at the same.
class Turns {
public:
    Turns() {
        if (pipe(_toSecond) != 0 || pipe(_toFirst) != 0) throw std::runtime_error("No pipe for the turns");
    }
    ~Turns() {
        for (const int end : {_toSecond[0], _toSecond[1], _toFirst[0], _toFirst[1]}) close(end);
    }

    /// In each child, before its script.
    void Take(bool isFirst) { _isFirst = isFirst; }

    /// The second app says that it is ready; the first waits for that before its first sweep.
    void Ready() {
        if (!_isFirst) Pass();
    }
    /// Waits for this app's turn. The other app loads 100 pages in well under this; one that died never passes.
    void Await() {
        pollfd turn{_isFirst ? _toFirst[0] : _toSecond[0], POLLIN, 0};
        char token = 0;
        if (poll(&turn, 1, 300'000) != 1 || read(turn.fd, &token, 1) != 1) std::abort();
    }
    /// Hands the turn to the other app.
    void Pass() {
        const char token = 0;
        if (write(_isFirst ? _toSecond[1] : _toFirst[1], &token, 1) != 1) std::abort();
    }

private:
    int _toSecond[2] = {-1, -1};
    int _toFirst[2] = {-1, -1};
    bool _isFirst = true;
};

/// A script that fills the Home tab with so many pages of 20 videos, then sweeps it in turns with the other app, and
/// leaves the main thread's time for the sweeps in `result`.
AppRig::Script ScrollingWithPages(YoutubeRig& rig, int pages, Turns& turns, bool isFirst) {
    nlohmann::json replies = nlohmann::json::array();
    for (int page = 0; page < pages; ++page) replies.push_back(YoutubeFixture::Videos(page * 20, 20));
    rig.fixture.replies = {{"login", {{"userCode", "C"}, {"verificationUrl", "https://a/"}, {"signedInAfter", 0}}},
                           {"lists", {{"getHomeFeeds", replies}}}};
    return [&rig, pages, &turns, isFirst](App& app) {
        turns.Take(isFirst);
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
        turns.Ready();
        double seconds = 0;
        for (int sweep = 0; sweep < SweepCount; ++sweep) {
            turns.Await();
            // Under callgrind (`--instr-atstart=no`), only the sweeps are counted, in instructions, whatever the load.
            CALLGRIND_START_INSTRUMENTATION;
            seconds += ThreadSeconds([&] { app.PushStick({0, sweep % 2 ? -1.0f : 1.0f}, 1.0); });
            CALLGRIND_STOP_INSTRUMENTATION;
            turns.Pass();
        }
        WriteFile(rig.Data() / "result",
                  fmt::format("{} {}", seconds, static_cast<double>(platform::textures::BytesInUse() - bytes) / 1e6));
    };
}

Sweeps Measured(YoutubeRig& rig) {
    Sweeps sweeps;
    std::istringstream(ReadFile(rig.Data() / "result")) >> sweeps.seconds >> sweeps.pictureMb;
    return sweeps;
}

void ScrollAHundredPages(benchmark::State& state) {
    for (auto _ : state) {
        // Each round's two apps were measured at the same pace, so the rounds' sums are compared.
        double one = 0, hundred = 0;
        for (int round = 0; round < 2; ++round) {
            YoutubeRig fewRig, manyRig;
            Turns turns;
            const AppRig::Script few = ScrollingWithPages(fewRig, 1, turns, true);
            const AppRig::Script many = ScrollingWithPages(manyRig, 100, turns, false);
            fewRig.RunBeside(manyRig, few, many);
            const Sweeps fewSweeps = Measured(fewRig), manySweeps = Measured(manyRig);
            one += fewSweeps.seconds;
            hundred += manySweeps.seconds;
            const std::string run = std::to_string(round + 1);
            state.counters["1 page s, run " + run] = fewSweeps.seconds;
            state.counters["100 pages s, run " + run] = manySweeps.seconds;
            state.counters["1 page texture MB, run " + run] = fewSweeps.pictureMb;
            state.counters["100 pages texture MB, run " + run] = manySweeps.pictureMb;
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
