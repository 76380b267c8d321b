// Members of a real room server see each other's avatars where they sit, and hear each other until muted.

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <span>

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/ActionManager.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Clock.h"
#include "platform/scene/Scene.h"
#include "platform/system/Preferences.h"
#include "rooms/DeviceApiPeer.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/RoomMember.h"
#include "rooms/avatar/BodyStream.h"
#include "rooms/avatar/PlayerTag.h"
#include "rooms/avatar/RoomSpawnPoints.h"
#include "rooms/player/PlayerScript.h"
#include "rooms/room/RoomMessages.h"
#include "rooms/voice/VoiceComms.h"
#include "shell/InterfaceAnimation.h"
#include "shell/MainProcedure.h"
#include "shell/widgets/SpriteButton.h"
#include "support/AppRig.h"
#include "support/Sound.h"

namespace test {
namespace {

using namespace RidizuZO;
using namespace RidizuZO::room;

/// A room in space, whose seats stand farther apart than a hall's.
constexpr std::int32_t RoomScene = static_cast<std::int32_t>(SceneModelNames::SpaceScene);

/// The room's owner in a process of its own: a headset of the framework alone, whose microphone is a 700 Hz tone and
/// whose head nods. It notes in a file how many voice packets of the guest it has heard, until it is killed.
[[noreturn]] void RunSpeaker(const std::string& address, const std::filesystem::path& tone,
                             const std::filesystem::path& heard) {
    setenv("ZORVIX_MICROPHONE", tone.c_str(), 1);
    platform::Scene scene;
    SceneObject::Create("Voice").Add<VoiceComms>();
    RoomMember owner("100");
    owner.Connect(address, "owner-secret");
    if (!RunUntil({&owner}, [&] { return owner.auth.has_value(); }, std::chrono::seconds(20))) _exit(2);
    owner.AddPlayer(
        ZorvixSetRoomContextMessage{.sceneIndex = RoomScene, .room_id = "film-night", .roomStreamingType = 0});
    PlayerScript* own = nullptr;
    if (!RunUntil(
            {&owner},
            [&] {
                for (const auto& [id, identity] : owner.client.Spawned()) {
                    auto* player = identity->Object().Get<PlayerScript>();
                    if (player && player->isLocalPlayer()) own = player;
                }
                return own != nullptr;
            },
            std::chrono::seconds(20))) {
        _exit(3);
    }
    own->SendCommand(&PlayerScript::CmdSetSkeletonLoaded, true);
    double lastSample = 0;
    RunUntil(
        {&owner},
        [&] {
            const double now = platform::Clock::Now();
            if (now - lastSample >= 0.08) {
                lastSample = now;
                const BodyPose body{.head = {{0, 0.05f * std::sin(static_cast<float>(now)), 0}, Quaternion(1, 0, 0, 0)},
                                    .hands = {.right = Pose{{0.2f, -0.3f, 0.3f}, Quaternion(1, 0, 0, 0)}}};
                own->SendCommand(&PlayerScript::CmdEnqueueStreamDataQueue, bodystream::Write(body));
            }
            std::int64_t packets = 0;
            for (const auto& [uid, player] : PlayerScript::AllPlayers) {
                if (player != own && player->Voice()) packets += player->Voice()->PacketsReceived();
            }
            // Whole or not at all, for the test that reads it at any moment.
            WriteFile(heard.string() + ".new", std::to_string(packets));
            std::filesystem::rename(heard.string() + ".new", heard);
            return false;
        },
        std::chrono::seconds(300));
    _exit(0);
}

/// The level of a tone in those of `ToneLevel`'s windows in which anything sounds. On a busy machine a frame of the
/// guest's own now and then takes a third of a second or more (its first draws of the room compile their shaders in
/// software), and what came meanwhile is read all at once, more than the voice keeps: the holes that leaves tell how
/// busy the machine is, not how loud the app plays what it gets.
double LevelWhereItSounds(std::span<const float> stereo, double hertz) {
    constexpr std::size_t Window = platform::audio::SampleRate / 20 * platform::audio::Channels;
    std::vector<float> sounding;
    for (std::size_t start = 0; start + Window <= stereo.size(); start += Window) {
        const auto window = stereo.subspan(start, Window);
        if (std::ranges::any_of(window, [](float sample) { return std::abs(sample) > 1e-3f; }))
            sounding.insert(sounding.end(), window.begin(), window.end());
    }
    return ToneLevel(sounding, hertz);
}

class RoomAvatars : public testing::Test {
protected:
    RoomAvatars() {
        peer.AddRoom({{"room_id", "film-night"},
                      {"name", "Film night"},
                      {"pod_ip", "127.0.0.1:" + std::to_string(server.port)},
                      {"room_token", "guest-secret"},
                      {"server_token", "server-secret"},
                      {"uids", {100}}});
        Ffmpeg("-f lavfi -i sine=frequency=700:duration=3 -ar 48000 -c:a pcm_s16le", speakersTone);
        Ffmpeg("-f lavfi -i sine=frequency=500:duration=3 -ar 48000 -c:a pcm_s16le", guestsTone);
        rig.beforeStart = [this] {
            setenv("ZORVIX_MICROPHONE", guestsTone.c_str(), 1);
            preferences::SetString("DeviceApiBaseUrl", peer.BaseUrl());
            preferences::SetString("PlatformUserId", "7002");
            preferences::SetString("PlatformUserName", "Grace");
        };
    }
    ~RoomAvatars() override {
        if (speaker > 0) {
            kill(speaker, SIGKILL);
            waitpid(speaker, nullptr, 0);
        }
        if (HasFailure()) std::cerr << "The room server wrote:\n" << server.Program().Errors();
    }

    DeviceApiPeer peer;
    RoomServerProcess server{peer.BaseUrl(), {}};
    TempFolder shared;
    const std::filesystem::path speakersTone = shared / "speaker.wav", guestsTone = shared / "guest.wav";
    const std::filesystem::path heard = shared / "heard";
    AppRig rig;
    pid_t speaker = 0;
};

TEST_F(RoomAvatars, AGuestSeesTheOwnerWhereTheySitAndHearsThemUntilMutingThem) {
    speaker = fork();
    if (speaker == 0) RunSpeaker(server.Address(), speakersTone, heard);

    rig.Run([this](App& app) {
        MainProcedure::Singleton()->IsSubAccount = false;
        ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
        ASSERT_TRUE(app.Until([] { return MultiPlayerManager::Singleton()->HasRoomList(); }));
        // The room's tile, joined as a user does it.
        MultiPlayerManager::Singleton()->TryJoinRoom(*MultiPlayerManager::Singleton()->GetRoom("film-night"));
        ASSERT_TRUE(app.Until([] { return MultiPlayerManager::Singleton()->IsInRoom(); }, std::chrono::seconds(30)));

        // The owner's avatar and the guest's own player, which may come in either order.
        PlayerScript* owner = nullptr;
        const std::string myId = std::to_string(MultiPlayerManager::Singleton()->ZorvixUserID);
        ASSERT_TRUE(app.Until([&] {
            const auto found = PlayerScript::AllPlayers.find("100");
            owner = found == PlayerScript::AllPlayers.end() ? nullptr : found->second;
            return owner && owner->AvatarHead() && owner->AvatarHead()->IsActive() &&
                   PlayerScript::AllPlayers.contains(myId);
        }));
        // The guest sits at the origin; the owner's seat is where the server put them, from the guest's.
        const auto me = PlayerScript::AllPlayers.find(myId);
        ASSERT_NE(me, PlayerScript::AllPlayers.end());
        EXPECT_LT(glm::length(me->second->Object().Position()), 1e-4f);
        // The server seats them in the room's own scene: the owner in the middle, the guest in the next seat.
        const std::vector<Pose> seats = RoomSpawnPoints(static_cast<SceneModelNames>(RoomScene));
        EXPECT_LT(glm::length(owner->Object().Position() - (seats[0].position - seats[1].position)), 1e-4f)
            << owner->Object().Position().x << ", " << owner->Object().Position().z;
        EXPECT_EQ(owner->Tip().GetInChildren<Text>()->GetText(), "Member 100");

        // The owner's tone is heard, and lights their tag, until the guest mutes them here.
        platform::AudioTap tap;
        ASSERT_TRUE(app.Until([&] { return owner->Voice() && owner->Voice()->IsSpeaking(); }));
        tap.Take();
        ASSERT_TRUE(app.Until([&] { return tap.Seconds() >= 1; }));
        // At the app's own output level where it plays: clearly there, and clearly the tone.
        const std::vector<float> sound = tap.Take();
        EXPECT_GT(LevelWhereItSounds(sound, 700), 0.02) << "over the whole second: " << test::ToneLevel(sound, 700);
        EXPECT_GT(test::ToneLevel(sound, 700), 5 * test::ToneLevel(sound, 1100));
        SpriteButton& speaking = *owner->Tip().GetInChildren<SpriteButton>();
        EXPECT_TRUE(speaking.IsSelected());
        // The owner sits beside the guest in the same row: the guest turns to them.
        const Vector3 seat = owner->AvatarHead()->Position();
        app.Input().head.rotation = Euler(0, glm::degrees(std::atan2(seat.x, seat.z)), 0);
        app.Advance(0.2);
        app.Click(speaking.Object());
        ASSERT_TRUE(app.Until([&] { return owner->Voice()->IsMutedLocally(); }));
        app.Advance(0.5);
        tap.Take();
        ASSERT_TRUE(app.Until([&] { return tap.Seconds() >= 1; }));
        EXPECT_LT(test::ToneLevel(tap.Take(), 700), 0.005);

        // A look at the owner, once the room has faded in.
        app.Advance(2);
        app.SavePicture(testing::TempDir() + "room-avatars.png");

        // And what the guest says reaches the owner.
        const auto heardPackets = [&] { return std::atoi(ReadFile(heard).c_str()); };
        ASSERT_TRUE(app.Until([&] { return std::filesystem::exists(heard) && heardPackets() >= 25; }));

        // The microphone button at the head of the friends panel mutes the guest for everyone. The owner's process
        // keeps to real time: half a second for what was on its way, then a second and a half in which fifty packets
        // a second would have come.
        app.Input().head.rotation = Quaternion(1, 0, 0, 0);
        // A guest comes in to the film: the panel is in the browser, which the play panel's browse button opens.
        const InterfaceAnimation& interface = *InterfaceAnimation::Singleton();
        if (!interface.IsPlayUIShow()) app.ClickBeside();
        if (!interface.IsInterfaceDirShow()) app.Click("DirButton");
        ASSERT_TRUE(app.Until([] { return App::Shows("LocalSpeakingButton"); }));
        app.Click("LocalSpeakingButton");
        ASSERT_TRUE(app.Until([] { return VoiceComms::Singleton()->IsMicMuted(); }));
        const auto realSeconds = [&app](double seconds) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
            (void)app.Until([&] { return std::chrono::steady_clock::now() >= end; });
        };
        realSeconds(0.5);
        const int before = heardPackets();
        realSeconds(1.5);
        EXPECT_LE(heardPackets(), before + 1) << before;
    });
}

}  // namespace
}  // namespace test
