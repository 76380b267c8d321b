#include <csignal>
#include <cstdlib>
#include <set>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Clock.h"
#include "platform/net/replica/Messages.h"
#include "platform/scene/Scene.h"
#include "rooms/DeviceApiPeer.h"
#include "rooms/RoomMember.h"
#include "rooms/player/PlayerScript.h"
#include "rooms/room/RoomBehaviour.h"

namespace test {
namespace {

using namespace RidizuZO;
using namespace RidizuZO::room;
using testing::ElementsAre;
using testing::IsEmpty;
using Json = DeviceApiPeer::Json;

// The play and pause command carries the state as a plain integer, so the enum values are cast
// once here.
constexpr std::int32_t Paused = static_cast<std::int32_t>(VideoplayerState::PAUSED);
constexpr std::int32_t Playing = static_cast<std::int32_t>(VideoplayerState::PLAYING);

/// A room server process, and the members that the test plays.
class RoomServer : public testing::Test {
protected:
    RoomServer() {
        platform::Clock::Drive();
        peer.AddRoom({{"room_id", "film-night"}, {"name", "Film night"}, {"server_token", "server-secret"}});
    }

    // The body runs before the fields are destroyed, so the server's output can still be read. It
    // needs `server` to hold a value: a test may replace the server, but must not leave it empty.
    ~RoomServer() override {
        if (HasFailure()) std::cerr << "The room server wrote:\n" << server->Program().Errors();
    }

    // Members are held by pointer so that the reference returned stays valid when the vector grows
    // and a test holds several at once. Erasing a member from the vector ends its references. The
    // flag is set before the member connects, so its own player table and shift are in use from
    // the start.
    RoomMember& Member(const std::string& userId) {
        RoomMember& member = *members.emplace_back(std::make_unique<RoomMember>(userId));
        member.sharesProcess = true;
        return member;
    }
    // Built anew for each wait, so members added or erased between waits are followed. The raw
    // pointers must not outlive the wait, and the list does not change during one.
    std::vector<RoomMember*> All() const {
        std::vector<RoomMember*> all;
        for (const auto& member : members) all.push_back(member.get());
        return all;
    }
    // Returns false on a timeout instead of failing, so the caller picks ASSERT where later lines
    // depend on the condition. On the lossy link the usual 10 seconds become 40.
    bool Until(const std::function<bool()>& condition, std::chrono::milliseconds patience = std::chrono::seconds(10)) {
        // A link that loses packets resends after timeouts that grow, and a busy machine stretches them further.
        if (std::getenv("ZORVIX_LOSSY_LOOPBACK")) patience *= 4;
        return RunUntil(All(), condition, patience);
    }

    /// Admitted as whatever the token makes it, with its player added; the owner also sends the room's context.
    RoomMember& Join(const std::string& userId, const std::string& token, int sceneIndex = 0, int streaming = 0) {
        // Returns after the answer, not after the player is visible; callers wait for that with
        // `AllSee` or `Room()`. A refused member, such as one with code 255, gets no player. A
        // missing answer is an EXPECT failure, so `auth` may still be empty on return.
        RoomMember& member = Member(userId);
        member.Connect(server->Address(), token);
        EXPECT_TRUE(Until([&] { return member.auth.has_value(); })) << userId << " got no answer";
        if (member.auth && member.auth->code == 100) {
            // Code 100 means the owner. The scene index and the streaming type are sent here
            // alone, so what a guest's call passes for them has no effect.
            member.AddPlayer(ZorvixSetRoomContextMessage{
                .sceneIndex = sceneIndex, .room_id = "film-night", .roomStreamingType = streaming});
        } else if (member.auth && member.auth->code == 200) {
            member.AddPlayer();
        }
        return member;
    }

    /// Until everyone admitted sees this many players.
    bool AllSee(std::size_t players) {
        // Refused or departed members are passed over, since their view of the room no longer
        // counts. The count must match exactly, so the same wait serves arrivals and departures.
        // With nobody authenticated it holds at once.
        return Until([&] {
            return std::ranges::all_of(members, [&](const auto& member) {
                return !member->client.IsAuthenticated() || member->Players().size() == players;
            });
        });
    }

    DeviceApiPeer peer;
    // Optional so that a test can put a server with other tokens in its place; `emplace` destroys
    // the previous one first, which kills its process.
    std::optional<RoomServerProcess> server{std::in_place, peer.BaseUrl(), RoomServerProcess::Tokens{}};
    platform::Scene scene;
    std::vector<std::unique_ptr<RoomMember>> members;
};

TEST_F(RoomServer, TheTokenDecidesWhoIsLetIn) {
    RoomMember& owner = Join("100", "owner-secret");
    RoomMember& guest = Join("200", "guest-secret");
    // Guards the dereferences below, since `Join` may return without an answer.
    ASSERT_TRUE(owner.auth && guest.auth);
    EXPECT_EQ(owner.auth->code, 100);
    EXPECT_EQ(owner.auth->message, "Host");
    EXPECT_EQ(guest.auth->code, 200);
    EXPECT_EQ(guest.auth->message, "Audience");
    // `Join` waits for the auth answer alone; the connection response comes as a separate message
    // and needs its own wait.
    ASSERT_TRUE(Until([&] { return guest.connection.has_value(); }));
    EXPECT_TRUE(guest.connection->accepted);
    EXPECT_TRUE(AllSee(2));

    // A refused member is told why and let go a second later, even though it stays.
    for (const char* token : {"wrong", "", "OWNER-SECRET"}) {
        // Names the token in any failure of this round. The last one differs from the owner's
        // token in letter case alone, so the comparison has to be exact.
        SCOPED_TRACE(token);
        RoomMember& stranger = Member("255");
        stranger.client.OnConnected = [&stranger, token] {
            stranger.client.Send(AuthRequestMessage{.authToken = token});
        };
        stranger.Connect(server->Address(), token);
        ASSERT_TRUE(Until([&] { return stranger.auth.has_value(); }));
        // Taken once the answer is seen here, which is a little after the server sent it. The
        // measured wait can therefore fall short of a full second, and the bound below is 800 ms.
        const auto answered = std::chrono::steady_clock::now();
        EXPECT_EQ(stranger.auth->code, 255);
        EXPECT_EQ(stranger.auth->message, "Invalid Credentials");
        // A second try on the same connection is not heard.
        stranger.client.Connection()->Send(AuthRequestMessage{.authToken = "owner-secret"});
        // The stranger does not disconnect by itself, so this count can rise only through the
        // server's side. Had the owner's token been heard on the second try, the stranger would
        // have stayed.
        ASSERT_TRUE(Until([&] { return stranger.disconnects == 1; }));
        EXPECT_GE(std::chrono::steady_clock::now() - answered, std::chrono::milliseconds(800));
        EXPECT_THAT(stranger.Players(), IsEmpty());
    }
    // Turning strangers away must not cost the admitted members their connections.
    EXPECT_EQ(owner.disconnects + guest.disconnects, 0);
}

TEST_F(RoomServer, AnUnsetOwnerTokenMakesNoOneTheOwner) {
    // Must come before the first `Join`, which reads the address of whichever server is in place.
    server.emplace(peer.BaseUrl(), RoomServerProcess::Tokens{.owner = std::nullopt});
    RoomMember& empty = Join("100", "");
    ASSERT_TRUE(empty.auth);
    EXPECT_EQ(empty.auth->code, 255);
    EXPECT_EQ(empty.auth->message, "Invalid Credentials");
    // The missing owner token leaves the guest's token working.
    EXPECT_EQ(Join("200", "guest-secret").auth->code, 200);
}

TEST_F(RoomServer, ASmallRoomTakesThreeAndCountsAgainWhenPlayersAreAdded) {
    Join("100", "owner-secret", /*sceneIndex=*/1);
    Join("200", "guest-secret");
    ASSERT_TRUE(AllSee(2));

    // Two are admitted while one seat is left; the second to add a player is refused then.
    RoomMember& third = Member("300");
    // `Member` and `Connect` are used instead of `Join`, because `Join` adds the player as soon as
    // it is admitted. Both must hold an answer while the count is still 2 of 3.
    RoomMember& fourth = Member("400");
    third.Connect(server->Address(), "guest-secret");
    fourth.Connect(server->Address(), "guest-secret");
    ASSERT_TRUE(Until([&] { return third.auth && fourth.auth; }));
    EXPECT_EQ(third.auth->code, 200);
    EXPECT_EQ(fourth.auth->code, 200);
    third.AddPlayer();
    // Waiting until the third player is in place settles which of the two is refused; adding both
    // at once would leave that to chance.
    ASSERT_TRUE(Until([&] { return third.Players().size() == 3; }));
    fourth.AddPlayer();
    // The fourth was admitted with code 200, so its refusal arrives as an error followed by a
    // disconnect, not as a second auth answer.
    ASSERT_TRUE(Until([&] { return !fourth.errors.empty() && fourth.disconnects == 1; }));
    EXPECT_THAT(fourth.errors, ElementsAre("Tips Room is Full"));

    // Once full, the room says so at the door.
    RoomMember& fifth = Join("500", "guest-secret");
    // With 3 of 3 seats taken the refusal comes in the auth answer itself, so `Join` adds no
    // player for this member.
    EXPECT_EQ(fifth.auth->code, 255);
    EXPECT_EQ(fifth.auth->message, "Tips Room is Full");
    EXPECT_TRUE(AllSee(3));
}

TEST_F(RoomServer, AUserComesOnceAndOnlyByANumber) {
    Join("100", "owner-secret");
    Join("200", "guest-secret");
    ASSERT_TRUE(AllSee(2));
    // The same token is accepted again; the clash over the id shows up in `errors` once the player
    // is added.
    RoomMember& again = Join("200", "guest-secret");
    ASSERT_TRUE(Until([&] { return !again.errors.empty(); }));
    EXPECT_THAT(again.errors, ElementsAre("There is already a player for this userId:200"));

    RoomMember& named = Join("ada", "guest-secret");
    // An id that is not a number is turned away when its player is added, and the connection is
    // ended. The room's reports list the ids as JSON numbers.
    ASSERT_TRUE(Until([&] { return named.disconnects == 1; }));
    EXPECT_THAT(named.errors, ElementsAre("Invalid Credentials"));
    EXPECT_TRUE(AllSee(2));
}

TEST_F(RoomServer, ReportsItsMembersAndTitleEveryThreeSeconds) {
    RoomMember& owner = Join("100", "owner-secret");
    Join("200", "guest-secret");
    ASSERT_TRUE(AllSee(2));
    // The command goes through the room object, which may spawn at the owner later than the
    // players are counted.
    ASSERT_TRUE(Until([&] { return owner.Room() != nullptr; }));
    owner.Room()->SendCommand(&RoomBehaviour::CmdSetCurrentVideoUrl, SyncVideoInfo{"v1", "Video v1"});

    // Three reports at three-second intervals can take about nine seconds, so the wait is longer
    // than the usual ten to leave room for a slow start.
    ASSERT_TRUE(
        Until([&] { return peer.Requests("POST", "/api/v1/room/sync").size() >= 3; }, std::chrono::seconds(15)));
    // Read again after the wait, so it may hold more than three reports; the checks below go by
    // its actual size.
    const Json reports = peer.Requests("POST", "/api/v1/room/sync");
    std::vector<int> versions;
    for (const Json& report : reports) {
        EXPECT_EQ(report["authorization"], "server-secret");
        EXPECT_EQ(report["content_type"], "application/json");
        versions.push_back(Json::parse(report["body"].get<std::string>())["version"]);
    }
    EXPECT_EQ(versions.front(), 1);
    // Versions start at 1 and rise by one with each report: with four reports the last must be 4.
    // A repeated or skipped number would break the match between the last version and the count.
    EXPECT_EQ(versions.back(), int(versions.size()));
    // The content is checked in the last report because earlier ones may date from before the
    // guest joined or the video was set.
    const Json last = Json::parse(reports.back()["body"].get<std::string>());
    EXPECT_EQ(last["room_id"], "film-night");
    EXPECT_EQ(last["uids"], Json::parse("[100, 200]"));
    EXPECT_EQ(last["title"], "Video v1");
}

TEST_F(RoomServer, OnlyTheOwnerSteersThePlaybackAndTheRoomSaysWhoPicksTheVideo) {
    RoomMember& owner = Join("100", "owner-secret");
    RoomMember& guest = Join("200", "guest-secret");
    // Both room objects must exist before the references below are taken.
    ASSERT_TRUE(Until([&] { return owner.Room() && guest.Room() != nullptr; }));
    RoomBehaviour& atOwner = *owner.Room();
    RoomBehaviour& atGuest = *guest.Room();

    // A guest's pause, position, speed and video are dropped in a room where only the owner picks.
    atGuest.SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, Paused);
    atGuest.SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, 99.0);
    atGuest.SendCommand(&RoomBehaviour::CmdSetVideoPlaybackSpeed, 5);
    atGuest.SendCommand(&RoomBehaviour::CmdSetCurrentVideoUrl, SyncVideoInfo{"guest", "Guest's"});
    // The owner's come through, and in order after the guest's.
    atOwner.SendCommand(&RoomBehaviour::CmdSetCurrentVideoUrl, SyncVideoInfo{"v1", "Video v1"});
    atOwner.SendCommand(&RoomBehaviour::CmdSetCurrentVideoList,
                        std::vector<SyncVideoInfo>{{"v1", "Video v1"}, {"v2", "Video v2"}});
    atOwner.SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, 42.5);
    atOwner.SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, Paused);
    atOwner.SendCommand(&RoomBehaviour::CmdSetVideoPlaybackSpeed, 4);
    // The speed was sent last, so seeing index 4 at the guest means the owner's video, list,
    // position and pause can be checked without waits of their own.
    ASSERT_TRUE(Until([&] { return atGuest.CurrentPlaybackSpeedIndex() == 4; }));
    EXPECT_EQ(atGuest.VideoInfo().videoUrl, "v1");
    EXPECT_EQ(atGuest.CurrentPos(), 42.5);
    EXPECT_EQ(atGuest.CurrentState(), VideoplayerState::PAUSED);
    EXPECT_EQ(atGuest.CurrentPlayVideoList.size(), 2u);

    // Nonsense from the owner is dropped too.
    atOwner.SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, std::int32_t{3});
    // Dropped commands leave nothing to wait for. The valid `Playing` that follows on the same
    // connection is the marker: once the guest sees it, the state 3, the speed 99 and the position
    // -1 have been dealt with.
    atOwner.SendCommand(&RoomBehaviour::CmdSetVideoPlaybackSpeed, std::int32_t{99});
    atOwner.SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, -1.0);
    atOwner.SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, Playing);
    ASSERT_TRUE(Until([&] { return atGuest.CurrentState() == VideoplayerState::PLAYING; }));
    // Still the owner's last valid values, not clamped versions of the rejected ones.
    EXPECT_EQ(atGuest.CurrentPlaybackSpeedIndex(), 4);
    EXPECT_EQ(atGuest.CurrentPos(), 42.5);

    // A member who joins later is given all of it with the room object.
    RoomMember& late = Join("300", "guest-secret");
    // Only the object's arrival is awaited, and the checks follow at once, so the state has to
    // come with the spawn and not in later updates.
    ASSERT_TRUE(Until([&] { return late.Room() != nullptr; }));
    EXPECT_EQ(late.Room()->VideoInfo().videoName, "Video v1");
    EXPECT_EQ(late.Room()->CurrentPos(), 42.5);
    EXPECT_EQ(late.Room()->CurrentPlaybackSpeedIndex(), 4);
    // The second entry shows that the whole list came along, in its order.
    EXPECT_EQ(late.Room()->CurrentPlayVideoList[1].videoUrl, "v2");
}

TEST_F(RoomServer, InARoomWhereAnyoneMayAGuestPicksTheVideo) {
    RoomMember& owner = Join("100", "owner-secret", 0, /*streaming=*/1);
    RoomMember& guest = Join("200", "guest-secret");
    ASSERT_TRUE(Until([&] { return owner.Room() && guest.Room() && guest.connection; }));
    // Picking the video is open to guests here, but pausing is not. The pause goes first on the
    // same connection, so when the owner sees "g1" the pause has already been handled.
    guest.Room()->SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, Paused);
    guest.Room()->SendCommand(&RoomBehaviour::CmdSetCurrentVideoUrl, SyncVideoInfo{"g1", "Guest's pick"});
    ASSERT_TRUE(Until([&] { return owner.Room()->VideoInfo().videoUrl == "g1"; }));
    // Nobody has set the state in this test, so it is still the one the room started with.
    EXPECT_EQ(owner.Room()->CurrentState(), VideoplayerState::PLAYING);
}

TEST_F(RoomServer, TheRoomEndsWhenItsOwnerLeaves) {
    RoomMember& owner = Join("100", "owner-secret");
    RoomMember& guest = Join("200", "guest-secret");
    RoomMember& other = Join("300", "guest-secret");
    ASSERT_TRUE(AllSee(3));
    // The owner's member stays in the list after disconnecting; only its connection ends.
    owner.client.Disconnect();
    ASSERT_TRUE(Until([&] { return !guest.errors.empty() && !other.errors.empty(); }));
    EXPECT_THAT(guest.errors, ElementsAre("房主掉线，房间已解散"));
    // Starts once both guests have been told, so the time below is how long the server lingers
    // after its message.
    const auto told = std::chrono::steady_clock::now();
    // Blocks until the process ends by itself; status 0 tells an orderly end from a crash. No
    // member's network is read meanwhile.
    EXPECT_EQ(server->Program().Wait(), 0);
    const auto ended = std::chrono::steady_clock::now() - told;
    // The lower bound keeps the server from ending right after it has told the guests, and the
    // upper one from staying on without an owner.
    EXPECT_GE(ended, std::chrono::milliseconds(700));
    EXPECT_LT(ended, std::chrono::seconds(5));
}

TEST_F(RoomServer, TheOwnerRemovesAGuestWhoIsLetGoEvenIfItStays) {
    RoomMember& owner = Join("100", "owner-secret");
    RoomMember& guest = Join("200", "guest-secret");
    RoomMember& other = Join("300", "guest-secret");
    ASSERT_TRUE(AllSee(3));

    // A guest may not remove anyone, and nobody is removed by an id that is not in the room.
    other.client.Send(ZorvixRemovePlayerMessage{.UserID = "200"});
    // Sent ahead of the valid removal on the same connection, so it has been handled by the time
    // the guest is removed.
    owner.client.Send(ZorvixRemovePlayerMessage{.UserID = "999"});
    owner.client.Send(ZorvixRemovePlayerMessage{.UserID = "200"});
    ASSERT_TRUE(Until([&] { return guest.removed; }));
    EXPECT_FALSE(other.removed);
    // The notice and the disconnect are two steps: the guest does nothing on being told, so the
    // server must end the connection.
    ASSERT_TRUE(Until([&] { return guest.disconnects == 1; }));
    // Vectors compare in order, so the ids are written in the order in which `Players` gives them.
    EXPECT_TRUE(Until([&] { return owner.Players() == std::vector<std::string>{"100", "300"}; }));
    EXPECT_EQ(other.disconnects, 0);
}

TEST_F(RoomServer, BrokenAndVanishedMembersLeaveTheRoomToTheOthers) {
    RoomMember& owner = Join("100", "owner-secret");
    RoomMember& guest = Join("200", "guest-secret");
    ASSERT_TRUE(AllSee(2));

    // Packets that do not read: their senders are let go.
    const std::vector<platform::net::Bytes> packets = {
        {0xff},
        {0x12, 0x34, 0x56},
        [] {
            // Written by hand, because packing a real message could not produce this length. The
            // packet ends right after the length field, so a reader that trusted it would allocate
            // or read far beyond the data.
            platform::net::NetWriter out;
            out.Put(platform::net::MessageIdOf<ZorvixAddPlayerMessage>);
            out.Put(std::uint32_t{0xFFFFFFF0});  // A name of four gigabytes.
            return out.Take();
        }(),
        [] {
            // A valid message with one byte left over: a reader that ignores what remains after
            // the last field would accept it.
            platform::net::Bytes trailing = platform::net::Pack(ZorvixSetRoomContextMessage{.sceneIndex = 1});
            trailing.push_back(0);
            return trailing;
        }(),
    };
    // Each packet gets a fresh member, with ids from 600 to 603, because the one before was let
    // go.
    int rogues = 0;
    for (const auto& packet : packets) {
        RoomMember& rogue = Join(std::to_string(600 + rogues++), "guest-secret");
        // Goes straight to the transport, since sending through the connection would pack a proper
        // message.
        rogue.client.Transport().Send(rogue.client.Connection()->connectionId(), platform::net::Channel::Reliable,
                                      packet);
        EXPECT_TRUE(Until([&] { return rogue.disconnects == 1; })) << packet.size() << " bytes";
    }
    // One far larger than any message is refused by the transport, and changes nothing.
    RoomMember& flooding = Join("700", "guest-secret");
    // 5 shifted left by 20 is 5,242,880 bytes. No disconnect is expected from the send itself, so
    // the member leaves by its own call before the count is taken.
    flooding.client.Transport().Send(flooding.client.Connection()->connectionId(), platform::net::Channel::Reliable,
                                     platform::net::Bytes(5u << 20, 0x41));
    flooding.client.Disconnect();
    EXPECT_TRUE(AllSee(2));

    // A member whose process dies without a word is dropped once it has been silent for longer than a stall.
    const pid_t vanishing = fork();
    // The child makes its own member and calls `RunUntil` with it alone. `Until` would also read
    // the sockets of the parent's members, which the fork shares, and take packets away from them.
    if (vanishing == 0) {
        RoomMember member("400");
        member.Connect(server->Address(), "guest-secret");
        RunUntil({&member}, [&] { return member.auth.has_value(); });
        member.AddPlayer();
        // The condition cannot hold, so this just keeps the connection served until the parent
        // kills the child; the minute bounds its life if that does not happen.
        RunUntil({&member}, [] { return false; }, std::chrono::seconds(60));
        // Ends without running destructors: the child has a copy of the fixture, and destroying it
        // would kill the server that the parent still uses.
        _exit(0);
    }
    ASSERT_TRUE(Until([&] { return owner.Players() == std::vector<std::string>{"100", "200", "400"}; }));
    // SIGKILL cannot be caught, so the member gets no chance to say goodbye and the server has
    // only its silence to go by.
    kill(vanishing, SIGKILL);
    // Collects the child so that it does not remain as a zombie.
    waitpid(vanishing, nullptr, 0);
    // The patience is raised to 30 seconds because the server has to sit out the allowed silence
    // before dropping the member.
    EXPECT_TRUE(
        Until([&] { return owner.Players().size() == 2 && guest.Players().size() == 2; }, std::chrono::seconds(30)));

    // The room goes on.
    owner.Room()->SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, 7.0);
    EXPECT_TRUE(Until([&] { return guest.Room()->CurrentPos() == 7.0; }));
    EXPECT_EQ(guest.disconnects, 0);

    // A room server that dies is noticed by its members.
    server->Program().Signal(SIGKILL);
    EXPECT_TRUE(Until([&] { return owner.disconnects == 1 && guest.disconnects == 1; }, std::chrono::seconds(30)));
}

TEST_F(RoomServer, AServerThatStallsForTenSecondsLosesNobody) {
    RoomMember& owner = Join("100", "owner-secret");
    RoomMember& guest = Join("200", "guest-secret");
    ASSERT_TRUE(AllSee(2));
    // SIGSTOP freezes the process without closing its socket, so the members see silence and not
    // an ended connection.
    server->Program().Signal(SIGSTOP);
    const auto stalled = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Sent while the server is stopped, so it cannot be handled before SIGCONT and depends on
    // being kept or sent again.
    owner.Room()->SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, 3.0);
    (void)Until([&] { return std::chrono::steady_clock::now() > stalled; }, std::chrono::seconds(11));
    server->Program().Signal(SIGCONT);
    // What was sent meanwhile arrives, and the room goes on with everyone in it.
    EXPECT_TRUE(Until([&] { return guest.Room()->CurrentPos() == 3.0; }));
    // A new command after the backlog shows that the connection works on and did not merely
    // deliver what was waiting.
    owner.Room()->SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, 7.0);
    EXPECT_TRUE(Until([&] { return guest.Room()->CurrentPos() == 7.0; }));
    EXPECT_TRUE(AllSee(2));
    EXPECT_EQ(owner.disconnects + guest.disconnects, 0);
    EXPECT_TRUE(server->Program().IsRunning());
}

TEST_F(RoomServer, NoTwoMembersShareASeatHoweverOftenTheyLeaveAndComeBack) {
    // A small room, of three seats, where a seat given by turns would soon be given twice.
    RoomMember& owner = Join("100", "owner-secret", static_cast<int>(SceneModelNames::SpaceScene));
    Join("200", "guest-secret");
    Join("300", "guest-secret");
    ASSERT_TRUE(AllSee(3));
    // Whatever any member sees at any frame: two players nearer than an avatar is wide share a seat.
    std::set<std::string> crowded;
    // Wraps a wait so that the seats are checked at every frame, not just at its end; a seat
    // shared for a moment would otherwise go unseen. The members are captured by reference, so
    // those who come and go between rounds are covered.
    const auto watching = [&](int round, const std::function<bool()>& until) {
        return Until([&] {
            for (const auto& member : members) {
                std::vector<platform::Vector3> places;
                for (const auto& [netId, identity] : member->client.Spawned()) {
                    // The room object is spawned too and has no seat, so objects without a
                    // `PlayerScript` are left out.
                    if (identity->Object().Get<PlayerScript>()) places.push_back(identity->Object().Position());
                }
                for (std::size_t i = 0; i < places.size(); ++i) {
                    for (std::size_t j = i + 1; j < places.size(); ++j) {
                        // Both places come from one member's view, so a shift of its scene moves
                        // them alike and leaves the distance unchanged. The set keeps one line for
                        // each member and round, however many frames show the same clash.
                        if (glm::distance(places[i], places[j]) < 0.3f)
                            crowded.insert(fmt::format("{} sees two in one seat in round {}", member->userId, round));
                    }
                }
            }
            return until();
        });
    };
    // Even rounds send "300" away and odd ones "200", so each guest leaves and returns ten times
    // in twenty rounds.
    for (int round = 0; round < 20; ++round) {
        // One guest, then the other, leaves and comes back.
        const std::string leaving = round % 2 ? "200" : "300";
        const auto gone = std::ranges::find(members, leaving, [](const auto& member) { return member->userId; });
        ASSERT_NE(gone, members.end());
        (*gone)->Leave();
        // Erased before the same id joins again, so the search in a later round finds the new
        // member and not the old one. This destroys the object; `owner` stays valid because the
        // vector holds pointers.
        members.erase(gone);
        // The old player must be gone before the guest comes back, since an id that is still in
        // the room is refused.
        ASSERT_TRUE(watching(round, [&] { return owner.Players().size() == 2; })) << round;
        RoomMember& back = Join(leaving, "guest-secret");
        // Stricter than `AllSee`, which passes over members that are not authenticated: here the
        // returning guest must see all three as well.
        ASSERT_TRUE(watching(round, [&] {
            return std::ranges::all_of(members, [](const auto& member) { return member->Players().size() == 3; });
        })) << round;
        ASSERT_TRUE(back.client.IsAuthenticated()) << round;
    }
    // Judged after all rounds, so one failure lists every clash.
    EXPECT_THAT(crowded, IsEmpty());
}

TEST_F(RoomServer, AFullRoomSeatsANewcomerInTheSeatThatTheFirstToComeLeft) {
    // A guest who comes before the owner takes the first seat, and leaves it when they go.
    RoomMember& early = Join("200", "guest-secret");
    // Waits until the early guest is seated while alone, which is what gives it the first seat.
    ASSERT_TRUE(Until([&] { return early.Players().size() == 1; }));
    RoomMember& owner = Join("100", "owner-secret");
    // With the early guest and the owner this makes five players.
    for (const std::string guest : {"300", "400", "500"}) Join(guest, "guest-secret");
    ASSERT_TRUE(AllSee(5));
    early.Leave();
    // Matched by address. `early` dangles from here on and must not be used again.
    std::erase_if(members, [&](const auto& member) { return member.get() == &early; });
    ASSERT_TRUE(AllSee(4));
    RoomMember& newcomer = Join("600", "guest-secret");
    ASSERT_TRUE(AllSee(5));
    std::vector<platform::Vector3> places;
    for (const auto& [netId, identity] : owner.client.Spawned()) {
        if (identity->Object().Get<PlayerScript>()) places.push_back(identity->Object().Position());
    }
    // Without this, a missing player would leave fewer pairs to compare and the check could pass
    // for want of data.
    ASSERT_EQ(places.size(), 5u);
    for (std::size_t i = 0; i < places.size(); ++i) {
        // Five players make ten pairs, each compared once.
        for (std::size_t j = i + 1; j < places.size(); ++j) EXPECT_GT(glm::distance(places[i], places[j]), 0.3f);
    }
    EXPECT_TRUE(newcomer.client.IsAuthenticated());
}

/// Runs the test again in a network namespace of its own, whose loopback loses one UDP packet in ten each way.
/// Absent inside it, where the test goes on; otherwise the outcome of that run, or -1 where no namespace may be made.
std::optional<int> RunInLossyNamespace(const std::string& test) {
    // The inner run is started with this variable set, which keeps it from starting yet another
    // run.
    if (std::getenv("ZORVIX_LOSSY_LOOPBACK")) return std::nullopt;
    // Tries out a namespace with a command that does nothing, so that a machine that forbids them
    // leads to a skip and not to a failure.
    if (std::system("unshare -Urn true 2>/dev/null") != 0) return -1;
    // Resolved here, because inside the shell the same path would name another program.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    // A new namespace starts with its loopback down, so that comes first. The rule draws a number
    // from 0 to 9 for each outgoing UDP packet and drops it on 0. The single quotes keep the
    // braces and the semicolon together as one argument for nft.
    const std::string lossy =
        "ip link set lo up && nft add table inet loss && "
        "nft add chain inet loss out '{ type filter hook output priority 0; }' && "
        "nft add rule inet loss out meta l4proto udp numgen random mod 10 0 drop && "
        "exec env ZORVIX_LOSSY_LOOPBACK=1 " +
        self + " --gtest_filter=" + test;
    return std::system(("unshare -Urn sh -c \"" + lossy + "\"").c_str());
}

TEST_F(RoomServer, ALinkThatLosesPacketsDelaysTheRoomButLosesNothing) {
    // The name must match this test's own: a filter that matches nothing runs no test and still
    // exits with 0, which would count as a pass.
    if (const auto outcome = RunInLossyNamespace("RoomServer.ALinkThatLosesPacketsDelaysTheRoomButLosesNothing")) {
        if (*outcome == -1) GTEST_SKIP() << "no network namespace may be made here";
        EXPECT_EQ(*outcome, 0);
        return;
    }
    RoomMember& owner = Join("100", "owner-secret");
    RoomMember& guest = Join("200", "guest-secret");
    ASSERT_TRUE(AllSee(2));
    ASSERT_TRUE(Until([&] { return owner.Room() && guest.Room() != nullptr; }));
    std::vector<SyncVideoInfo> list;
    // Two hundred entries, "v0" to "v199", give the lossy link a large message to carry whole.
    for (int i = 0; i < 200; ++i) list.push_back({"v" + std::to_string(i), "Video " + std::to_string(i)});
    owner.Room()->SendCommand(&RoomBehaviour::CmdSetCurrentVideoList, list);
    for (int second = 1; second <= 60; ++second) {
        owner.Room()->SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, double(second));
    }
    // Sent last, so seeing the pause at the guest means that the list and all sixty positions
    // should be there; a lost or reordered one would show in the checks below.
    owner.Room()->SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, Paused);
    ASSERT_TRUE(Until([&] { return guest.Room()->CurrentState() == VideoplayerState::PAUSED; }));
    EXPECT_EQ(guest.Room()->CurrentPos(), 60);
    EXPECT_EQ(guest.Room()->CurrentPlayVideoList.Items(), list);
    EXPECT_EQ(owner.disconnects + guest.disconnects, 0);
}

/// Runs the test again beside a second network namespace, where its room server runs, joined to this one by a wire
/// that delays every frame by `milliseconds` each way. Absent inside, where the test goes on; otherwise the outcome of
/// that run, or -1 where no namespace with a tap may be made here.
std::optional<int> RunBesideDelayedLink(const std::string& test, int milliseconds) {
    // Set within the inner run, where the server's host depends on it too; its presence ends the
    // recursion.
    if (std::getenv("ZORVIX_FAR_NAMESPACE")) return std::nullopt;
    // The probe makes a tap in a namespace that vanishes with the command, so nothing is left
    // behind.
    if (std::system("unshare -Urn ip tuntap add probe mode tap 2>/dev/null") != 0) return -1;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    return std::system(fmt::format("unshare -Urn {}/../rooms/delayed_link.sh {} {} --gtest_filter={}", PEERS_DIR,
                                   milliseconds, self, test)
                           .c_str());
}

TEST_F(RoomServer, AWireThatDelaysEachWayKeepsTheGuestsOnTheOwnersStepWithinASecond) {
    constexpr auto Delay = std::chrono::milliseconds(60);
    // As with the lossy link, the name given here has to stay equal to the test's own.
    if (const auto outcome = RunBesideDelayedLink(
            "RoomServer.AWireThatDelaysEachWayKeepsTheGuestsOnTheOwnersStepWithinASecond", int(Delay.count()))) {
        if (*outcome == -1) GTEST_SKIP() << "no network namespace with a tap may be made here";
        EXPECT_EQ(*outcome, 0);
        return;
    }
    // Makes sure that the server really runs across the link; on the loopback the delay would not
    // apply.
    ASSERT_EQ(server->host, "10.9.0.2");
    RoomMember& owner = Join("100", "owner-secret");
    RoomMember& guest = Join("200", "guest-secret");
    RoomMember& late = Join("300", "guest-secret");
    ASSERT_TRUE(AllSee(3));
    ASSERT_TRUE(Until([&] { return owner.Room() && guest.Room() && late.Room(); }));

    // Each step of the owner reaches both guests over two legs of the wire, and well within a second.
    for (const auto& [position, state] : {std::pair{12.5, Paused}, {30.0, Playing}, {31.0, Paused}}) {
        // Each step changes both the position and the state, so values left from the step before
        // cannot satisfy the wait.
        const auto sent = std::chrono::steady_clock::now();
        owner.Room()->SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, position);
        owner.Room()->SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, state);
        ASSERT_TRUE(Until([&] {
            return std::ranges::all_of(std::array{&guest, &late}, [&](RoomMember* member) {
                return member->Room()->CurrentPos() == position && int(member->Room()->CurrentState()) == state;
            });
        }));
        const auto took = std::chrono::steady_clock::now() - sent;
        // A command crosses to the server and then on to the guest, 60 ms each, so less than 120
        // ms would mean that the link was not in the path.
        EXPECT_GE(took, 2 * Delay) << "the wire did not delay";
        EXPECT_LT(took, std::chrono::seconds(1));
    }
    EXPECT_EQ(owner.disconnects + guest.disconnects + late.disconnects, 0);
}

}  // namespace
}  // namespace test
