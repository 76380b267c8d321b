/*
 * Runs the whole app as Ada against a test server and works the friends panel as a user would, by
 * clicking objects found by name and setting texts in fields. The fixture points the app at the
 * server through preferences before it starts, and OpenRooms then waits for sign-in and opens the
 * rooms, which nearly all else depends on. Bob acts from outside by direct HTTP calls, and his
 * deeds reach the panel through pushes and polls. So the tests wait with Until for whatever comes
 * over the network, step a few frames for layout, and check both the tiles on screen and the
 * server's log.
 */
#include <algorithm>

#include <gmock/gmock.h>

#include "foundation/ActionManager.h"
#include "platform/core/FileIo.h"
#include "platform/net/FileServer.h"
#include "platform/render/Texture.h"
#include "platform/system/Preferences.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/text/Localization.h"
#include "platform/ui/text/TextLayout.h"
#include "rooms/DeviceApiPeer.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/friends/AddFriendsScrollView.h"
#include "rooms/friends/FriendsAndAddFriendsPanel.h"
#include "rooms/friends/FriendsScrollView.h"
#include "rooms/friends/PlayerItemEvent.h"
#include "rooms/player/PlayerScript.h"
#include "rooms/player/PlayerTemplate.h"
#include "shell/MainProcedure.h"
#include "shell/widgets/SpriteButton.h"
#include "support/AppRig.h"
#include "support/Files.h"
#include "textentry/ZorVixKeyboardManager.h"
#include "textentry/field/ZorVixInputField.h"

namespace RidizuZO {
namespace {

using namespace test;
using Json = DeviceApiPeer::Json;

/// The app as Ada, against the stand-in, with the public rooms and so the friends panel open.
class FriendsPanel : public testing::Test {
protected:
    FriendsPanel() {
        // The hook runs before the app starts, which is when the addresses and the platform user
        // have to be in place. A test that needs more settings wraps this hook or replaces it.
        rig.beforeStart = [this] {
            preferences::SetString("DeviceApiBaseUrl", peer.BaseUrl());
            preferences::SetString("PushEndpoint", peer.BaseUrl() + "graphql");
            preferences::SetString("PlatformUserId", "7001");
            preferences::SetString("PlatformUserName", "Ada");
        };
    }

    static void OpenRooms(App& app) {
        MainProcedure::Singleton()->IsSubAccount = false;
        ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
        // The uid is 0 until sign-in is done. An assertion that fails in this helper leaves just
        // the helper, and the test's body goes on.
        ASSERT_TRUE(app.Until([] { return MultiPlayerManager::Singleton()->ZorvixUserID != 0; }));
        app.Click("ChannelPubRooms");
        app.Find("FriendsPanel");
    }

    // Dereferences without a check, so it may be used only once the panel exists, that is after
    // OpenRooms.
    static FriendsScrollView& Friends() { return *FriendsScrollViewOf(); }
    static FriendsScrollView* FriendsScrollViewOf() {
        return FriendsAndAddFriendsPanel::Singleton()->Object().GetInChildren<FriendsScrollView>();
    }

    /// Bob, signed in over plain HTTP: his token and uid.
    std::pair<std::string, int> SignInBob() const {
        // Bob's platform id is 8002 throughout. Other tests rely on it, for the players one may
        // know and for the name of his file in the platform directory.
        const Json reply =
            peer.Call("POST", "api/v1/user/login", "",
                      {{"platform", "oculus"}, {"account_info", {{"user_id", "8002"}, {"nonce", "b1"}}}});
        const std::string token = reply["token"];
        peer.Call("POST", "api/v1/user/profile", token, {{"key", "name"}, {"value", "Bob"}});
        return {token, peer.Call("GET", "api/v1/user/profile", token)["uid"].get<int>()};
    }

    // Declared before the rig, so the server is built first and destroyed last, and outlives the
    // rig that points the app at it.
    DeviceApiPeer peer;
    AppRig rig;
};

TEST_F(FriendsPanel, AThousandFriendsScrollThroughTwelveLiveRowsOnlineFirstAndTheSearchIsCaseBlind) {
    const int ada = peer.AddUser("7001", "Ada");
    Json users = Json::array();
    for (int i = 0; i < 1000; ++i) {
        // Row 500 gets the one name with an "a" in it, for the search. Rows 7, 107 and so on up to
        // 907 are online, which makes ten.
        users.push_back({{"platform_id", std::to_string(90000 + i)},
                         {"name", i == 500 ? "xABy" : fmt::format("Friend {:04}", i)},
                         {"online", i % 100 == 7}});
    }
    // The friendships exist before the app starts, so the list arrives with all thousand.
    peer.MakeFriends(ada, peer.AddUsers(users));
    rig.Run([](App& app) {
        OpenRooms(app);
        app.Click("FriendsTab");
        ASSERT_TRUE(app.Until([] { return Friends().ListCount() == 1000; }));
        app.Step(2);
        // The list has 1000 entries but just 12 tiles in use: they are made for the rows in view
        // and not for the entries.
        EXPECT_EQ(Friends().LiveTileCount(), 12);
        // The ten who are online lead, in the order of the list.
        EXPECT_TRUE(Friends().GetList()[0]->online);
        EXPECT_EQ(Friends().GetList()[0]->name, "Friend 0007");
        // Ten friends are online at indices 0 to 9, so index 10 is the first who is not.
        EXPECT_FALSE(Friends().GetList()[10]->online);
        app.SavePicture(testing::TempDir() + "friends-list.png");

        ScrollRect& scroll = app.Find("FriendsScrollView").Require<ScrollRect>();
        // Rows are 76 apart, so this offset brings row 600 to the top.
        scroll.Content().SetAnchoredY(76 * 600);
        app.Step(2);
        EXPECT_EQ(Friends().LiveTileCount(), 12);
        // This search also returns tiles that are out of use, so 12 means that scrolling has
        // reused the tiles and made no new ones.
        EXPECT_EQ(app.Find("FriendsScrollView/Content").GetAllInChildren<PlayerItemEvent>().size(), 12u);

        auto& search = app.Find("FriendsSearchField").Require<ZorVixInputField>();
        app.Click("FriendsSearchField");
        // "Friend 0000" and its like contain no "a" in either case, so the lower-case letter finds
        // "xABy" alone, by its capital A.
        search.SetText("a");
        EXPECT_EQ(Friends().ListCount(), 1);
        search.SetText("aB");
        ASSERT_EQ(Friends().ListCount(), 1);
        EXPECT_EQ(Friends().GetList()[0]->name, "xABy");
        // No one matches: the notice says so, and not that there are no friends.
        search.SetText("nobody by this name");
        EXPECT_EQ(Friends().ListCount(), 0);
        // The reference is kept because the same object carries both notices; its text is compared
        // again after the search is cleared.
        Text& title = app.Find("FriendsScrollView/ImageBackGround/Title").Require<Text>();
        EXPECT_EQ(title.GetText(), "No friend matches this name");
        EXPECT_FALSE(App::Shows("FriendsScrollView/ImageBackGround/Text"));
        app.Click("FriendsSearchClear");
        EXPECT_EQ(Friends().ListCount(), 1000);
        EXPECT_EQ(title.GetText(), "No friends yet");
    });
}

TEST_F(FriendsPanel, ARequestIsAcceptedAndTheFriendRemarkedReportedAndRemovedWithTheMouse) {
    const auto [bobToken, bob] = SignInBob();
    // The copy turns the structured binding into an ordinary variable, since not every compiler
    // lets a lambda capture a binding by reference.
    rig.Run([&, bobToken = bobToken](App& app) {
        OpenRooms(app);
        // Sent after the rooms are open, because Ada's display id is known only once she has
        // signed in.
        peer.Call("POST", "api/v1/friend/req", bobToken,
                  {{"friend_id", MultiPlayerManager::Singleton()->ZorvixDisPlayID}});
        app.Click("AddFriendsTab");
        // The push brings the request at once, long before its 30 s poll.
        ASSERT_TRUE(app.Until([] { return App::Shows("FriendsRequestBox/Content/Items/PlayerItem"); },
                              std::chrono::seconds(10)));
        app.SavePicture(testing::TempDir() + "friends-requests.png");
        app.Click("FriendsRequestBox/Content/Items/PlayerItem/PlayerTile/Accept");
        ASSERT_TRUE(app.Until(
            [] { return App::Shows("FriendsRequestBox/Content/Items/PlayerItem/PlayerTile/MessageSendIcon"); }));

        app.Click("FriendsTab");
        ASSERT_TRUE(app.Until([] { return Friends().ListCount() == 1; }));
        EXPECT_EQ(Friends().GetList()[0]->name, "Bob");
        app.Step(2);
        app.Click("FriendsScrollView/Content/PlayerItem/PlayerTile");
        // English comes last on purpose: the texts compared further down are English, so the loop
        // has to end in that language.
        for (const char* language : {"de", "ru", "fr", "es", "ja", "ko", "zh-Hans", "en"}) {
            platform::localization::SetLanguage(language);
            app.Step(2);
            EXPECT_THAT(App::SqueezedTexts(app.Find("ManageFriendPanel")), testing::IsEmpty()) << language;
        }
        app.Click("FriendRemark");
        auto& remark = app.Find("RemarkFriendPanelField").Require<ZorVixInputField>();
        // Bob has no remark yet, so the field opens empty and does not offer his name.
        EXPECT_EQ(remark.text(), "");
        // The panel opens with the VR keyboard, which a controller needs to type, and closes with it.
        EXPECT_TRUE(ZorVixKeyboardManager::Singleton()->IsKeyBoardShow());
        remark.SetText("Bobby");
        app.Click("RemarkFriendPanelOK");
        // Gives the panel and its keyboard 30 frames to close before the check.
        app.Step(30);
        EXPECT_FALSE(ZorVixKeyboardManager::Singleton()->IsKeyBoardShow());
        ASSERT_TRUE(app.Until([] { return Friends().ListCount() == 1 && Friends().GetList()[0]->remark == "Bobby"; }));

        // The menu is opened afresh from the tile for each of its actions.
        app.Click("FriendsScrollView/Content/PlayerItem/PlayerTile");
        app.Click("FriendReport");
        app.Click("ReportFriendPanelOK");  // Empty: nothing is sent.
        app.Click("FriendsScrollView/Content/PlayerItem/PlayerTile");
        app.Click("FriendReport");
        app.Find("ReportFriendPanelField").Require<ZorVixInputField>().SetText("rude");
        app.Click("ReportFriendPanelOK");
        ASSERT_TRUE(app.Until([&] { return !peer.Requests("POST", "/api/v1/user/report").empty(); }));
        // Two reports were confirmed and one was sent, so the empty one never left the app.
        EXPECT_EQ(peer.Requests("POST", "/api/v1/user/report").size(), 1u);

        app.Click("FriendsScrollView/Content/PlayerItem/PlayerTile");
        app.Click("FriendRemove");
        // The question names the display name, not the remark.
        EXPECT_THAT(app.Find("RemoveFriendPanel").GetAllInChildren<Text>()[1]->GetText(),
                    testing::HasSubstr("Bob from"));
        app.SavePicture(testing::TempDir() + "friends-remove.png");
        app.Click("RemoveFriendOK");
        ASSERT_TRUE(app.Until([] { return Friends().ListCount() == 0; }));
        // Asked with Bob's token: the friendship has to be gone on his side as well, not just from
        // Ada's list.
        EXPECT_TRUE(peer.Call("GET", "api/v1/friend", bobToken)["friends"].empty());
    });
}

/// A list that no longer holds a request takes its tile and its row away at once, in the same frame, and a uid that
/// comes twice has one row.
TEST_F(FriendsPanel, ALaterRequestListTakesTheGoneRowsAwayAtOnceAndAUidHasOneRow) {
    rig.Run([](App& app) {
        OpenRooms(app);
        app.Click("AddFriendsTab");
        // Builds a record by hand, so that the test decides exactly which list arrives and when,
        // without the server.
        const auto request = [](const char* uid, const char* name) {
            auto record = std::make_shared<RequestFriendPlayerInfo>();
            record->uid = uid;
            record->name = name;
            // Returned as a pointer to the base type, which is what the event's list holds.
            return std::shared_ptr<PlayerInfo>(record);
        };
        auto& view = *FriendsAndAddFriendsPanel::Singleton()->Object().GetInChildren<AddFriendsScrollView>();
        // After the first poll, whose empty list would come in between; the next is 30 s away.
        ASSERT_TRUE(app.Until([] { return MultiPlayerManager::Singleton()->LastFriendRequests().has_value(); }));
        auto& requests = MultiPlayerManager::Singleton()->OnGetFriendRequestList;
        // Four records with uid "12" twice make three rows.
        requests.Raise({request("11", "Ann"), request("12", "Ben"), request("13", "Cat"), request("12", "Ben again")});
        app.Step(2);
        const RectTransform& items = RectOf(app.Find("FriendsRequestBox/Content/Items"));
        const RectTransform& section = RectOf(app.Find("FriendsRequestBox"));
        EXPECT_EQ(view.RequestCount(), 3);
        EXPECT_EQ(view.RequestTileCount(), 3);
        // Rows are 76 apart with no gap of 4 after the last, so three rows are 3 * 76 - 4 = 224
        // high and two are 148.
        EXPECT_NEAR(items.Height(), 3 * 76 - 4, 0.5f);
        const float tall = section.Height();

        requests.Raise({request("11", "Ann"), request("12", "Ben")});
        // No frame is stepped between the raise and these checks. That is the point of the test:
        // the handler itself must remove the tile and fix the heights.
        EXPECT_EQ(view.RequestTileCount(), 2);
        EXPECT_NEAR(items.Height(), 2 * 76 - 4, 0.5f);
        EXPECT_NEAR(section.Height(), tall - 76, 0.5f);
        std::vector<std::string> shown;
        for (PlayerItemEvent* tile : app.Find("FriendsRequestBox/Content/Items").GetAllInChildren<PlayerItemEvent>()) {
            // Tiles out of use may still be children of the list, so inactive ones are skipped.
            // Their order among the children need not be that of the rows, hence the unordered
            // comparison.
            if (tile->Object().IsActive()) shown.push_back(tile->Parts().name->GetText());
        }
        EXPECT_THAT(shown, testing::UnorderedElementsAre("Ann", "Ben"));
    });
}

/// The angle of an object about its forward axis, in (-180, 180].
float Roll(const SceneObject& object) {
    // Without the wrap, an arrow that rests a hair below zero would read as 359.9 and fail a
    // comparison with 0; here it gives -0.1. An angle of exactly 180 stays 180.
    const float roll = EulerAngles(object.LocalRotation()).z;
    return roll > 180 ? roll - 360 : roll;
}

/// Each section of the Add Friends tab folds under its header, as a user clicks it: the arrow turns in 0.1 s and the
/// section shrinks to its header in 0.3 s; a second click opens it again as it was.
TEST_F(FriendsPanel, TheRequestsAndMayKnowSectionsFoldUnderTheirHeaders) {
    const auto [bobToken, bob] = SignInBob();
    rig.Run([&, bobToken = bobToken](App& app) {
        OpenRooms(app);
        peer.Call("POST", "api/v1/friend/req", bobToken,
                  {{"friend_id", MultiPlayerManager::Singleton()->ZorvixDisPlayID}});
        // Passes Bob's platform id in by hand, as if the platform had named him a friend. He so
        // appears in both sections, as one who asks and as one whom Ada may know.
        MultiPlayerManager::Singleton()->RequestZorvixPlatformFriends({"8002"});
        app.Click("AddFriendsTab");
        ASSERT_TRUE(app.Until(
            [] {
                return App::Shows("FriendsRequestBox/Content/Items/PlayerItem") &&
                       App::Shows("MayKnowBox/Content/Items/PlayerItem");
            },
            std::chrono::seconds(10)));
        app.Step(2);
        for (const std::string section : {"FriendsRequestBox", "MayKnowBox"}) {
            const RectTransform& holder = RectOf(app.Find(section));
            SceneObject& header = app.Find(section + "/Content/Header");
            const SceneObject& arrow = *header.Find("Image");
            // The height before folding is measured and not written down as a number, since the
            // end of the loop checks that the section returns to exactly this.
            const float open = holder.Height();
            const float folded = RectOf(header).Height();
            EXPECT_GT(open, folded + 50) << section;
            app.PointAt(header);
            app.Hold();
            app.Release();
            // At 0.11 s the arrow's turn of 0.1 s is over, while the fold of 0.3 s is still under
            // way. The further 0.2 s below makes 0.31 s, just past its end.
            app.Advance(0.11);
            EXPECT_NEAR(Roll(arrow), 90, 0.5f) << section;
            EXPECT_GT(holder.Height(), folded + 1) << section << " is still folding";
            app.Advance(0.2);
            EXPECT_NEAR(holder.Height(), folded, 0.5f) << section;
            if (section == "MayKnowBox") app.SavePicture(testing::TempDir() + "friends-sections-folded.png");

            app.PointAt(header);
            app.Hold();
            app.Release();
            // One wait covers both animations this time, as the way open has no check in between.
            app.Advance(0.31);
            EXPECT_NEAR(Roll(arrow), 0, 0.5f) << section;
            EXPECT_NEAR(holder.Height(), open, 0.5f) << section;
        }
        app.SavePicture(testing::TempDir() + "friends-sections-open.png");
    });
}

TEST_F(FriendsPanel, NamesWithMarkupShowAsTheyStandAndMalformedRepliesNeitherEmptyTheListNorFindAPlayer) {
    const int ada = peer.AddUser("7001", "Ada");
    // The names hold closed tags, a tag that is never closed and bare angle brackets, so that both
    // a full and a partial reading of markup would show.
    const std::vector<std::string> names = {"<b>Bold</b>", "<color=#FF0000>Red</color>", "<size=60>Big", "a < b > c"};
    Json users = Json::array();
    for (std::size_t i = 0; i < names.size(); ++i)
        users.push_back({{"platform_id", std::to_string(91000 + i)}, {"name", names[i]}, {"online", true}});
    peer.MakeFriends(ada, peer.AddUsers(users));
    const auto [bobToken, bob] = SignInBob();
    const std::string bobId = peer.Call("GET", "api/v1/user/profile", bobToken)["display_id"];
    rig.Run([&](App& app) {
        OpenRooms(app);
        app.Click("FriendsTab");
        ASSERT_TRUE(app.Until([] { return Friends().ListCount() == 4; }));
        // Each name is shown character for character: none of it is read as a tag.
        const auto shownNames = [&app] {
            std::vector<std::string> shown;
            for (PlayerItemEvent* tile : app.Find("FriendsScrollView/Content").GetAllInChildren<PlayerItemEvent>()) {
                // A tile that is unused or has no player yet has no name to compare.
                if (!tile->Player() || !tile->Object().IsActive()) continue;
                const Text& name = *tile->Parts().name;
                EXPECT_FALSE(name.Format().markup);
                const TextLayout& layout = name.Layout();
                // The names are plain ASCII, one byte to a character, so character i must start at
                // offset i. A tag swallowed by the layout would make the offsets jump.
                for (std::size_t i = 0; i < layout.characters.size(); ++i)
                    EXPECT_EQ(layout.characters[i].offset, static_cast<int>(i)) << name.GetText();
                // A name too long for its tile is cut, and its layout then holds fewer characters
                // than the text, so the sizes are compared for uncut ones alone.
                if (!layout.isCut) EXPECT_EQ(layout.characters.size(), name.GetText().size()) << name.GetText();
                // A glyph with a colour of its own would mean that the colour tag had been obeyed.
                for (const TextLayout::Glyph& glyph : layout.glyphs) EXPECT_FALSE(glyph.color) << name.GetText();
                shown.push_back(name.GetText());
            }
            // Sorted because the order of the tiles among the children is not what is tested; the
            // expected names are sorted in the same way.
            std::ranges::sort(shown);
            return shown;
        };
        app.Step(2);
        std::vector<std::string> sorted = names;
        std::ranges::sort(sorted);
        EXPECT_EQ(shownNames(), sorted);
        app.SavePicture(testing::TempDir() + "friends-markup.png");

        app.Click("AddFriendsTab");
        auto& field = app.Find("FindFriendField").Require<ZorVixInputField>();
        for (const std::string mode : {"wrong-types", "missing"}) {
            peer.SetMode(mode);
            // The polls that follow keep the friends as they were, and a player looked up is not found.
            const std::size_t polled = peer.Requests("GET", "/api/v1/friend").size();
            // Waits for two more polls, so that the check below does not rest on one that has only
            // just been sent.
            ASSERT_TRUE(app.Until([&] { return peer.Requests("GET", "/api/v1/friend").size() >= polled + 2; }));
            EXPECT_EQ(Friends().ListCount(), 4) << mode;
            app.Click("FindFriendField");
            field.SetText(bobId);
            app.Click("FindFriendButton");
            EXPECT_TRUE(app.Until([] { return App::Shows("FindFriendResult/NoResult"); })) << mode;
            EXPECT_FALSE(App::Shows("FindFriendResult/Content/PlayerItem")) << mode;
            // Clears the result before the next mode, or the notice left over from this one would
            // satisfy that wait at once.
            app.Click("FindFriendClear");
        }
        peer.SetMode("ok");
        app.Click("FriendsTab");
        // With proper replies again, the same four names must still be shown in full.
        EXPECT_TRUE(app.Until([&] { return shownNames() == sorted; }));
    });
}

TEST_F(FriendsPanel, APlayerIsFoundByDisplayIdAndAsked) {
    const auto [bobToken, bob] = SignInBob();
    const std::string bobId = peer.Call("GET", "api/v1/user/profile", bobToken)["display_id"];
    rig.Run([&, bobToken = bobToken](App& app) {
        OpenRooms(app);
        app.Click("AddFriendsTab");
        auto& field = app.Find("FindFriendField").Require<ZorVixInputField>();
        app.Click("FindFriendField");
        // A search that finds no one comes first, so the successful one below also proves that the
        // notice gives way to a result.
        field.SetText("nobody1");
        app.Click("FindFriendButton");
        ASSERT_TRUE(app.Until([] { return App::Shows("FindFriendResult/NoResult"); }));

        field.SetText(bobId);
        app.Click("FindFriendButton");
        ASSERT_TRUE(app.Until([] { return App::Shows("FindFriendResult/Content/PlayerItem/PlayerTile/Add"); }));
        // A result hides the lists of requests and players one may know, and clearing the search
        // at the end brings them back.
        EXPECT_FALSE(App::Shows("AddFriendsLists"));
        app.SavePicture(testing::TempDir() + "friends-find.png");
        app.Click("FindFriendResult/Content/PlayerItem/PlayerTile/Add");
        ASSERT_TRUE(
            app.Until([] { return App::Shows("FindFriendResult/Content/PlayerItem/PlayerTile/MessageSendIcon"); }));
        // The icon shows what the app believes; this asks the server, with Bob's token, whether
        // the request really arrived.
        EXPECT_EQ(peer.Call("GET", "api/v1/friend/req", bobToken)["reqs"].size(), 1u);
        app.Click("FindFriendClear");
        EXPECT_TRUE(App::Shows("AddFriendsLists"));
    });
}

TEST_F(FriendsPanel, TheOwnProfileSendsAChangedStateOnly) {
    rig.Run([this](App& app) {
        OpenRooms(app);
        app.Click("SetUserInfoButton");
        app.Click("SetUserInfoOK");  // Unchanged: nothing is sent.
        app.Click("SetUserInfoButton");
        EXPECT_EQ(app.Find("SetUserInfoPanel/Card/Body/Head/Texts/UserName").Require<Text>().GetText(), "Ada");
        app.Click("OnlineStateAway");
        app.SavePicture(testing::TempDir() + "friends-profile.png");
        app.Click("SetUserInfoOK");
        ASSERT_TRUE(app.Until([] { return MultiPlayerManager::Singleton()->visibleState == VisibleState::Away; }));
        // Had the first OK sent the unchanged state, there would be three posts here and not two.
        const Json visible = peer.Requests("POST", "/api/v1/user/profile");
        ASSERT_EQ(visible.size(), 2u);  // The name, published at sign-in, and the state.
        // The state travels as text, "0" for Away, and not as a number.
        EXPECT_EQ(Json::parse(visible[1]["body"].get<std::string>()), Json({{"key", "visible"}, {"value", "0"}}));
    });
}

TEST_F(FriendsPanel, AnInvitationCountsDownFromFifteenSecondsAndItsAcceptJoins) {
    const auto [bobToken, bob] = SignInBob();
    peer.AddRoom({{"room_id", "r7"}, {"name", "Bob's"}, {"room_token", "room-secret"}, {"pod_ip", "127.0.0.1:7777"}});
    rig.Run([&, bob = bob](App& app) {
        OpenRooms(app);
        const int ada = MultiPlayerManager::Singleton()->ZorvixUserID;
        // The invitation goes out once, so Ada's channel must have its subscriber before it is
        // pushed.
        ASSERT_TRUE(
            app.Until([&] { return peer.Control("subscribers").value("user_" + std::to_string(ada), 0) == 1; }));
        peer.Push(ada, "join_room_invite",
                  {{"user_id", bob},
                   {"room_id", "r7"},
                   {"room_token", "room-secret"},
                   {"room_name", "Bob's"},
                   {"pod_ip", "127.0.0.1:7777"}});
        ASSERT_TRUE(app.Until([] { return App::Shows("InviteMePanel"); }));
        auto& invite = app.Find("InviteMePanel").Require<FriendInviteMeUIScript>();
        // Checked right after the panel appears, when almost all of the 15 seconds must be left.
        EXPECT_GT(invite.SecondsLeft(), 14);
        EXPECT_THAT(app.Find("InviteMePanel").GetAllInChildren<Text>()[1]->GetText(), testing::HasSubstr("Bob"));
        app.Advance(1.5);
        // After 1.5 s about 13.5 of the 15 seconds are left, and the text says 14: a second that
        // has begun counts as whole.
        EXPECT_THAT(app.Find("InviteMePanel").GetAllInChildren<Text>()[1]->GetText(), testing::HasSubstr("(14s)"));
        app.SavePicture(testing::TempDir() + "friends-invite.png");
        app.Click("InviteMeAccept");
        const MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
        // The join starts within the click, so its state can be read with no further wait. Id and
        // token are those of the invitation.
        EXPECT_EQ(rooms.EnterRoomStatus(), PlayerEnterRoomStatus::Entering);
        EXPECT_EQ(rooms.RoomID, "r7");
        EXPECT_EQ(rooms.Client().clientToken, "room-secret");
    });
}

TEST_F(FriendsPanel, TheHeadShowsTheUsersPlatformPictureAndKeepsItForTheNextStart) {
    const TempFolder pictures;
    Ffmpeg("-f lavfi -i color=c=green:s=48x48 -frames:v 1", pictures / "me.png");
    const auto shownPicture = [] {
        const Image& image =
            *FriendsAndAddFriendsPanel::Singleton()->Object().Find("Head/Avatar/AvatarImage")->Get<Image>();
        const auto* region = std::get_if<TextureRegion>(&image.GetSprite());
        // An inactive image or one without a texture gives a zero size, which never equals the
        // expected one, so Until simply goes on waiting.
        return image.Object().IsActive() && region && region->texture ? region->texture->Size() : Vector2Int();
    };
    // The picture's server runs in the app's process: a thread of the test's own would not survive the fork.
    rig.beforeStart = [&, first = rig.beforeStart] {
        // Runs the fixture's hook first, as this one has taken its place. It was captured by
        // value; a reference to rig.beforeStart would by now lead back to this very function.
        first();
        // Static, so that the server lives on after the hook returns, for as long as the app's
        // process does.
        static const platform::FileServer server(pictures.Path());
        preferences::SetString("PlatformUserImage", fmt::format("http://127.0.0.1:{}/me.png", server.Port()));
    };
    rig.Run([&](App& app) {
        OpenRooms(app);
        ASSERT_TRUE(app.Until([&] { return shownPicture() == Vector2Int(48, 48); }));
        // The second run depends on this file, so the first must not end before it has been
        // written.
        ASSERT_TRUE(app.Until([&] { return files::IsFile(rig.Data() / "Avatar.png"); }));
        app.SavePicture(testing::TempDir() + "friends-head.png");
    });
    // Without the picture's server, the one saved last time shows.
    rig.beforeStart = [] { preferences::SetString("PlatformUserImage", "http://127.0.0.1:1/gone.png"); };
    rig.Run([&](App& app) {
        OpenRooms(app);
        // No wait here: the saved picture has to be in place as soon as the panel is open.
        EXPECT_EQ(shownPicture(), Vector2Int(48, 48));
    });
}

TEST_F(FriendsPanel, AFriendsTileShowsThePictureThatTheyPublishedOnTheHeadsetPlatform) {
    const auto [bobToken, bob] = SignInBob();
    const std::string bobId = peer.Call("GET", "api/v1/user/profile", bobToken)["display_id"];
    // The first folder is served over HTTP, and the second is the platform directory, which both
    // the test and the app use as plain files.
    const TempFolder pictures, directory;
    Ffmpeg("-f lavfi -i color=c=blue:s=40x40 -frames:v 1", pictures / "bob.png");
    rig.beforeStart = [&, first = rig.beforeStart] {
        first();
        // In the app's process, as above. As Bob's own headset publishes him: his platform id is 8002.
        static const platform::FileServer server(pictures.Path());
        // Written inside the hook because the picture's address needs the port, which is known
        // once the server runs. The name "Bobby" differs from the "Bob" of the device API, so the
        // checks below can tell the two sources apart.
        WriteFile(directory / "8002.json", Json{{"displayName", "Bobby"},
                                                {"imageUrl", fmt::format("http://127.0.0.1:{}/bob.png", server.Port())}}
                                               .dump());
        preferences::SetString("PlatformDirectory", directory.Path().string());
    };
    rig.Run([&, bob = bob](App& app) {
        OpenRooms(app);
        // Befriended from within the app's run, since Ada's uid is not known before she has signed
        // in.
        peer.MakeFriends(MultiPlayerManager::Singleton()->ZorvixUserID, bob);
        // In his friend's list he keeps the name that he gave the device API.
        app.Click("FriendsTab");
        const auto bobsPicture = [&app] {
            for (PlayerItemEvent* tile : app.Find("FriendsScrollView/Content").GetAllInChildren<PlayerItemEvent>()) {
                const auto* region = std::get_if<TextureRegion>(&tile->Parts().picture->GetSprite());
                // Both the player and the texture are tested because a tile may exist before
                // either has arrived.
                if (tile->Player() && tile->Player()->name == "Bob" && tile->Parts().picture->Object().IsActive() &&
                    region && region->texture)
                    return region->texture->Size();
            }
            return Vector2Int();
        };
        EXPECT_TRUE(app.Until([&] { return bobsPicture() == Vector2Int(40, 40); }, std::chrono::seconds(20)));
        app.SavePicture(testing::TempDir() + "friends-picture.png");

        // Found by his id, he is named as the platform names him, with his picture.
        app.Click("AddFriendsTab");
        app.Click("FindFriendField");
        app.Find("FindFriendField").Require<ZorVixInputField>().SetText(bobId);
        app.Click("FindFriendButton");
        const std::string tile = "FindFriendResult/Content/PlayerItem/PlayerTile/";
        ASSERT_TRUE(app.Until(
            [&] {
                // The tile can appear with another name first, so the wait is for the platform's
                // name and not merely for the tile.
                return App::Shows(tile + "Texts/PlayerName") &&
                       app.Find(tile + "Texts/PlayerName").Require<Text>().GetText() == "Bobby";
            },
            std::chrono::seconds(10)))
            << App::Shows(tile + "Texts/PlayerName") << " "
            << app.Find(tile + "Texts/PlayerName").Require<Text>().GetText();
        EXPECT_TRUE(app.Until([&] { return App::Shows(tile + "Icon/PlayerAvatarFrame/PlayerAvatarImage"); }));
    });
    // Ada has published herself for the others in turn.
    const Json ada = Json::parse(ReadFile(directory / "7001.json"));
    EXPECT_EQ(ada["displayName"], "Ada");
}

TEST_F(FriendsPanel, InARoomTheInviteTabFindsAPlayerByDisplayIdAndInvitesThem) {
    const auto [bobToken, bob] = SignInBob();
    const std::string bobId = peer.Call("GET", "api/v1/user/profile", bobToken)["display_id"];
    peer.AddRoom({{"room_id", "r7"}, {"name", "Movie night"}, {"room_token", "room-secret"}});
    rig.Run([&, bob = bob](App& app) {
        OpenRooms(app);
        auto& rooms = *MultiPlayerManager::Singleton();
        peer.MakeFriends(rooms.ZorvixUserID, bob);
        // The room's state is set by hand in place of a join, so no room server is needed. The
        // panel changes over when the status is set, so id and name come first.
        rooms.RoomID = "r7";
        rooms.RoomName = "Movie night";
        rooms.SetEnterRoomStatus(PlayerEnterRoomStatus::InRoom);
        app.Click("FriendsTab");
        ASSERT_TRUE(app.Until([] { return App::Shows("FriendIDFindBar"); }));
        EXPECT_FALSE(App::Shows("FriendsSearch"));

        // The id is typed on the VR keyboard that the field's focus opens, and its Enter looks the player up.
        auto& keyboards = *ZorVixKeyboardManager::Singleton();
        app.Click("FriendIDFindField");
        app.Step(2);
        ASSERT_TRUE(keyboards.IsKeyBoardShow());
        // Each character of the id is raised as a key press of its own, which takes the same way
        // into the field as the VR keyboard's buttons.
        for (const char digit : bobId) keyboards.OnVRKeyboardButtonClick.Raise(std::u16string(1, char16_t(digit)));
        EXPECT_EQ(app.Find("FriendIDFindField").Require<ZorVixInputField>().text(), bobId);
        keyboards.OnEnterKeyClick.Raise();
        const std::string tile = "FriendIDFindResult/Content/PlayerItem/PlayerTile/";
        ASSERT_TRUE(app.Until([&] { return App::Shows(tile + "Invite"); }));
        EXPECT_FALSE(App::Shows("FriendsScrollView"));
        // Inside a room the tile offers to invite the player, and the button for adding a friend
        // must not show beside it.
        EXPECT_FALSE(App::Shows(tile + "Add"));
        app.SavePicture(testing::TempDir() + "friends-room-find.png");
        app.Click(tile + "Invite");
        ASSERT_TRUE(app.Until([&] { return peer.Requests("POST", "/api/v1/room/invite").size() == 1; }));
        // The invitation must name Bob by his uid, although he was looked up by his display id.
        EXPECT_EQ(Json::parse(peer.Requests("POST", "/api/v1/room/invite")[0]["body"].get<std::string>())["fid"], bob);

        // Out of the room, back at the public rooms, the name search is there again with the whole list under it.
        rooms.SetEnterRoomStatus(PlayerEnterRoomStatus::OutRoom);
        // Sign-in is long done, so the helper's wait passes at once and it just goes back to the
        // rooms.
        OpenRooms(app);
        ASSERT_TRUE(app.Until([] { return App::Shows("FriendsSearch"); }));
        EXPECT_FALSE(App::Shows("FriendIDFindBar"));
        EXPECT_TRUE(App::Shows("FriendsScrollView"));
    });
}

TEST_F(FriendsPanel, InARoomTheAudienceTabListsTheMembersAndTheOwnerMayRemoveOne) {
    rig.Run([](App& app) {
        OpenRooms(app);
        auto& rooms = *MultiPlayerManager::Singleton();
        const std::string me = std::to_string(rooms.ZorvixUserID);
        // The members as the room's player objects would hold them.
        const auto member = [](const std::string& uid, const std::string& name, bool host) {
            // Makes a real player object from the prefab but fills in its fields directly, as no
            // room connection exists to do so.
            auto& player = Instantiate(PlayerPrefab).Require<PlayerScript>();
            player.zorvixUserID = uid;
            player.oculusDisplayName = name;
            player.zorvixDisplayID = "D" + uid;
            player.isHost = host;
            // The map holds a bare pointer to a component that its scene object owns.
            PlayerScript::AllPlayers[uid] = &player;
        };
        member(me, "Ada", true);
        member("900", "Zed", false);
        // A name as a German owner's new room gets it.
        rooms.RoomName = "Raum von Player 6812";
        rooms.IsOwner = true;
        rooms.SetEnterRoomStatus(PlayerEnterRoomStatus::InRoom);
        // The map was filled by hand, which tells no one, so the event has to be raised for the
        // tab to list the members.
        PlayerScript::OnAllPlayerChanged.Raise();

        ASSERT_TRUE(App::Shows("AudiencePage"));
        EXPECT_FALSE(App::Shows("AddFriendsTab"));
        EXPECT_FALSE(App::Shows("FriendsSearch"));
        EXPECT_TRUE(App::Shows("LocalSpeakingButton"));
        EXPECT_EQ(app.Find("FriendsTab").GetInChildren<Text>()->GetText(), "Invite");
        // In a room the audience tab stands ahead of the one that now says "Invite".
        EXPECT_LT(app.Find("AudienceTab").SiblingIndex(), app.Find("FriendsTab").SiblingIndex());
        EXPECT_EQ(app.Find("Head/Texts/RoomName").Require<Text>().GetText(), "Raum von Player 6812");
        // Ends with English once more, as the tab's text is compared with "Friends" at the end.
        for (const char* language : {"de", "ru", "fr", "es", "ja", "ko", "zh-Hans", "zh-Hant", "en"}) {
            platform::localization::SetLanguage(language);
            app.Step(2);
            EXPECT_THAT(App::SqueezedTexts(app.Find("Head")), testing::IsEmpty()) << language;
            EXPECT_THAT(App::SqueezedTexts(app.Find("FriendTabs")), testing::IsEmpty()) << language;
        }
        app.Step(2);
        const auto tiles = app.Find("AudiencePage").GetAllInChildren<PlayerItemEvent>();
        ASSERT_EQ(tiles.size(), 2u);
        PlayerItemEvent* zed = nullptr;
        for (PlayerItemEvent* tile : tiles) {
            if (tile->Player()->uid == "900") zed = tile;
            // The owner is marked, and only the others' voices can be muted.
            EXPECT_EQ(tile->Parts().hostIcon->IsActive(), tile->Player()->uid == me);
            EXPECT_EQ(tile->Parts().speakingIcon->IsDisabled(), tile->Player()->uid == me);
        }
        ASSERT_TRUE(zed);
        app.SavePicture(testing::TempDir() + "friends-audience.png");
        app.Click(zed->Object());
        ASSERT_TRUE(app.Until([] { return App::Shows("ManageAudiencePanel"); }));
        EXPECT_TRUE(App::Shows("AudienceAddFriend"));
        // Without a room server the message goes nowhere; the menu closes all the same.
        app.Click("AudienceRemove");
        EXPECT_TRUE(app.Until([] { return !App::Shows("ManageAudiencePanel"); }));

        // Exiting is enough to turn the panel back, with no need to wait until the room has been
        // left.
        rooms.SetEnterRoomStatus(PlayerEnterRoomStatus::Exiting);
        EXPECT_FALSE(App::Shows("AudiencePage"));
        EXPECT_EQ(app.Find("FriendsTab").GetInChildren<Text>()->GetText(), "Friends");
    });
}

}  // namespace
}  // namespace RidizuZO
