/*
 * Measures the app's frames against a local peer that plays the device API, once while it polls
 * 500 rooms and 1,000 friends and once while 25,000 friend requests arrive. An AppRig runs the
 * app; its beforeStart hook stores the peer's address and the user in the preferences, and the
 * figures come back as text in a result file that is read after Run returns. The polling benchmark
 * compares two runs in thread time, and the request benchmark takes the longest frame of one run
 * in wall-clock time.
 */
#include <algorithm>
#include <ctime>
#include <sstream>

#include "Verdict.h"
#include "foundation/ActionManager.h"
#include "platform/system/Preferences.h"
#include "platform/ui/graphics/Text.h"
#include "rooms/DeviceApiPeer.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/api/DeviceApiReplies.h"
#include "rooms/friends/AddFriendsScrollView.h"
#include "rooms/friends/FriendsAndAddFriendsPanel.h"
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
    // With a null peer nothing is stored, and the same clicks and frames make the reference run.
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
        // Waiting for all 500 rooms keeps their first load out of the measured frames; the
        // reference has none to wait for.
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
        // Of the 1,080 sorted frames this takes index 972, which leaves 107 after it, and then the
        // last, which is the slowest.
        WriteFile(result, fmt::format("{} {}", frames[frames.size() * 9 / 10], frames.back()));
    });
    // Read in the order written, the percentile and then the worst, both in seconds.
    std::istringstream figures(ReadFile(result));
    std::pair<double, double> p90AndWorst;
    figures >> p90AndWorst.first >> p90AndWorst.second;
    return p90AndWorst;
}

void RoomsAndFriendsPolls(benchmark::State& state) {
    DeviceApiPeer peer;
    const int ada = peer.AddUser("7001", "Ada");
    Json users = Json::array();
    // The platform IDs run from 90000 to 90999, clear of Ada's 7001, and every third friend is
    // online, 334 in all.
    for (int i = 0; i < 1000; ++i) {
        users.push_back({{"platform_id", std::to_string(90000 + i)},
                         {"name", fmt::format("Friend {:04}", i)},
                         {"online", i % 3 == 0}});
    }
    peer.MakeFriends(ada, peer.AddUsers(users));
    // Each room has a creation time of its own, from 0 for room0 to 499000 for room499, so none
    // tie when ordered by it.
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
        // Noise can make the polled run the quicker one: 3.8 ms against 4 ms would give -0.2,
        // which counts as 0.
        bench::Verdict(state, "main thread, 90th percentile of a frame, ms more than without rooms",
                       std::max(0.0, polled.first - reference.first) * 1000, 1);
    }
}
BENCHMARK(RoomsAndFriendsPolls)->Iterations(1)->Unit(benchmark::kSecond);

/// The longest frame, in ms of the wall clock, from the moment that 25,000 friend requests are announced while the Add
/// Friends tab shows until every request in view has its tile, and a second after.
void FriendRequestsArrive(benchmark::State& state) {
    constexpr int Requests = 25000;
    DeviceApiPeer peer;
    const int ada = peer.AddUser("7001", "Ada");
    Json users = Json::array();
    for (int i = 0; i < Requests; ++i) {
        users.push_back({{"platform_id", std::to_string(100000 + i)}, {"name", fmt::format("Asker {:05}", i)}});
    }
    const std::vector<int> askers = peer.AddUsers(users);
    for (auto _ : state) {
        AppRig rig;
        rig.beforeStart = [&peer] {
            preferences::SetString("DeviceApiBaseUrl", peer.BaseUrl());
            preferences::SetString("PushEndpoint", peer.BaseUrl() + "graphql");
            preferences::SetString("PlatformUserId", "7001");
            preferences::SetString("PlatformUserName", "Ada");
        };
        const auto result = rig.Data() / "result";
        rig.Run([&](App& app) {
            MainProcedure::Singleton()->IsSubAccount = false;
            ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
            (void)app.Until([] { return MultiPlayerManager::Singleton()->ZorvixUserID != 0; });
            app.Click("ChannelPubRooms");
            app.Click("AddFriendsTab");
            // The channel carries the peer's own number for Ada, not her platform ID. The push has
            // to wait for the subscription, or it could go out with nobody listening.
            const std::string channel = "user_" + std::to_string(ada);
            (void)app.Until([&] { return peer.Control("subscribers").value(channel, 0) == 1; });
            // The peer holds all the requests before the push goes out, so a fetch that the push
            // sets off finds them. The push itself names only the first asker.
            peer.Control("friend-requests", {{"receiver", ada}, {"senders", askers}});
            peer.Push(ada, "add_friend_request", {{"user_id", askers.front()}});
            const auto& view = *FriendsAndAddFriendsPanel::Singleton()->Object().GetInChildren<AddFriendsScrollView>();
            using Clock = std::chrono::steady_clock;
            // The braces start it at zero; without them a local duration has no defined value.
            Clock::duration longest{};
            const auto frame = [&] {
                const auto start = Clock::now();
                app.Step();
                longest = std::max(longest, Clock::now() - start);
            };
            const auto deadline = Clock::now() + std::chrono::minutes(2);
            // The reader keeps the first of a longer list.
            const int shown = std::min(Requests, static_cast<int>(deviceapi::MaxListSize));
            while (!(view.RequestCount() == shown && view.IsFilled()) && Clock::now() < deadline) frame();
            // These frames go through the same lambda, so work put off until after the tiles are
            // filled still counts towards the longest.
            for (int after = 0; after < 72; ++after) frame();
            // When the requests have not arrived by the deadline the result is infinity, so a run
            // that timed out cannot pass for a quick one. It is written as "inf", which std::stod
            // reads back as infinity.
            const bool arrived = view.RequestCount() == shown;
            WriteFile(result, fmt::format("{}", arrived ? std::chrono::duration<double, std::milli>(longest).count()
                                                        : std::numeric_limits<double>::infinity()));
        });
        bench::Verdict(state, "longest frame while 25,000 friend requests arrive in the Add Friends tab, ms",
                       std::stod(ReadFile(result)), 50);
    }
}
BENCHMARK(FriendRequestsArrive)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace test
