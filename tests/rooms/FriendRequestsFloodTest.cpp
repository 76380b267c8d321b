#include <gmock/gmock.h>

#include "foundation/ActionManager.h"
#include "platform/system/Preferences.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/graphics/Text.h"
#include "rooms/DeviceApiPeer.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/friends/AddFriendsScrollView.h"
#include "rooms/friends/FriendsAndAddFriendsPanel.h"
#include "rooms/friends/PlayerItemEvent.h"
#include "shell/MainProcedure.h"
#include "shell/widgets/SpriteButton.h"
#include "support/AppRig.h"
#include "support/OwnTime.h"

namespace RidizuZO {
namespace {

using namespace test;
using Json = DeviceApiPeer::Json;

/// Thousands of friend requests that arrive while the Add Friends tab shows, to the app as Ada against the stand-in.
class ManyRequests : public testing::TestWithParam<int> {
protected:
    ManyRequests() {
        rig.beforeStart = [this] {
            preferences::SetString("DeviceApiBaseUrl", peer.BaseUrl());
            preferences::SetString("PushEndpoint", peer.BaseUrl() + "graphql");
            preferences::SetString("PlatformUserId", "7001");
            preferences::SetString("PlatformUserName", "Ada");
        };
    }

    static void OpenAddFriends(App& app) {
        MainProcedure::Singleton()->IsSubAccount = false;
        ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
        ASSERT_TRUE(app.Until([] { return MultiPlayerManager::Singleton()->ZorvixUserID != 0; }));
        app.Click("ChannelPubRooms");
        app.Click("AddFriendsTab");
    }
    static AddFriendsScrollView& Requests() {
        return *FriendsAndAddFriendsPanel::Singleton()->Object().GetInChildren<AddFriendsScrollView>();
    }
    /// The request tile in use that shows this name, if one does.
    static PlayerItemEvent* TileOf(App& app, const std::string& name) {
        for (PlayerItemEvent* tile : app.Find("FriendsRequestBox/Content/Items").GetAllInChildren<PlayerItemEvent>()) {
            if (tile->Object().IsActive() && tile->Player() && tile->Player()->name == name) return tile;
        }
        return nullptr;
    }
    static std::string Asker(int row) { return fmt::format("Asker {:05}", row); }

    DeviceApiPeer peer;
    AppRig rig;
};

/// The list comes without a frame of 50 ms, has tiles only for the rows in view, which it takes from its pool as it
/// scrolls, and is as tall as all of its rows. Answers given with the mouse stay in sight after scrolling, on their
/// own players only, and a folded section has no tiles.
TEST_P(ManyRequests, ArriveWithoutAFrameOfFiftyMillisecondsAndScrollThroughAPageOfTiles) {
    // Every request is listed, however many there are: each is someone waiting for an answer.
    const int count = GetParam();
    const int ada = peer.AddUser("7001", "Ada");
    Json users = Json::array();
    for (int i = 0; i < count; ++i) users.push_back({{"platform_id", std::to_string(100000 + i)}, {"name", Asker(i)}});
    const std::vector<int> askers = peer.AddUsers(users);
    rig.Run([&](App& app) {
        OpenAddFriends(app);
        const std::string channel = "user_" + std::to_string(ada);
        ASSERT_TRUE(app.Until([&] { return peer.Control("subscribers").value(channel, 0) == 1; }));
        peer.Control("friend-requests", {{"receiver", ada}, {"senders", askers}});
        peer.Push(ada, "add_friend_request", {{"user_id", askers.front()}});

        using Clock = std::chrono::steady_clock;
        // By the main thread's own clock, without the waits for a processor of a busy machine.
        std::chrono::nanoseconds longest{};
        int frames = 0;
        const auto frame = [&] {
            const auto start = OwnTime();
            app.Step();
            longest = std::max(longest, OwnTime() - start);
            ++frames;
        };
        const auto deadline = Clock::now() + std::chrono::minutes(2);
        while (!(Requests().RequestCount() == count && Requests().IsFilled()) && Clock::now() < deadline) frame();
        for (int after = 0; after < 30; ++after) frame();
        ASSERT_EQ(Requests().RequestCount(), count);
        const double milliseconds = std::chrono::duration<double, std::milli>(longest).count();
        std::cout << fmt::format("{} requests: the longest of {} frames took {:.1f} ms\n", count, frames, milliseconds);
        EXPECT_LT(milliseconds, BuildSlowdown * 50);

        // A page of tiles: as many rows as the viewport holds and one cut at each edge, at most.
        ScrollRect& scroll = app.Find("AddFriendsScrollView").Require<ScrollRect>();
        const int page = static_cast<int>(scroll.Viewport().Height() / 76) + 2;
        EXPECT_GT(Requests().RequestTileCount(), 2);
        EXPECT_LE(Requests().RequestTilesMade(), page);
        EXPECT_NEAR(RectOf(app.Find("FriendsRequestBox/Content/Items")).Height(), 76.0f * count - 4, 1);
        ASSERT_NE(TileOf(app, Asker(0)), nullptr);
        ASSERT_NE(TileOf(app, Asker(1)), nullptr);
        EXPECT_EQ(TileOf(app, Asker(page)), nullptr);
        app.SavePicture(testing::TempDir() + fmt::format("friends-{}-requests.png", count));

        app.Click(TileOf(app, Asker(0))->Parts().accept->Object());
        app.Click(TileOf(app, Asker(1))->Parts().deny->Object());
        ASSERT_TRUE(app.Until([&] {
            return TileOf(app, Asker(0))->Parts().messageSendIcon->IsActive() &&
                   TileOf(app, Asker(1))->Parts().messageSendIcon->IsActive();
        }));
        const auto answer = [&](const std::string& method, const std::string& path) {
            const Json calls = peer.Requests(method, path);
            return calls.size() == 1 ? Json::parse(calls[0]["body"].get<std::string>())["fid"] : Json();
        };
        EXPECT_EQ(answer("POST", "/api/v1/friend/approval"), askers[0]);
        EXPECT_EQ(answer("DELETE", "/api/v1/friend/req"), askers[1]);

        // The name of a row, in the list as it is now: a poll may have taken the answered requests out.
        const auto nameAt = [](int row) {
            const auto& list = *MultiPlayerManager::Singleton()->LastFriendRequests();
            return list[std::min<std::size_t>(row, list.size() - 1)]->name.value_or("");
        };
        for (const int row : {count / 2, count - 1, 0}) {
            scroll.Content().SetAnchoredY(76.0f * static_cast<float>(row));
            ASSERT_TRUE(app.Until([&] { return Requests().IsFilled() && TileOf(app, nameAt(row)); })) << row;
            EXPECT_LE(Requests().RequestTilesMade(), page) << row;
            if (row == count / 2) app.SavePicture(testing::TempDir() + fmt::format("friends-{}-middle.png", count));
            // Until a poll drops them, the answered requests say so, and no other tile does.
            const bool polled = MultiPlayerManager::Singleton()->LastFriendRequests()->front()->name != Asker(0);
            for (PlayerItemEvent* tile :
                 app.Find("FriendsRequestBox/Content/Items").GetAllInChildren<PlayerItemEvent>()) {
                if (!tile->Object().IsActive()) continue;
                const bool answered = tile->Player()->name == Asker(0) || tile->Player()->name == Asker(1);
                EXPECT_EQ(tile->Parts().messageSendIcon->IsActive(), answered && !polled)
                    << tile->Player()->ShownName();
                EXPECT_EQ(tile->Parts().accept->Object().IsActive(), !answered) << tile->Player()->ShownName();
            }
        }

        // The stick scrolls the list as a user does, through the same page of tiles.
        app.PointAt(TileOf(app, nameAt(1))->Object());
        app.PushStick({0, -1}, 1);
        app.Advance(1);
        const float scrolled = scroll.Content().AnchoredPosition().y;
        EXPECT_GT(scrolled, 76);
        ASSERT_TRUE(app.Until([&] { return Requests().IsFilled(); }));
        EXPECT_NE(TileOf(app, nameAt(static_cast<int>(scrolled / 76) + 1)), nullptr);
        EXPECT_LE(Requests().RequestTilesMade(), page);
        scroll.Content().SetAnchoredY(0);

        SceneObject& header = app.Find("FriendsRequestBox/Content/Header");
        app.Click(header);
        app.Advance(0.31);
        EXPECT_EQ(Requests().RequestTileCount(), 0);
        app.Click(header);
        app.Advance(0.31);
        EXPECT_TRUE(app.Until([&] { return Requests().IsFilled() && TileOf(app, nameAt(0)); }));
    });
}

INSTANTIATE_TEST_SUITE_P(FriendRequests, ManyRequests, testing::Values(2500, 25000));

}  // namespace
}  // namespace RidizuZO
