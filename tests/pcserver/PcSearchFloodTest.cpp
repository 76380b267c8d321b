// Answers to the older PCs' search, forged in their thousands by one host of a second network.

#include <iostream>

#include <gtest/gtest.h>

#include "foundation/settings/PlayerPrefsSetting.h"
#include "pcserver/OldQuillcastManager.h"
#include "pcserver/PcServerRecords.h"
#include "peers/dlna/MediaServers.h"
#include "support/AppRig.h"
#include "support/OwnTime.h"
#include "support/Process.h"

namespace test {
namespace {

using namespace RidizuZO;

/// 20,000 forged answers: the list keeps the honest PC, takes few of the host's forgeries and none that name another
/// host, and the picture goes on, its longest frame under 50 ms.
TEST(LegacyPcSearch, AFloodOfForgedAnswersFillsNoListAndFreezesNoFrame) {
    const PrivateNetwork network("pcfl");
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    const std::string prefix = network.ServerAddress().substr(0, network.ServerAddress().rfind('.'));
    const std::string headset = prefix + ".2";
    ASSERT_TRUE(network.EnterClient());
    AppRig rig;
    rig.beforeStart = [] { PlayerPrefsSetting::SetQuillcastSearchAddress("255.255.255.255"); };
    rig.Run([&](App& app) {
        app.Click("ChannelNetwork");
        app.Step(30);
        Process flood("ip netns exec " + network.Server() + " python3 " + PC_PEERS + "/legacy/search_flood.py " +
                      network.ServerAddress() + " " + headset + " 20000");
        // By the main thread's own clock, without the waits for a processor of a busy machine.
        std::chrono::nanoseconds longest{};
        const auto frame = [&] {
            const auto start = OwnTime();
            app.Step(1);
            longest = std::max(longest, OwnTime() - start);
        };
        while (flood.IsRunning()) frame();
        ASSERT_EQ(flood.Output(), "sent\n") << flood.Errors();
        for (int frames = 0; frames < 60; ++frames) frame();  // What came last is taken in these.
        const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(longest).count();
        std::cout << "The longest frame during the flood: " << milliseconds << " ms\n";
        EXPECT_LT(longest, BuildSlowdown * std::chrono::milliseconds(50)) << milliseconds << " ms";

        const auto pcs = OldQuillcastManager::Singleton()->CurrentOldQuillcasts();
        EXPECT_EQ(pcs.size(), static_cast<std::size_t>(OldQuillcastManager::MostPcsPerHost));
        ASSERT_FALSE(pcs.empty());
        EXPECT_EQ(pcs.front()->ServerComputerName, "Honest PC");
        for (const auto& pc : pcs) EXPECT_EQ(pc->Ip, network.ServerAddress()) << pc->ServerComputerName;
    });
}

}  // namespace
}  // namespace test
