// Answers to the older PCs' search, forged in their thousands by one host of a second network.

#include <algorithm>
#include <filesystem>
#include <iostream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "foundation/settings/PlayerPrefsSetting.h"
#include "pcserver/OldQuillcastManager.h"
#include "pcserver/PcServerRecords.h"
#include "peers/dlna/MediaServers.h"
#include "support/AppRig.h"
#include "support/Files.h"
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

std::uintmax_t LogBytes(const std::filesystem::path& data) {
    std::uintmax_t bytes = 0;
    if (!std::filesystem::is_directory(data / "Log")) return 0;
    for (const auto& file : std::filesystem::directory_iterator(data / "Log")) {
        if (file.is_regular_file()) bytes += file.file_size();
    }
    return bytes;
}

/// Fake PCs from eight addresses fill the list; a real PC that answers from a ninth is listed within 5 s, beside most
/// of them. 20,000 forged answers then leave a line or two in the log, not one each.
TEST(LegacyPcSearch, FakePcsOfFewAddressesKeepNoRealPcOutAndAFloodIsLoggedOnce) {
    const PrivateNetwork network("pcfk");
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    const std::string prefix = network.ServerAddress().substr(0, network.ServerAddress().rfind('.'));
    const std::string headset = prefix + ".2";
    std::vector<std::string> fakers;
    for (int n = 0; n < 9; ++n) {
        fakers.push_back(fmt::format("{}.{}", prefix, 20 + n));
        ASSERT_EQ(Shell(fmt::format("ip -n {} addr add {}/24 dev {} && echo added", network.Server(), fakers.back(),
                                    network.ServerInterface())),
                  "added\n");
    }
    const std::string real = fakers.back();
    fakers.pop_back();
    const auto send = [&](const std::string& words) {
        Process sender("ip netns exec " + network.Server() + " python3 " + PC_PEERS + "/legacy/search_flood.py " +
                       words);
        EXPECT_EQ(sender.Wait(), 0) << sender.Errors();
        return sender.Output();
    };
    ASSERT_TRUE(network.EnterClient());
    AppRig rig;
    rig.beforeStart = [] { PlayerPrefsSetting::SetQuillcastSearchAddress("255.255.255.255"); };
    rig.Run([&](App& app) {
        const auto pcs = [] { return OldQuillcastManager::Singleton()->CurrentOldQuillcasts(); };
        for (const std::string& faker : fakers) {
            EXPECT_EQ(send(fmt::format("--fakes {} {} 10", faker, headset)), "sent\n");
        }
        ASSERT_TRUE(app.Until([&] { return pcs().size() == OldQuillcastManager::MostPcs; }));

        EXPECT_EQ(send(fmt::format("{} {} 0", real, headset)), "sent\n");
        const auto start = std::chrono::steady_clock::now();
        const auto isListed = [&] {
            return std::ranges::any_of(pcs(), [](const auto& pc) { return pc->ServerComputerName == "Honest PC"; });
        };
        ASSERT_TRUE(app.Until(isListed));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        // The fakes answer again, and the real PC keeps its place.
        for (const std::string& faker : fakers) send(fmt::format("--fakes {} {} 10", faker, headset));
        app.Step(60);
        EXPECT_TRUE(isListed());
        EXPECT_EQ(pcs().size(), OldQuillcastManager::MostPcs);

        app.Step(30);
        const std::uintmax_t before = LogBytes(rig.Data());
        EXPECT_EQ(send(fmt::format("{} {} 20000", fakers.front(), headset)), "sent\n");
        app.Step(120);
        EXPECT_LT(LogBytes(rig.Data()) - before, 4096U);
    });
}

}  // namespace
}  // namespace test
