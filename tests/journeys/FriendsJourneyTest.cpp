// Two instances of the real program, each its own user in a window of its own, make friends through the device API
// stand-in with the mouse.

#include <gmock/gmock.h>

#include "Members.h"

namespace {

using namespace std::chrono_literals;
using namespace test;

constexpr Pixel RoomsChannel{194, 422}, FriendsTab{998, 197}, AddFriendsTab{1093, 197}, PlayerIdField{1000, 238},
    FindButton{1127, 237}, FoundPlayerAdd{1118, 283}, FirstRequestAccept{1068, 319};

class FriendsJourney : public testing::Test {
protected:
    static int Count(const DeviceApiPeer::Json& list) { return static_cast<int>(list.size()); }

    void TearDown() override {
        if (!HasFailure()) return;
        for (const Member* member : {&ada, &bob}) std::cerr << "It wrote:\n" << member->program->Errors();
    }

    /// The uid of a user who has signed in, by name.
    int Uid(const std::string& name) const {
        for (const auto& user : peer.Users()) {
            if (user["name"] == name) return user["uid"];
        }
        return 0;
    }
    /// Waits for both users: a user's row comes with the sign-in, and the name with a later update of the profile.
    bool BothHaveSignedIn() const {
        return Eventually([&] { return Count(peer.Users()) == 2 && Uid("Ada") != 0 && Uid("Bob") != 0; });
    }
    /// The body of the latest request of this method and path.
    DeviceApiPeer::Json LastBody(const std::string& method, const std::string& path) const {
        const DeviceApiPeer::Json requests = peer.Requests(method, path);
        if (requests.empty() || !requests.back()["body"].is_string()) return DeviceApiPeer::Json::object();
        return DeviceApiPeer::Json::parse(requests.back()["body"].get<std::string>());
    }

    // Rooms made here have a real room server.
    DeviceApiPeer peer{Zorvix().string()};
    TempFolder folder;
    VirtualDisplay adasDisplay;
    Member ada{folder.Path(), peer, "7001", "Ada"};
    VirtualDisplay bobsDisplay;
    Member bob{folder.Path(), peer, "8002", "Bob"};
};

TEST_F(FriendsJourney, OneFindsTheOtherByIdAsksAndIsAcceptedAndBothSeeEachOtherOnline) {
    // Each signs in by itself, with the bare token, and then gives its name.
    ASSERT_TRUE(BothHaveSignedIn());
    ASSERT_TRUE(Eventually([&] { return Count(peer.Requests("GET", "/api/v1/friend")) >= 2; }));
    std::string bobsId;
    for (const auto& user : peer.Users()) {
        if (user["name"] == "Bob") bobsId = user["display_id"];
    }
    ASSERT_FALSE(bobsId.empty());
    for (const auto& request : peer.Requests("GET", "/api/v1/friend")) {
        EXPECT_THAT(request["authorization"].get<std::string>(), testing::Not(testing::HasSubstr(" ")));
    }

    for (const Member* member : {&ada, &bob}) {
        ASSERT_TRUE(member->Shows("ChannelPubRooms"));
        member->Click(RoomsChannel);
        ASSERT_TRUE(member->Shows("AddFriendsTab"));
        member->Click(AddFriendsTab);
    }
    // Ada types Bob's id into the field, finds him, and asks.
    ada.Click(PlayerIdField);
    ada.Type(bobsId);
    ada.Click(FindButton);
    ASSERT_TRUE(ada.Shows("Add"));
    ada.Click(FoundPlayerAdd);
    ASSERT_TRUE(Eventually([&] { return Count(peer.Requests("POST", "/api/v1/friend/req")) == 1; }));
    EXPECT_THAT(peer.Requests("POST", "/api/v1/friend/req")[0]["body"].get<std::string>(), testing::HasSubstr(bobsId));

    // Bob's request list comes by the push channel, and he accepts.
    ASSERT_TRUE(bob.Shows("Accept"));
    bob.Click(FirstRequestAccept);
    ASSERT_TRUE(Eventually([&] { return Count(peer.Requests("POST", "/api/v1/friend/approval")) == 1; }));

    // Each sees the other among their friends, online.
    for (const Member* member : {&ada, &bob}) {
        member->Click(FriendsTab);
        EXPECT_TRUE(member->Shows("PlayerTile"));
    }
    ada.SavePicture(testing::TempDir() + "friends-journey-ada.png");
}

}  // namespace

TEST_F(FriendsJourney, AFriendIsRemarkedReportedInvitedToARoomAndRemovedThroughThePanels) {
    ASSERT_TRUE(BothHaveSignedIn());
    const int adasUid = Uid("Ada"), bobsUid = Uid("Bob");
    peer.MakeFriends(adasUid, bobsUid);
    for (const Member* member : {&ada, &bob}) {
        ASSERT_TRUE(member->Press("ChannelPubRooms"));
        ASSERT_TRUE(member->Press("FriendsTab"));
        ASSERT_TRUE(member->Shows("PlayerTile"));
    }

    // Ada names Bob for herself, and then reports him, each in its own panel from his tile's menu.
    for (const auto& [entry, panel, text, path, key] :
         {std::tuple{"FriendRemark", "RemarkFriendPanel", "Bobby", "/api/v1/user/remark", "remark"},
          {"FriendReport", "ReportFriendPanel", "Spoilers", "/api/v1/user/report", "reason"}}) {
        SCOPED_TRACE(entry);
        ASSERT_TRUE(ada.Press("PlayerTile"));
        ASSERT_TRUE(ada.Press(entry));
        ASSERT_TRUE(ada.Shows(std::string(panel) + "OK"));
        ada.Type(text);
        ASSERT_TRUE(ada.Press(std::string(panel) + "OK"));
        EXPECT_TRUE(Eventually([&] { return LastBody("POST", path)[key] == text; })) << peer.Requests().dump();
        EXPECT_EQ(LastBody("POST", path)["fid"], bobsUid);
    }

    // In a room of her own she invites him from the Invite tab; his invitation comes by the push channel, and his
    // Accept takes him in.
    ASSERT_TRUE(ada.Press("CreateRoomButton"));
    ASSERT_TRUE(ada.Press("CreateRoomOK"));
    ASSERT_TRUE(ada.Shows("LocalSpeakingButton"));
    ASSERT_TRUE(ada.Press("FriendsTab"));
    ASSERT_TRUE(ada.Press("Invite"));
    ASSERT_TRUE(Eventually([&] { return LastBody("POST", "/api/v1/room/invite")["fid"] == bobsUid; }));
    ASSERT_TRUE(bob.Shows("InviteMeAccept", 10s));
    bob.SavePicture(testing::TempDir() + "friends-journey-invited.png");
    ASSERT_TRUE(bob.Press("InviteMeAccept"));
    // A guest comes in to the room's film, so the room's report tells that he is in.
    ASSERT_TRUE(Eventually([&] {
        const DeviceApiPeer::Json report = LastBody("POST", "/api/v1/room/sync");
        return report.contains("uids") && report["uids"].size() == 2;
    }));

    // Both leave, and Ada removes Bob from her friends: he is gone from his list of hers too.
    for (const Member* member : {&bob, &ada}) {
        member->Ask("BackToHome");
        ASSERT_TRUE(member->Press("ExitRoomPanelOK"));
    }
    ASSERT_TRUE(Eventually([&] { return !peer.Requests("DELETE", "/api/v1/room").empty(); }));
    ASSERT_TRUE(ada.Press("ChannelPubRooms"));
    ASSERT_TRUE(ada.Press("FriendsTab"));
    ASSERT_TRUE(ada.Press("PlayerTile"));
    ASSERT_TRUE(ada.Press("FriendRemove"));
    ASSERT_TRUE(ada.Press("RemoveFriendOK"));
    EXPECT_TRUE(Eventually([&] { return LastBody("DELETE", "/api/v1/friend")["fid"] == bobsUid; }));
    ASSERT_TRUE(bob.Press("ChannelPubRooms"));
    ASSERT_TRUE(bob.Press("FriendsTab"));
    EXPECT_TRUE(Eventually([&] { return !bob.Shows("PlayerTile", 1s); }));
}
