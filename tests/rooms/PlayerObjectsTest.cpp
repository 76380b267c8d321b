/*
 * Runs a server and a client in one process, joined over loopback, and checks player objects from
 * both ends: seating, name tags, relayed body poses and voice. A test spawns members on the
 * server, then steps the stage until the headset's copy turns up, because nothing crosses the
 * connection until frames run. References from Spawn are the server's objects and send the RPCs;
 * pointers from OnHeadset are the client's copies, where the effects are checked. The seat shift,
 * the player table and the friends table are static, so both ends and successive tests share them.
 */
#include <gmock/gmock.h>

#include "foundation/UIThread.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/OpusCodec.h"
#include "platform/core/Console.h"
#include "platform/net/replica/NetworkManager.h"
#include "platform/system/Folders.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/avatar/BodyStream.h"
#include "rooms/avatar/PlayerTag.h"
#include "rooms/friends/FriendsScrollView.h"
#include "rooms/player/PlayerScript.h"
#include "rooms/player/PlayerTemplate.h"
#include "rooms/voice/VoiceComms.h"
#include "shell/widgets/SpriteButton.h"
#include "support/Files.h"
#include "support/Sound.h"
#include "support/Stage.h"

namespace RidizuZO {
namespace {

using platform::net::Bytes;

// Compares the straight-line distance, not each component, and a distance equal to the tolerance
// still matches.
MATCHER_P2(IsNearPoint, expected, tolerance, "") {
    return glm::length(arg - expected) <= tolerance;
}

class Node final : public platform::net::NetworkManager {
public:
    // The prefab is set on construction, so both ends have it before either one starts.
    Node() { playerPrefab = PlayerPrefab; }
};

/// A room server and one headset in one process: the headset's own player, and members that the server spawns
/// without a connection of their own, so that the test speaks for them.
class PlayerObjects : public testing::Test {
protected:
    PlayerObjects() {
        folders::Open({.storage = root.Path(), .data = root / "data"});
        managers.Add<UIThread>();
        auto& rooms = managers.Add<MultiPlayerManager>();
        rooms.IsOculusLoggedInComplete = true;
        rooms.OculusUserID = 1001;
        // Matches the uid "100" that each test gives the member it spawns for the headset's
        // connection, which is what ties that member to the local user.
        rooms.ZorvixUserID = 100;
        // Port 0 lets the system pick a free port, so the client has to ask the running server
        // which one it got.
        EXPECT_TRUE(server.StartServer("kcp:\\\\127.0.0.1:0"));
        EXPECT_TRUE(client.StartClient("kcp:\\\\127.0.0.1:" + std::to_string(server.Server().Port())));
        // Both halves matter: HeadsetConnection takes the first entry of the server's connections,
        // which must not be empty by then.
        EXPECT_TRUE(
            stage.Until([&] { return client.Client().IsAuthenticated() && !server.Server().Connections().empty(); }));
    }

    ~PlayerObjects() override {
        client.StopClient();
        server.StopServer();
        // The table is static, so a remark set for "200" would otherwise still name that member in
        // the next test.
        FriendsScrollView::AllFriendsDic.clear();
        managers.Destroy();
        stage.Step();
    }

    /// A member spawned by the server, for the headset's connection or for none.
    PlayerScript& Spawn(const std::string& uid, Vector3 seat, platform::net::NetworkConnection* owner = nullptr) {
        SceneObject& object = Instantiate(PlayerPrefab);
        object.SetPosition(seat);
        auto& player = object.Require<PlayerScript>();
        // The uid must be numeric, as std::stoull throws otherwise. "200" gives the id 1200,
        // "D200" and "Member 200". The fields are filled in before the object is spawned on the
        // network.
        player.ServerInitPlayer(uid, 1000 + std::stoull(uid), "D" + uid, "Member " + uid, owner != nullptr);
        EXPECT_TRUE(owner ? server.Server().AddPlayerForConnection(*owner, object) : server.Server().Spawn(object));
        return player;
    }

    /// The headset's copy of a member, once it has it.
    PlayerScript* OnHeadset(const std::string& uid) {
        PlayerScript* found = nullptr;
        // The whole spawned table is searched anew on each poll. A failed wait is recorded but
        // does not end the test, so the result can be null.
        EXPECT_TRUE(stage.Until([&] {
            for (const auto& [id, identity] : client.Client().Spawned()) {
                auto* player = identity->Object().Get<PlayerScript>();
                if (player && player->zorvixUserID.Value() == uid) found = player;
            }
            return found != nullptr;
        }));
        return found;
    }

    platform::net::NetworkConnection& HeadsetConnection() { return *server.Server().Connections().begin()->second; }

    // Members are built in this order and torn down in reverse, so the folder exists before the
    // stage and outlasts it.
    test::TempFolder root;
    test::Stage stage;
    SceneObject& managers = SceneObject::Create("Managers");
    Node& server = SceneObject::Create("Server").Add<Node>();
    Node& client = SceneObject::Create("Headset").Add<Node>();
};

TEST_F(PlayerObjects, EachHeadsetSitsAtTheOriginAndSeesTheOthersWhereTheServerSeatedThem) {
    // The friend is entered before Bob is spawned, so the remark is there when his tag is named.
    // The name, the remark and the platform name all differ, which shows which one the tag took.
    FriendsScrollView::AllFriendsDic["200"] = std::make_shared<PlayerInfo>();
    FriendsScrollView::AllFriendsDic["200"]->name = "Bob";
    FriendsScrollView::AllFriendsDic["200"]->remark = "Bobby";
    Spawn("200", {-0.72f, 0, 0});
    PlayerScript* bob = OnHeadset("200");
    ASSERT_TRUE(bob);
    Spawn("100", {0.72f, 0, 0}, &HeadsetConnection());
    PlayerScript* me = OnHeadset("100");
    ASSERT_TRUE(me);
    EXPECT_TRUE(me->isLocalPlayer());
    EXPECT_THAT(me->Object().Position(), IsNearPoint(Vector3(0), 1e-5f));
    // The shift is the user's own seat, and it is subtracted from everyone's: the user lands at
    // 0.72 - 0.72 = 0, Bob at -0.72 - 0.72 = -1.44 and Carol at 1.44 - 0.72 = 0.72.
    EXPECT_THAT(PlayerScript::_offSetVector, IsNearPoint(Vector3(0.72f, 0, 0), 1e-5f));
    // One who was there before the user and one who comes after are shifted alike.
    EXPECT_THAT(bob->Object().Position(), IsNearPoint(Vector3(-1.44f, 0, 0), 1e-5f));
    PlayerScript& carolOnServer = Spawn("300", {1.44f, 0, 0});
    PlayerScript* carol = OnHeadset("300");
    ASSERT_TRUE(carol);
    EXPECT_THAT(carol->Object().Position(), IsNearPoint(Vector3(0.72f, 0, 0), 1e-5f));

    // Tags: a friend by their remark, anyone else by their platform name; none for oneself.
    EXPECT_EQ(bob->Tip().GetInChildren<Text>()->GetText(), "Bobby");
    EXPECT_EQ(carol->Tip().GetInChildren<Text>()->GetText(), "Member 300");
    EXPECT_FALSE(me->Tip().IsActiveSelf());
    // The table holds the headset's copy, not the server's object with the same uid in this
    // process.
    EXPECT_EQ(PlayerScript::AllPlayers.at("200"), bob);

    // Another member leaving keeps the shift; only the user's own leaving ends it.
    server.Server().Destroy(carolOnServer.Object());
    // The entry going away shows that the removal has reached the headset; checking the shift
    // earlier would prove nothing.
    ASSERT_TRUE(stage.Until([&] { return !PlayerScript::AllPlayers.contains("300"); }));
    EXPECT_THAT(PlayerScript::_offSetVector, IsNearPoint(Vector3(0.72f, 0, 0), 1e-5f));
    client.StopClient();
    ASSERT_TRUE(stage.Until([&] { return PlayerScript::_offSetVector == Vector3(0); }));
}

TEST_F(PlayerObjects, AMembersBodyIsRelayedAndPlayedUnderTheirTagAndTheQueueKeepsEleven) {
    PlayerScript& mine = Spawn("100", {0, 0, 0}, &HeadsetConnection());
    PlayerScript& bobOnServer = Spawn("200", {-0.72f, 0, 0});
    PlayerScript* bob = OnHeadset("200");
    ASSERT_TRUE(bob);
    // The user's own avatar loads and says so, and the server lets the others play it.
    ASSERT_TRUE(stage.Until([&] { return mine.skeletonLoaded.Value(); }));

    std::atomic<int> stalls = 0;
    console::SetSink([&](console::Severity, std::string_view text) {
        if (text.find("StreamedDataQueue.Count = 0") != std::string_view::npos) ++stalls;
    });
    // Bob has no headset of his own to report a loaded avatar, so the test sets the flag on the
    // server and waits for it to reach the copy.
    bobOnServer.skeletonLoaded = true;
    ASSERT_TRUE(stage.Until([&] { return bob->skeletonLoaded.Value() && bob->AvatarHead(); }));
    // A member whose samples stop is told of once, not in every frame of the stall.
    stage.Step(30);
    EXPECT_EQ(stalls, 1);
    const BodyPose body{.head = {{0, 0.1f, 0.3f}, Quaternion(1, 0, 0, 0)}};
    // This packet takes the full route from the server's object to the headset, and playing it
    // ends the first stall.
    bobOnServer.CallOnClients(&PlayerScript::RpcEnqueueStreamedAvatarData, bodystream::Write(body));
    ASSERT_TRUE(
        stage.Until([&] { return glm::length(bob->AvatarHead()->LocalPosition() - body.head.position) < 1e-4f; }));
    stage.Step(30);
    EXPECT_EQ(stalls, 2) << "a new stall is told of again";
    // Between the packets of a member who moves, a few frames apart, the queue is empty, and that is no stall.
    for (int frame = 0; frame < 72; ++frame) {
        // Queued straight on the headset's copy, without the network. Twelve packets go in, at
        // frames 0, 6 and so on to 66, each followed by five frames with none.
        if (frame % 6 == 0) bob->RpcEnqueueStreamedAvatarData(bodystream::Write(body));
        stage.Step();
    }
    EXPECT_EQ(stalls, 2) << "the frames between two packets are no stall";
    console::SetSink({});
    EXPECT_THAT(bob->Tip().Position(),
                IsNearPoint(bob->AvatarHead()->Position() + Vector3(0, playertag::AboveHead, 0), 1e-4f));
    EXPECT_TRUE(bob->Tip().IsActiveSelf());

    // No frame is stepped in this loop, so nothing drains the queue. Of packets 0 to 11 only the
    // first is pushed out, leaving 1 at the front.
    for (int i = 0; i < 12; ++i) bob->RpcEnqueueStreamedAvatarData(Bytes{static_cast<std::uint8_t>(i)});
    ASSERT_EQ(bob->StreamedDataQueue.size(), PlayerScript::MostStreamedPackets);
    EXPECT_EQ(bob->StreamedDataQueue.front(), Bytes{1}) << "the oldest went";
    // The user's own samples never come back to them.
    PlayerScript* me = OnHeadset("100");
    me->RpcEnqueueStreamedAvatarData(Bytes{1});
    EXPECT_TRUE(me->StreamedDataQueue.empty());
}

TEST_F(PlayerObjects, AMembersVoiceLightsTheirTagUntilTheUserMutesThemThere) {
    Spawn("100", {0, 0, 0}, &HeadsetConnection());
    PlayerScript& bobOnServer = Spawn("200", {-0.72f, 0, 0});
    PlayerScript* bob = OnHeadset("200");
    ASSERT_TRUE(bob && bob->Voice());

    platform::VoiceEncoder encoder;
    std::vector<float> frame(platform::opus::FrameSamples);
    // Counts on across packets, so the tone stays continuous where one frame meets the next; a
    // cycle is about 109 samples.
    std::size_t sample = 0;
    const auto speak = [&](int packets) {
        for (int i = 0; i < packets; ++i) {
            for (float& each : frame)
                each = 0.3f * std::sin(2 * 3.14159265f * 440 * static_cast<float>(sample++) / 48000);
            bobOnServer.CallOnClients(&PlayerScript::RpcReceiveVoice, encoder.Encode(frame));
        }
    };
    SpriteButton& speaking = *bob->Tip().GetInChildren<SpriteButton>();
    platform::AudioTap tap;
    ASSERT_TRUE(stage.Until([&] {
        speak(1);
        return bob->Voice()->IsSpeaking() && speaking.IsSelected();
    }));
    // Drops what was recorded while the voice was starting up, so the level is measured on steady
    // tone alone.
    tap.Take();
    ASSERT_TRUE(stage.Until([&] {
        speak(1);
        return tap.Seconds() >= 0.5;
    }));
    EXPECT_GT(test::ToneLevel(tap.Take(), 440), 0.1);

    speaking.OnPointerClick({});
    EXPECT_TRUE(bob->Voice()->IsMutedLocally());
    EXPECT_FALSE(speaking.IsSelected());
    // The lookup gives null when the sprite is held as something other than an icon name, hence
    // the check before it is read.
    const auto* icon = std::get_if<IconName>(&bob->Tip().Find("Plate/SpeakingButton/Icon")->Get<Image>()->GetSprite());
    ASSERT_TRUE(icon);
    EXPECT_EQ(*icon, playertag::MutedIcon);
    // Sound already buffered before the click gets ten frames to play out; then the tap is
    // emptied, so that leftover tone does not count against the mute.
    stage.Step(10);
    tap.Take();
    // Packets keep coming and the tap keeps filling while Bob is muted, so the wait still ends and
    // the level is taken over a full half second.
    ASSERT_TRUE(stage.Until([&] {
        speak(1);
        return tap.Seconds() >= 0.5;
    }));
    EXPECT_LT(test::ToneLevel(tap.Take(), 440), 0.005);
    EXPECT_FALSE(speaking.IsSelected()) << "a muted member's light stays as it is while they speak";
}

}  // namespace
}  // namespace RidizuZO
