/*
 * Feeds reply texts, push messages and player records straight to the functions that read them and
 * compares the results, with no server or app running. Larger inputs are built as JSON in the test
 * and dumped to text first. An empty reply makes the list readers return a value that tests false,
 * while a reply that merely lacks its list gives an empty one, so the tests keep the two apart.
 * The last test covers the address and the start message of the push channel.
 */
#include "rooms/api/DeviceApiReplies.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "platform/core/Crypto.h"
#include "rooms/push/EventLoopUtil.h"

namespace RidizuZO::deviceapi {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST(DeviceApiReplies, FriendListsKeepReplyOrderWithoutRepeatsOrBadIds) {
    // In the last row 99999999999 is beyond a 32-bit int, and 0, -3, 3.5 and null are no positive
    // whole numbers. The text "12" and the number 12 give a single "12" between them, so the row
    // does not tell which of the two was kept.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {R"({"friends": [5, 5, 7]})", {"5", "7"}},
        {R"({"friends": []})", {}},
        {R"({})", {}},
        {R"(not json)", {}},
        {R"({"friends": [0, -3, 99999999999, "12", 3.5, null, 12]})", {"12"}},
    };
    for (const auto& [reply, expected] : cases) {
        SCOPED_TRACE(reply);
        // The assertion has to come before the dereference below, and its failure ends the whole
        // test, not just this case.
        ASSERT_TRUE(ReadFriendList(reply));
        EXPECT_EQ(*ReadFriendList(reply), expected);
    }
    // Compare the "not json" row above: broken text gives an empty list, and no text at all gives
    // no list.
    EXPECT_FALSE(ReadFriendList(""));
}

TEST(DeviceApiReplies, ARoomListKeepsWhatWasReadBeforeABadRoom) {
    // The entry "c" ends the reading, so two rooms stay and the error flag is set. Unlike friends,
    // rooms are not made unique: both entries with the id "a" are kept.
    const auto list = ReadRoomList(R"({"room_list": [
        {"room_id": "a", "name": "One", "create_time": 5, "uids": [1, 2, -1]},
        {"room_id": "a", "name": "Two"},
        {"room_id": "c", "maxn": 99999},
        {"room_id": "d"}]})");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rooms.size(), 2u);
    EXPECT_TRUE(list->error);
    EXPECT_EQ(list->rooms[0]->PathOrUrl, "a");
    // The uid -1 is dropped on its own; it does not make its room a bad one.
    EXPECT_THAT(list->rooms[0]->uids, ElementsAre(1, 2));
    // hasUids tells a room whose entry had a uids field from one whose entry had none, which an
    // empty vector alone could not show.
    EXPECT_TRUE(list->rooms[0]->hasUids);
    EXPECT_FALSE(list->rooms[1]->hasUids);
    EXPECT_EQ(list->rooms[1]->FileName(), "Two");

    EXPECT_FALSE(ReadRoomList(""));
    EXPECT_TRUE(ReadRoomList(R"({"room_list": []})")->rooms.empty());
    EXPECT_TRUE(ReadRoomList(R"({"rooms": 3})")->rooms.empty());
}

TEST(DeviceApiReplies, TheListsThatTheUserSeesWholeAreReadWhole) {
    // Each entry gets a tile, so none is left out however long the list: only the reply's size bounds it.
    constexpr int Count = 25'000;
    nlohmann::json friends = nlohmann::json::array();
    nlohmann::json rooms = nlohmann::json::array();
    for (int uid = 1; uid <= Count; ++uid) {
        friends.push_back(uid);
        // The innermost braces around uid make a JSON array of one number, so the room with id
        // "r7" has the uids [7].
        rooms.push_back({{"room_id", fmt::format("r{}", uid)}, {"name", "Room"}, {"uids", {uid}}});
    }
    const auto friendList = ReadFriendList(nlohmann::json{{"friends", friends}}.dump());
    ASSERT_TRUE(friendList);
    EXPECT_EQ(friendList->size(), std::size_t{Count});
    EXPECT_EQ(friendList->back(), "25000");
    const auto platformFriends = ReadPlatformFriends(nlohmann::json{{"uids", friends}}.dump());
    // There are two levels to test before the double dereference below: the reply itself and the
    // list within it.
    ASSERT_TRUE(platformFriends && *platformFriends);
    EXPECT_EQ((*platformFriends)->size(), std::size_t{Count});
    // Platform friends come back as numbers, whereas ReadFriendList gives its uids as text, hence
    // "25000" above and Count here.
    EXPECT_EQ((*platformFriends)->back(), Count);
    const auto roomList = ReadRoomList(nlohmann::json{{"room_list", rooms}}.dump());
    ASSERT_TRUE(roomList);
    EXPECT_FALSE(roomList->error);
    ASSERT_EQ(roomList->rooms.size(), std::size_t{Count});
    EXPECT_EQ(roomList->rooms.back()->PathOrUrl, "r25000");
}

TEST(DeviceApiReplies, FriendRequestsAndProfiles) {
    const auto requests = ReadFriendRequests(R"({"reqs": [
        {"uid": "4", "name": "Bo", "ts": 1700000000000},
        {"uid": "4", "name": "Bo", "ts": 1700000000001, "display_id": "x"},
        {"uid": "5", "name": "Cy"}]})");
    ASSERT_TRUE(requests);
    // Three entries give two requests because uid "4" comes twice. The first one stays, as its
    // time stamp ending in 000 shows below.
    ASSERT_EQ(requests->requests.size(), 2u);
    // The list holds its records by their base type, and ts belongs to the derived one. The number
    // in the reply has become text.
    const auto* first = dynamic_cast<const RequestFriendPlayerInfo*>(requests->requests[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ts, "1700000000000");
    EXPECT_TRUE(ReadFriendRequests("{}")->requests.empty());
    EXPECT_FALSE(ReadFriendRequests(""));

    // Each request waits for the user's answer, so none is left out however long the list.
    nlohmann::json many = nlohmann::json::array();
    for (int uid = 1; uid <= 25'000; ++uid) many.push_back({{"uid", std::to_string(uid)}, {"name", "Asker"}});
    const auto all = ReadFriendRequests(nlohmann::json{{"reqs", many}}.dump());
    ASSERT_TRUE(all);
    EXPECT_EQ(all->requests.size(), 25'000u);
    EXPECT_EQ(all->requests.back()->uid, "25000");

    EXPECT_EQ(ReadBatchProfile(R"({"profiles": []})"), nullptr);
    // An entry that has a remark but no profile counts as no profile at all.
    EXPECT_EQ(ReadBatchProfile(R"({"profiles": [{"remark": "r"}]})"), nullptr);
    const auto friendProfile =
        ReadBatchProfile(R"({"profiles": [{"profile": {"uid": 9, "name": "N"}, "remark": "R"}]})");
    ASSERT_NE(friendProfile, nullptr);
    EXPECT_EQ(friendProfile->uid, "9");
    EXPECT_EQ(friendProfile->remark, "R");
    // A negative uid, a missing uid and a uid inside an array each give null instead of a
    // half-filled record.
    EXPECT_EQ(ReadProfile(R"({"uid": "-4"})"), nullptr);
    EXPECT_EQ(ReadProfile(R"({"name": "Bo", "display_id": "D1"})"), nullptr);
    EXPECT_EQ(ReadProfile(R"({"uid": ["4"], "name": "Bo"})"), nullptr);
    EXPECT_EQ(ReadProfile(R"({"uid": 4, "name": "Bo"})")->uid, "4");
}

TEST(DeviceApiReplies, PushMessagesAndTheirErrors) {
    // The inner "data" is JSON held as text within JSON, so its quotes are escaped and it takes a
    // second parse to reach the invitation.
    const std::string invite =
        R"({"data": {"subscribe": {"name": "user_1", "data": "{\"type\": \"join_room_invite\", \"payload\": )"
        R"({\"user_id\": 42, \"room_id\": \"r\", \"room_token\": \"tok-secret\", \"room_name\": \"N\", \"pod_ip\": \"p\"}}"}}})";
    const PushMessage message = ReadPushMessage(invite);
    EXPECT_EQ(message.type, "join_room_invite");
    ASSERT_TRUE(message.invite);
    EXPECT_EQ(message.invite->user_id, 42);
    EXPECT_EQ(message.invite->room_token, "tok-secret");
    // The token must also go when its key and value stand between escaped quotes, as they do in
    // this message.
    EXPECT_THAT(WithoutSecrets(invite), Not(HasSubstr("tok-secret")));
    EXPECT_THAT(WithoutSecrets(R"({"room_token": "abc", "owner_token":"def", "name": "token"})"),
                Not(testing::AnyOf(HasSubstr("abc"), HasSubstr("def"))));
    // Here "token" is a value and not a key, so it has to stay.
    EXPECT_THAT(WithoutSecrets(R"({"name": "token"})"), HasSubstr("token"));

    // Bad push messages throw, unlike the replies above. The last one is well-formed, but its
    // user_id is negative and the room's fields are absent.
    for (const char* bad :
         {"", "{}", R"({"data": {"subscribe": {"data": "nope"}}})",
          R"({"data": {"subscribe": {"data": "{\"type\": \"join_room_invite\", \"payload\": {\"user_id\": -1}}"}}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_ANY_THROW(ReadPushMessage(bad));
    }
}

TEST(DeviceApiReplies, PlayersAreEqualByWhatTheListsShow) {
    PlayerInfo a;
    a.uid = "1";
    a.name = "Ann";
    a.display_id = "x";
    PlayerInfo b;
    b.Set(a);
    b.display_id = "y";
    b.platform_id = "77";
    EXPECT_TRUE(a == b);
    // Equal players need equal hashes, so the hash must leave out display_id and platform_id just
    // as the comparison does.
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    b.remark = "friend";
    EXPECT_FALSE(a == b);

    // An absent text of the source keeps the target's.
    PlayerInfo partial;
    partial.online = true;
    b.Set(partial);
    EXPECT_EQ(b.name, "Ann");
    EXPECT_TRUE(b.online);

    RequestFriendPlayerInfo request;
    request.uid = "3";
    request.ts = "5";
    const auto clone = request.DeepClone();
    const BaseFileInfo& cloned = *clone;
    // typeid on a reference gives the dynamic type, so this proves that the clone of a request is
    // a plain PlayerInfo, which has no time stamp.
    EXPECT_EQ(typeid(cloned), typeid(PlayerInfo));
    EXPECT_FALSE(static_cast<const PlayerInfo&>(*clone) == request);
}

TEST(PushChannel, TheAddressAndTheStartMessageCarryTheHostWithItsPath) {
    const std::string address = EventLoopUtil::ConnectionAddress("https://abc.appsync-api.example.org/graphql", "tok");
    const std::string start = "wss://abc.appsync-realtime-api.example.org/graphql?header=";
    ASSERT_TRUE(address.starts_with(start));
    const std::size_t end = address.find("&payload=");
    // Cuts out what lies between "?header=" and "&payload=". The address itself goes to the
    // realtime host, but the header inside must name the original one.
    const auto header = platform::crypto::FromBase64(address.substr(start.size(), end - start.size()));
    ASSERT_TRUE(header);
    EXPECT_EQ(*header, R"({"host":"abc.appsync-api.example.org/graphql","Authorization":"tok"})");
    EXPECT_EQ(address.substr(end), "&payload=e30=");

    const auto message = nlohmann::ordered_json::parse(
        EventLoopUtil::SubscriptionMessage("https://abc.appsync-api.example.org/graphql", "tok", "user_9"));
    EXPECT_EQ(message["type"], "start");
    EXPECT_EQ(message["id"].get<std::string>().size(), 36u);
    const std::string data = message["payload"]["data"];
    EXPECT_TRUE(data.starts_with("\n{\n  \"query\"")) << data;
    // The payload's data is text that is JSON in its own right, so it is parsed once more to reach
    // the variables.
    EXPECT_EQ(nlohmann::json::parse(data)["variables"]["name"], "user_9");
    EXPECT_EQ(message["payload"]["extensions"]["authorization"]["Authorization"], "tok");
}

}  // namespace
}  // namespace RidizuZO::deviceapi
