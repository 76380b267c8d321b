// Two instances of the real program, each its own user in a window of its own, make friends through the device API
// stand-in with the mouse.

#include <gmock/gmock.h>

#include "Members.h"

namespace {

using namespace std::chrono_literals;
using namespace test;

constexpr Pixel RoomsChannel{194, 439}, FriendsTab{998, 197}, AddFriendsTab{1093, 197}, PlayerIdField{1000, 238},
    FindButton{1127, 237}, FoundPlayerAdd{1118, 283}, FirstRequestAccept{1068, 303};

class FriendsJourney : public testing::Test {
protected:
    static int Count(const DeviceApiPeer::Json& list) { return static_cast<int>(list.size()); }

    void TearDown() override {
        if (!HasFailure()) return;
        for (const Member* member : {&ada, &bob}) std::cerr << "It wrote:\n" << member->program->Errors();
    }

    DeviceApiPeer peer;
    TempFolder folder;
    VirtualDisplay adasDisplay;
    Member ada{folder.Path(), peer, "7001", "Ada"};
    VirtualDisplay bobsDisplay;
    Member bob{folder.Path(), peer, "8002", "Bob"};
};

TEST_F(FriendsJourney, OneFindsTheOtherByIdAsksAndIsAcceptedAndBothSeeEachOtherOnline) {
    // Each signs in by itself, with the bare token.
    ASSERT_TRUE(Eventually([&] { return Count(peer.Users()) == 2; }));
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
