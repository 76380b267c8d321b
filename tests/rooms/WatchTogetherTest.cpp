#include <csignal>
#include <fstream>

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include "browser/BrowserRig.h"
#include "foundation/ActionManager.h"
#include "peers/youtube/YoutubeFixture.h"
#include "platform/core/Clock.h"
#include "platform/scene/Scene.h"
#include "platform/system/Preferences.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "rooms/DeviceApiPeer.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/RoomMember.h"
#include "rooms/room/RoomBehaviour.h"
#include "shell/MainProcedure.h"
#include "support/AppRig.h"
#include "youtube/JSPlugin.h"

namespace test {
namespace {

using namespace RidizuZO;
using namespace RidizuZO::room;
using Json = DeviceApiPeer::Json;

VideoPlayerCtrl& Player() {
    return *VideoPlayerCtrl::Singleton();
}

/// Steps of a script in one process that another waits for, as files in a folder that both see.
class Steps {
public:
    explicit Steps(std::filesystem::path folder) : _folder(std::move(folder)) {}
    void Mark(const std::string& step) const { std::ofstream(_folder / step) << step; }
    bool Reached(const std::string& step) const { return std::filesystem::exists(_folder / step); }
    /// For a process that runs no frames.
    bool WaitFor(const std::string& step, std::chrono::seconds patience = std::chrono::seconds(120)) const {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!Reached(step)) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

private:
    std::filesystem::path _folder;
};

/// The room's owner as its headset speaks, in a process of its own: it picks a video, plays it and reports its
/// position each second, and then pauses, seeks and changes the speed, one step after the guest has seen the last.
[[noreturn]] void RunOwner(const std::string& address, const Steps& steps) {
    platform::Scene scene;
    RoomMember owner("100");
    owner.Connect(address, "owner-secret");
    const auto frames = [&](const std::function<bool()>& until, std::chrono::seconds patience) {
        return RunUntil({&owner}, until, patience);
    };
    if (!frames([&] { return owner.auth.has_value(); }, std::chrono::seconds(20))) _exit(2);
    owner.AddPlayer(ZorvixSetRoomContextMessage{.sceneIndex = 0, .room_id = "film-night", .roomStreamingType = 0});
    if (!frames([&] { return owner.Room() != nullptr; }, std::chrono::seconds(20))) _exit(3);
    RoomBehaviour& room = *owner.Room();

    // The owner's own film: where it is, and whether it plays.
    double position = 0;
    bool playing = true;
    double speed = 1;
    auto last = std::chrono::steady_clock::now();
    const auto play = [&](std::chrono::milliseconds patience, const std::string& until) {
        frames(
            [&] {
                const auto now = std::chrono::steady_clock::now();
                const double elapsed = std::chrono::duration<double>(now - last).count();
                if (elapsed >= 1) {
                    if (playing) position += elapsed * speed;
                    last = now;
                    room.SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, position);
                }
                return !until.empty() && steps.Reached(until);
            },
            std::chrono::duration_cast<std::chrono::seconds>(patience));
    };

    room.SendCommand(&RoomBehaviour::CmdSetVideoPlaybackSpeed, std::int32_t{3});
    room.SendCommand(&RoomBehaviour::CmdSetCurrentVideoList,
                     std::vector<SyncVideoInfo>{{"v0", "Video v0"}, {"v1", "Video v1"}});
    room.SendCommand(&RoomBehaviour::CmdSetCurrentVideoUrl, SyncVideoInfo{"v0", "Video v0"});
    room.SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, std::int32_t(VideoplayerState::PLAYING));
    play(std::chrono::seconds(120), "guest plays");

    playing = false;
    position = 30;
    room.SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, position);
    room.SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, std::int32_t(VideoplayerState::PAUSED));
    steps.Mark("owner paused");
    play(std::chrono::seconds(60), "guest paused");

    position = 34.9;
    room.SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, position);
    steps.Mark("owner 4.9 on");
    play(std::chrono::seconds(60), "guest stayed");

    position = 35;
    room.SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, position);
    steps.Mark("owner 5.0 on");
    play(std::chrono::seconds(60), "guest sought");

    speed = 1.25;
    playing = true;
    room.SendCommand(&RoomBehaviour::CmdSetVideoPlaybackSpeed, std::int32_t{4});
    room.SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, std::int32_t(VideoplayerState::PLAYING));
    steps.Mark("owner faster");
    play(std::chrono::seconds(60), "guest done");
    owner.client.Disconnect();
    _exit(0);
}

class WatchTogether : public testing::Test {
protected:
    WatchTogether() {
        peer.AddRoom({{"room_id", "film-night"},
                      {"name", "Film night"},
                      {"pod_ip", "127.0.0.1:" + std::to_string(server.port)},
                      {"room_token", "guest-secret"},
                      {"server_token", "server-secret"},
                      {"uids", {100}}});
        fixture.replies = {{"basicInfo", {{"v0", fixture.PlayableInfo()}, {"v1", fixture.PlayableInfo()}}}};
        rig.beforeStart = [this] {
            fixture.Apply();
            preferences::SetString("DeviceApiBaseUrl", peer.BaseUrl());
            preferences::SetString("PlatformUserId", "7002");
            preferences::SetString("PlatformUserName", "Grace");
        };
    }
    ~WatchTogether() override {
        if (owner > 0) {
            kill(owner, SIGKILL);
            waitpid(owner, nullptr, 0);
        }
        if (HasFailure()) std::cerr << "The room server wrote:\n" << server.Program().Errors();
    }

    /// Joins the room from its tile in the public rooms, as a user does.
    static void JoinFromTheList(App& app) {
        MainProcedure::Singleton()->IsSubAccount = false;
        ASSERT_TRUE(app.Until([] { return JSPlugin::CurrentYouTubeLoginState() != YouTubeLoginState::NotInit; },
                              std::chrono::seconds(40)));
        ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
        ASSERT_TRUE(app.Until([] { return MultiPlayerManager::Singleton()->HasRoomList(); }));
        app.Click("ChannelPubRooms");
        ClickTile(app, "Film night");
    }

    DeviceApiPeer peer;
    RoomServerProcess server{peer.BaseUrl(), {}};
    YoutubeFixture fixture;
    TempFolder shared;
    Steps steps{shared.Path()};
    AppRig rig;
    pid_t owner = 0;
};

TEST_F(WatchTogether, AGuestFollowsTheOwnersFilmWithinASecond) {
    owner = fork();
    if (owner == 0) RunOwner(server.Address(), steps);

    rig.Run([this](App& app) {
        JoinFromTheList(app);
        const MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
        ASSERT_TRUE(app.Until([&] { return rooms.IsInRoom(); }, std::chrono::seconds(30)));
        EXPECT_FALSE(rooms.IsOwner);
        EXPECT_FALSE(rooms.CanChangeVideoPlay());

        // The room's video opens through the YouTube resolver, and plays with the room.
        ASSERT_TRUE(app.Until(
            [] {
                const MediaPtr& media = Player().CurrentMediaFileInfo();
                return media && media->PathOrUrl == "v0" && Player().CurrentState() == VideoplayerState::PLAYING &&
                       Player().Width() > 0;
            },
            std::chrono::seconds(60)));
        EXPECT_EQ(rooms.RoomVideoList().size(), 2u);
        steps.Mark("guest plays");

        // Paused at 30 s: the guest is 5 s or more away, and seeks.
        ASSERT_TRUE(app.Until([&] { return steps.Reached("owner paused"); }));
        const auto paused = std::chrono::steady_clock::now();
        ASSERT_TRUE(app.Until([] {
            return Player().CurrentState() == VideoplayerState::PAUSED && std::abs(Player().CurrentPosition() - 30) < 1;
        }));
        EXPECT_LT(std::chrono::steady_clock::now() - paused, std::chrono::seconds(2));
        steps.Mark("guest paused");

        // 4.9 s off stays; 5.0 s off seeks.
        ASSERT_TRUE(app.Until([&] { return steps.Reached("owner 4.9 on"); }));
        app.Advance(1.5);
        EXPECT_NEAR(Player().CurrentPosition(), 30, 0.5);
        steps.Mark("guest stayed");
        ASSERT_TRUE(app.Until([&] { return steps.Reached("owner 5.0 on"); }));
        EXPECT_TRUE(app.Until([] { return std::abs(Player().CurrentPosition() - 35) < 0.5; }, std::chrono::seconds(5)));
        steps.Mark("guest sought");

        // The owner plays on, faster: the speed control follows, and so does the state.
        ASSERT_TRUE(app.Until([&] { return steps.Reached("owner faster"); }));
        EXPECT_TRUE(app.Until(
            [] {
                return Player().CurrentVideoPlaybackSpeedIndex() == 4 &&
                       Player().CurrentState() == VideoplayerState::PLAYING;
            },
            std::chrono::seconds(5)));
        // A guest's own pause is not the room's.
        Player().PlayPause();
        EXPECT_TRUE(
            app.Until([] { return Player().CurrentState() == VideoplayerState::PLAYING; }, std::chrono::seconds(5)));
        steps.Mark("guest done");

        // The owner leaves: the room closes, the guest is told and goes home.
        ASSERT_TRUE(app.Until([&] { return rooms.EnterRoomStatus() == PlayerEnterRoomStatus::OutRoom; },
                              std::chrono::seconds(20)));
    });
    int status = 0;
    waitpid(owner, &status, 0);
    owner = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(server.Program().Wait(), 0);
}

}  // namespace
}  // namespace test
