/*
 * Runs MultiPlayerManager as the user Ada against a test server, peer, while a second user acts on
 * that server through direct HTTP calls. Ada's calls return before their replies arrive, so a test
 * subscribes to an event or passes a callback, makes the call and then steps the stage with Until
 * until the effect shows. What was sent is checked in the server's log of requests, and what came
 * back in the manager's events and fields. A subscription has to come before the call whose result
 * it waits for.
 */
#include "rooms/RoomsStage.h"

namespace RidizuZO {
namespace {

using testing::ElementsAre;
using Json = test::DeviceApiPeer::Json;

// Adds a second user to the stage, for the things that Ada cannot do to herself, such as asking
// for her friendship or accepting it.
class FriendsAndRooms : public RoomsStage {
protected:
    /// Another user, signed in over plain HTTP: its token and its profile.
    std::pair<std::string, Json> SignInOther(const std::string& platformId) {
        // The nonce is made from the platform id, "n8002" for 8002, so different users sign in
        // with different ones.
        const Json reply = peer.Call(
            "POST", "api/v1/user/login", "",
            {{"platform", "oculus"}, {"account_info", {{"user_id", platformId}, {"nonce", "n" + platformId}}}});
        const std::string token = reply["token"];
        // The name is posted before the profile is read, so the profile that is returned already
        // says "Bob".
        peer.Call("POST", "api/v1/user/profile", token, {{"key", "name"}, {"value", "Bob"}});
        return {token, peer.Call("GET", "api/v1/user/profile", token)};
    }

    // The log keeps a request's body as text. Parsing throws when it is not JSON, which fails the
    // test.
    static Json Body(const Json& request) { return Json::parse(request["body"].get<std::string>()); }
};

TEST_F(FriendsAndRooms, AFriendFoundByDisplayIdAcceptsAndIsRemarkedReportedAndRemoved) {
    MultiPlayerManager& ada = Start();
    const auto [bobToken, bob] = SignInOther("8002");
    // Holds the latest list delivered. The starting entry keeps "nothing delivered yet" apart from
    // an empty list.
    std::vector<std::string> friends{"unset"};
    ada.OnGetFriendsList.Subscribe(&managers, [&](const std::vector<std::string>& uids) { friends = uids; });

    std::string found;
    ada.FindFriend(bob["display_id"], [&](const std::string& reply) { found = reply; }, {});
    ASSERT_TRUE(stage.Until([&] { return !found.empty(); }));
    const auto player = deviceapi::ReadProfile(found);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->name, "Bob");

    bool asked = false;
    ada.RequestAddFriend(*player, [&] { asked = true; });
    ASSERT_TRUE(stage.Until([&] { return asked; }));
    const Json reqs = peer.Call("GET", "api/v1/friend/req", bobToken);
    ASSERT_EQ(reqs["reqs"].size(), 1u);
    // The request lists its uid as text, but the approval takes it as a number.
    peer.Call("POST", "api/v1/friend/approval", bobToken,
              {{"fid", std::stoi(reqs["reqs"][0]["uid"].get<std::string>())}});

    const std::string bobUid = std::to_string(bob["uid"].get<int>());
    // Nothing in the test asks for this list: Bob's approval happens on the server, and the
    // manager has to pick it up by itself.
    ASSERT_TRUE(stage.Until([&] { return friends == std::vector{bobUid}; }));

    std::shared_ptr<PlayerInfo> profile;
    // Subscribed just before the remark, so a profile that arrives was delivered after this point
    // and not while the player was being found.
    ada.OnGetPlayerInfo.Subscribe(&managers, [&](const std::shared_ptr<PlayerInfo>& info) { profile = info; });
    ada.RemarkFriend(bobUid, "Bobby");
    ASSERT_TRUE(stage.Until([&] { return profile != nullptr; }));
    EXPECT_EQ(profile->remark, "Bobby");
    // A remark takes the place of the name: the player named Bob is shown as Bobby.
    EXPECT_EQ(profile->ShownName(), "Bobby");

    ada.ReportFriend(bobUid, "spam");
    ASSERT_TRUE(stage.Until([&] { return !peer.Requests("POST", "/api/v1/user/report").empty(); }));
    EXPECT_EQ(Body(peer.Requests("POST", "/api/v1/user/report")[0]),
              Json({{"fid", bob["uid"].get<int>()}, {"reason", "spam"}}));

    ada.RemoveFriend(bobUid);
    // The list was {bobUid} before, so an empty one can only be a newly delivered list.
    ASSERT_TRUE(stage.Until([&] { return friends.empty(); }));
}

TEST_F(FriendsAndRooms, ARequestFromAnotherIsListedAndDeclinedWithItsTimeStamp) {
    MultiPlayerManager& ada = Start();
    const auto [bobToken, bob] = SignInOther("8003");
    peer.Call("POST", "api/v1/friend/req", bobToken, {{"friend_id", ada.ZorvixDisPlayID}});

    std::vector<std::shared_ptr<PlayerInfo>> requests;
    ada.OnGetFriendRequestList.Subscribe(&managers, [&](const auto& list) { requests = list; });
    ada.RefreshFriendRequests();
    ASSERT_TRUE(stage.Until([&] { return !requests.empty(); }));
    ASSERT_EQ(requests.size(), 1u);
    // The list that follows the refusal replaces this one, so the request is held here.
    const auto request = std::dynamic_pointer_cast<const RequestFriendPlayerInfo>(requests[0]);
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(request->ts);

    bool declined = false;
    ada.DenyFriendRequest(*request, [&] { declined = true; });
    ASSERT_TRUE(stage.Until([&] { return declined; }));
    // Time stamps are kept as text and sent as a number. They are read with stoll because
    // milliseconds since 1970, such as 1700000000000, do not fit an int.
    EXPECT_EQ(Body(peer.Requests("DELETE", "/api/v1/friend/req")[0]),
              Json({{"fid", bob["uid"].get<int>()}, {"ts", std::stoll(*request->ts)}}));
    EXPECT_TRUE(peer.Call("GET", "api/v1/friend/req", ada.Token())["reqs"].empty());
}

TEST_F(FriendsAndRooms, PushedRequestsAreFetchedAtOnceAndAnInvitationNamesItsSender) {
    MultiPlayerManager& ada = Start();
    const auto [bobToken, bob] = SignInOther("8004");
    const std::string channel = "user_" + std::to_string(ada.ZorvixUserID);
    // Without a subscriber on the channel, a push sent now could reach nobody, so the test waits
    // for Ada's connection first.
    ASSERT_TRUE(stage.Until([&] { return peer.Control("subscribers").value(channel, 0) == 1; }));

    // Counted before the push, so that one fetch more stands out from those already in the log.
    const std::size_t polled = peer.Requests("GET", "/api/v1/friend/req").size();
    peer.Push(ada.ZorvixUserID, "add_friend_request", {{"user_id", bob["uid"]}});
    ASSERT_TRUE(stage.Until([&] { return peer.Requests("GET", "/api/v1/friend/req").size() == polled + 1; }));

    std::optional<std::pair<InviteMessageStruct, std::string>> invited;
    ada.OnShowInviteToRoomPanel.Subscribe(
        &managers, [&](const InviteMessageStruct& invite, const std::string& name) { invited.emplace(invite, name); });
    peer.Push(ada.ZorvixUserID, "join_room_invite",
              {{"user_id", bob["uid"]},
               {"room_id", "r5"},
               {"room_token", "tok-of-room"},
               {"room_name", "Night"},
               {"pod_ip", "127.0.0.1:9"}});
    ASSERT_TRUE(stage.Until([&] { return invited.has_value(); }));
    // The invitation carries just a user id. The name comes from a profile request made for that
    // id, which the query below confirms.
    EXPECT_EQ(invited->second, "Bob");
    EXPECT_EQ(invited->first.room_token, "tok-of-room");
    EXPECT_EQ(peer.Requests("GET", "/api/v1/user/profile").back()["query"],
              "uid=" + std::to_string(bob["uid"].get<int>()));
    // The token passes through the push message, and the console output must not show it.
    EXPECT_THAT(Console(), testing::Not(testing::HasSubstr("tok-of-room")));

    ada.TryJoinRoom(invited->first);
    // No stepping is needed here: TryJoinRoom has set the status and the client's token by the
    // time it returns.
    EXPECT_EQ(ada.EnterRoomStatus(), PlayerEnterRoomStatus::Entering);
    EXPECT_EQ(ada.Client().clientToken, "tok-of-room");
}

TEST_F(FriendsAndRooms, APushChannelThatTheServerClosesStaysClosedAndThePollsGoOn) {
    MultiPlayerManager& ada = Start();
    const std::string channel = "user_" + std::to_string(ada.ZorvixUserID);
    ASSERT_TRUE(stage.Until([&] { return peer.Control("subscribers").value(channel, 0) == 1; }));

    peer.ClosePush();
    ASSERT_TRUE(stage.Until([&] { return peer.Control("subscribers").value(channel, 0) == 0; }));
    ASSERT_TRUE(stage.Until([&] { return Console().find("Received close message 1000") != std::string::npos; }))
        << Console();
    // There is no reconnection; what the channel would have told comes with the polls.
    const auto [bobToken, bob] = SignInOther("8005");
    // The friendship is made on the server behind the manager's back, so with the channel closed
    // it can come to light through a poll.
    peer.MakeFriends(ada.ZorvixUserID, bob["uid"].get<int>());
    EXPECT_TRUE(stage.Until([&] { return ada.LastFriendList() && ada.LastFriendList()->size() == 1; }));
    EXPECT_EQ(peer.Control("subscribers").value(channel, 0), 0);
}

TEST_F(FriendsAndRooms, ThePublicRoomsArePolledAndARoomIsCreatedWithItsBody) {
    // The rooms are there before Ada starts, so the first list that is not empty holds both.
    peer.AddRoom({{"room_id", "r1"}, {"name", "Late show"}, {"create_time", 1000}, {"uids", {1, 2}}});
    peer.AddRoom({{"room_id", "r2"}, {"name", "Matinee"}, {"create_time", 2000}, {"scence", "SpaceScene"}});
    MultiPlayerManager& ada = Start();
    RecordList rooms;
    ada.OnGetRoomList.Subscribe(&managers, [&](const RecordList& list) { rooms = list; });
    ASSERT_TRUE(stage.Until([&] { return !rooms.empty(); }));
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0]->PathOrUrl, "r1");
    EXPECT_EQ(rooms[1]->FileName(), "Matinee");
    ASSERT_TRUE(ada.GetRoom("r1"));
    EXPECT_THAT(ada.GetRoom("r1")->uids, ElementsAre(1, 2));
    // create_time is in milliseconds and SortTime in ticks: 2000 - 1000 is 1000 ms, times the
    // ticks in each.
    EXPECT_EQ(ada.GetRoom("r2")->SortTime - ada.GetRoom("r1")->SortTime, 1000 * platform::ticks::PerMillisecond);

    std::string created;
    ada.CreateRoom(RoomPrivacy::Private, "Ada's room", SceneModelNames::LunarCinemaMesh,
                   [&](const std::string& reply) { created = reply; }, {});
    ASSERT_TRUE(stage.Until([&] { return !created.empty(); }));
    const Json body = Body(peer.Requests("POST", "/api/v1/room")[0]);
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items()) keys.push_back(key);
    // The order of the keys matters here. They are not alphabetical, so Json has to be a type that
    // keeps insertion order, whereas plain nlohmann::json would sort them.
    EXPECT_THAT(keys, ElementsAre("type", "name", "region", "scence", "maxn"));
    EXPECT_EQ(body["type"], "private");
    EXPECT_EQ(body["name"], "Ada's room");
    EXPECT_EQ(body["scence"], "LunarCinemaMesh");
    EXPECT_EQ(body["maxn"], 5);
    const auto reply = deviceapi::ReadCreatedRoom(created);
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->owner_token.empty());
}

/// Sets environment variables for the life of the object, and puts back what they were.
class Environment {
public:
    // A null value unsets the variable. Each name should be given once: the destructor restores in
    // the order of setting, so a repeated name would end on the value from in between.
    Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* before = std::getenv(name);
            // The old value is copied because setenv may invalidate the pointer that getenv gave.
            // An empty optional records that the variable was not set, which differs from being
            // set to nothing.
            _before.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
            value ? setenv(name, value, 1) : unsetenv(name);
        }
    }
    ~Environment() {
        for (const auto& [name, value] : _before) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }

private:
    // The names are kept as bare pointers, so they must outlive the object, as string literals do.
    std::vector<std::pair<const char*, std::optional<std::string>>> _before;
};

TEST_F(FriendsAndRooms, ANewRoomNamesTheRegionThatTheSystemGivesWhereverItGivesIt) {
    MultiPlayerManager& ada = Start();
    const struct {
        const char* lang;
        const char* language;
        const char* tz;
        const char* region;
    } cases[] = {
        {"en_GB.UTF-8", nullptr, nullptr, "GB"},
        {"C.UTF-8", "de_AT:de", nullptr, "AT"},
        // A locale that names no region: the time zone's country.
        {"C.UTF-8", nullptr, "Europe/Berlin", "DE"},
        {nullptr, nullptr, ":Asia/Tokyo", "JP"},
    };
    for (const auto& each : cases) {
        // LC_ALL and LC_CTYPE outrank LANG, so they are cleared; otherwise the machine's own
        // locale could decide the result. The object lasts for one round of the loop, and the next
        // case starts from the original values.
        const Environment environment{{"LC_ALL", nullptr},
                                      {"LC_CTYPE", nullptr},
                                      {"LANG", each.lang},
                                      {"LANGUAGE", each.language},
                                      {"TZ", each.tz}};
        // The log grows over the cases, so the index of this case's request is the count from
        // before it.
        const std::size_t before = peer.Requests("POST", "/api/v1/room").size();
        bool created = false;
        ada.CreateRoom(RoomPrivacy::Public, "Region", SceneModelNames::LunarCinemaMesh,
                       [&](const std::string&) { created = true; }, {});
        ASSERT_TRUE(stage.Until([&] { return created; }));
        const Json requests = peer.Requests("POST", "/api/v1/room");
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(Body(requests[before])["region"], each.region) << (each.lang ? each.lang : "no LANG");
    }
}

TEST_F(FriendsAndRooms, JoiningGoesToTheRoomServerAndTheClientCheckResetsAFailedJoin) {
    MultiPlayerManager& ada = Start();
    RoomInfo room;
    room.room_id = "r9";
    room.name = "Night";
    room.pod_ip = "127.0.0.1:4000";
    room.room_token = "secret-room-token";
    ada.TryJoinRoom(room);
    EXPECT_EQ(ada.EnterRoomStatus(), PlayerEnterRoomStatus::Entering);
    // The C++ literal stands for an address with two backslashes after "kcp:".
    EXPECT_EQ(ada.Client().address, "kcp:\\\\127.0.0.1:4000");
    EXPECT_EQ(ada.Client().clientToken, "secret-room-token");
    EXPECT_EQ(ada.RoomID, "r9");

    // No room client runs, so the check that follows within 3 s gives up the join.
    ASSERT_TRUE(stage.Until([&] { return ada.EnterRoomStatus() == PlayerEnterRoomStatus::OutRoom; }));
    EXPECT_TRUE(ada.RoomID.empty());
    // Giving up clears the room's id and goes back to the lobby scene, but leaves its name.
    EXPECT_EQ(ada.RoomName, "Night");
    EXPECT_EQ(ada.scene, SceneModelNames::Lobby);
}

TEST_F(FriendsAndRooms, AnOwnerLeavingDeletesTheRoomAndAGuestSendsNothing) {
    MultiPlayerManager& ada = Start();
    // The guest goes first, so a deletion wrongly sent for "theirs" would stand in the log ahead
    // of the owner's and spoil the count below.
    for (const bool owner : {false, true}) {
        ada.RoomID = owner ? "mine" : "theirs";
        ada.IsOwner = owner;
        ada.SetEnterRoomStatus(PlayerEnterRoomStatus::InRoom);
        ada.ExitRoom();
        EXPECT_EQ(ada.EnterRoomStatus(), PlayerEnterRoomStatus::OutRoom);
        EXPECT_FALSE(ada.IsOwner);
    }
    ASSERT_TRUE(stage.Until([&] { return !peer.Requests("DELETE", "/api/v1/room").empty(); }));
    // Leaves a further second for a late second request before counting.
    stage.Advance(1);
    const Json deletes = peer.Requests("DELETE", "/api/v1/room");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(Body(deletes[0]), Json({{"room_id", "mine"}}));
}

}  // namespace
}  // namespace RidizuZO
