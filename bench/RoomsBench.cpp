#include <algorithm>
#include <ctime>
#include <sstream>

#include "Verdict.h"
#include "foundation/ActionManager.h"
#include "platform/system/Preferences.h"
#include "rooms/DeviceApiPeer.h"
#include "rooms/MultiPlayerManager.h"
#include "shell/MainProcedure.h"
#include "support/AppRig.h"

namespace test {
namespace {

using namespace RidizuZO;
using Json = DeviceApiPeer::Json;

/// The 90th percentile of the main thread's time in a frame, over frames that span several polls, with the public
/// rooms and the friends panel open.
std::pair<double, double> FrameP90(const DeviceApiPeer* peer) {
    AppRig rig;
    rig.beforeStart = [peer] {
        if (!peer) return;
        preferences::SetString("DeviceApiBaseUrl", peer->BaseUrl());
        preferences::SetString("PlatformUserId", "7001");
        preferences::SetString("PlatformUserName", "Ada");
    };
    const auto result = rig.Data() / "result";
    rig.Run([&](App& app) {
        MainProcedure::Singleton()->IsSubAccount = false;
        ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
        app.Click("ChannelPubRooms");
        if (peer) {
            (void)app.Until([] { return MultiPlayerManager::Singleton()->RoomList().size() == 500; });
        }
        app.Click("FriendsTab");
        app.Step(60);
        std::vector<double> frames;
        // About five polls of each list, paced as the app paces them.
        for (int frame = 0; frame < 72 * 15; ++frame) {
            const double start = bench::ThreadClock();
            app.Step();
            frames.push_back(bench::ThreadClock() - start);
        }
        std::ranges::sort(frames);
        WriteFile(result, fmt::format("{} {}", frames[frames.size() * 9 / 10], frames.back()));
    });
    std::istringstream figures(ReadFile(result));
    std::pair<double, double> p90AndWorst;
    figures >> p90AndWorst.first >> p90AndWorst.second;
    return p90AndWorst;
}

void RoomsAndFriendsPolls(benchmark::State& state) {
    DeviceApiPeer peer;
    const int ada = peer.AddUser("7001", "Ada");
    Json users = Json::array();
    for (int i = 0; i < 1000; ++i) {
        users.push_back({{"platform_id", std::to_string(90000 + i)},
                         {"name", fmt::format("Friend {:04}", i)},
                         {"online", i % 3 == 0}});
    }
    peer.MakeFriends(ada, peer.AddUsers(users));
    for (int i = 0; i < 500; ++i) {
        peer.AddRoom({{"room_id", fmt::format("room{}", i)},
                      {"name", fmt::format("Room {}", i)},
                      {"create_time", 1000 * i},
                      {"uids", {1, 2, 3}}});
    }
    for (auto _ : state) {
        const auto reference = FrameP90(nullptr);
        const auto polled = FrameP90(&peer);
        state.counters["worst_ms"] = polled.second * 1000;
        state.counters["worst_reference_ms"] = reference.second * 1000;
        bench::Verdict(state, "main thread, 90th percentile of a frame, ms more than without rooms",
                       std::max(0.0, polled.first - reference.first) * 1000, 1);
    }
}
BENCHMARK(RoomsAndFriendsPolls)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace test
