// Media servers faked in their thousands by one host of a second network, with the whole app running.

#include <iostream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "peers/dlna/MediaServers.h"
#include "platform/native/dlna/ControlPoint.h"
#include "shares/NetworkDeviceInfo.h"
#include "support/AppRig.h"
#include "support/OwnTime.h"
#include "support/Process.h"

namespace test {
namespace {

using namespace RidizuZO;

long CountOf(const std::string& text, std::string_view start) {
    long count = 0;
    for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) ++count;
    return count;
}

long Fakes() {
    long count = 0;
    for (const RecordPtr& device : DataBaseManager::Singleton()->GetDevicesByType("DLNA")) {
        if (device && device->FileName().starts_with("Flood ")) ++count;
    }
    return count;
}

/// 2,000 servers announced over and over: the Network channel takes the few that one host may hold, its picture goes
/// on with its longest frame under 50 ms, and after a restart none of them is in the library.
TEST(DlnaFlood, FakeServersFreezeNoFrameAndAreGoneAfterARestart) {
    const PrivateNetwork network("dlfa");
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    ASSERT_TRUE(network.EnterClient());
    AppRig rig;
    rig.beforeStart = [] { PlayerPrefsSetting::SetIsDlnaDiscovery(true); };
    rig.Run([&](App& app) {
        app.Click("ChannelNetwork");
        app.Step(30);
        using Clock = std::chrono::steady_clock;
        // Frames are timed by the main thread's own clock, without the waits for a processor of a busy machine. The
        // same frames without the flood, for comparison.
        std::chrono::nanoseconds quiet{};
        for (int frames = 0; frames < 300; ++frames) {
            const auto start = OwnTime();
            app.Step(1);
            quiet = std::max(quiet, OwnTime() - start);
        }
        Process flood(fmt::format("ip netns exec {} python3 {}/dlna/ssdp_flood.py {} 8301 2000", network.Server(),
                                  ZORVIX_PEERS, network.ServerAddress()));
        std::chrono::nanoseconds longest{};
        int frames = 0;
        const auto frame = [&] {
            const auto start = OwnTime();
            app.Step(1);
            longest = std::max(longest, OwnTime() - start);
            ++frames;
        };
        const auto rounds = [&] { return CountOf(flood.Output(), "round "); };
        // Until the host's share of servers is in the library, and then for three more rounds of the flood.
        const auto deadline = Clock::now() + std::chrono::minutes(2);
        while (Fakes() < static_cast<long>(platform::dlna::ControlPoint::MostServersPerHost) &&
               Clock::now() < deadline && flood.IsRunning()) {
            frame();
        }
        ASSERT_EQ(Fakes(), static_cast<long>(platform::dlna::ControlPoint::MostServersPerHost)) << flood.Errors();
        const long seen = rounds();
        while (rounds() < seen + 3 && Clock::now() < deadline && flood.IsRunning()) frame();
        ASSERT_GE(rounds(), seen + 3) << flood.Errors();
        for (int after = 0; after < 60; ++after) frame();
        const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(longest).count();
        std::cout << "The longest frame during the flood: " << milliseconds << " ms of " << frames
                  << " frames; without it: " << std::chrono::duration_cast<std::chrono::milliseconds>(quiet).count()
                  << " ms of 300\n";
        EXPECT_LT(longest, BuildSlowdown * std::chrono::milliseconds(50)) << milliseconds << " ms";
        EXPECT_EQ(Fakes(), static_cast<long>(platform::dlna::ControlPoint::MostServersPerHost));
        EXPECT_EQ(CountOf(flood.Output(), "served "),
                  static_cast<long>(platform::dlna::ControlPoint::MostServersPerHost));
    });
    rig.Run([&](App& app) {
        app.Step(2);
        EXPECT_EQ(Fakes(), 0);
    });
}

}  // namespace
}  // namespace test
