#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include "browser/BrowserRig.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "peers/youtube/YoutubeFixture.h"
#include "platform/core/Clock.h"
#include "platform/scene/Scene.h"
#include "platform/system/Preferences.h"
#include "platform/ui/text/Localization.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "rooms/DeviceApiPeer.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/RoomInfo.h"
#include "rooms/RoomMember.h"
#include "rooms/avatar/BodyStream.h"
#include "rooms/player/PlayerScript.h"
#include "rooms/room/RoomBehaviour.h"
#include "shell/InterfaceAnimation.h"
#include "shell/MainProcedure.h"
#include "shell/widgets/TipsManager.h"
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
    void Mark(const std::string& step) const {
        if (!Reached(step)) std::ofstream(_folder / step) << step;
    }
    const std::filesystem::path& Path() const { return _folder; }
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

/// An owner that is admitted, has sent its room's context and holds the room object, in a process of its own.
struct OwnerSession {
    explicit OwnerSession(const std::string& address, int streaming = 0) : scene(), member("100") {
        member.Connect(address, "owner-secret");
        if (!Frames([&] { return member.auth.has_value(); })) _exit(2);
        member.AddPlayer(
            ZorvixSetRoomContextMessage{.sceneIndex = 0, .room_id = "film-night", .roomStreamingType = streaming});
        if (!Frames([&] { return member.Room() != nullptr; })) _exit(3);
    }
    bool Frames(const std::function<bool()>& until, std::chrono::seconds patience = std::chrono::seconds(60)) {
        return RunUntil({&member}, until, patience);
    }
    RoomBehaviour& Room() const { return *member.Room(); }

    platform::Scene scene;
    RoomMember member;
};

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
        if (!HasFailure()) return;
        std::cerr << "The room server wrote:\n" << server.Program().Errors();
        // How the guest's player followed the room.
        if (!std::filesystem::is_directory(rig.Data() / "Log")) return;
        for (const auto& file : std::filesystem::recursive_directory_iterator(rig.Data() / "Log")) {
            if (!file.is_regular_file()) continue;
            std::istringstream lines(ReadFile(file.path()));
            for (std::string line; std::getline(lines, line);) {
                if (line.find("MultiPlayer") != std::string::npos || line.find("Seek, Pos") != std::string::npos)
                    std::cerr << line << "\n";
            }
        }
    }

    /// Joins the room from its tile in the public rooms, as a user does.
    static void JoinFromTheList(App& app) {
        ASSERT_NO_FATAL_FAILURE(ShowTheRooms(app));
        ClickRoom(app, "Film night");
    }
    /// Clicks the tile of the room of this name. A tile is titled with the room's name only until the room server has
    /// reported what it plays, which it does every 3 s: from then on it is titled with the video, so the tile is found
    /// by its room.
    static void ClickRoom(App& app, const std::string& name) {
        FileItemEvent* found = nullptr;
        const auto shown = [&] {
            for (FileItemEvent* tile : TilesOf(CurrentList().Object())) {
                const auto* room = tile->FileInfo() ? tile->FileInfo()->As<RoomInfo>() : nullptr;
                if (room && room->name == name) found = tile;
            }
            return found != nullptr;
        };
        if (!app.Until(shown, std::chrono::seconds(30))) {
            throw std::runtime_error(fmt::format("No room {} among {}", name, testing::PrintToString(NamesOn())));
        }
        app.Click(found->Object());
    }
    static void ShowTheRooms(App& app) {
        MainProcedure::Singleton()->IsSubAccount = false;
        ASSERT_TRUE(app.Until([] { return JSPlugin::CurrentYouTubeLoginState() != YouTubeLoginState::NotInit; },
                              std::chrono::seconds(40)));
        ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
        ASSERT_TRUE(app.Until([] { return MultiPlayerManager::Singleton()->HasRoomList(); }));
        app.Click("ChannelPubRooms");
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
        app.Advance(1.5);
        app.SavePicture(testing::TempDir() + "rooms-guest.png");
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

        // The owner leaves: the room closes, the guest is told why, and not that the network failed, and goes home.
        ASSERT_TRUE(app.Until([&] { return rooms.EnterRoomStatus() == PlayerEnterRoomStatus::OutRoom; },
                              std::chrono::seconds(20)));
        EXPECT_EQ(TipsManager::Singleton()->ShownText(), platform::Translate("房主掉线，房间已解散"_term));
    });
    int status = 0;
    waitpid(owner, &status, 0);
    owner = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(server.Program().Wait(), 0);
}

/// A guest as its headset speaks, in a process of its own, that notes what the room shows it.
[[noreturn]] void RunGuest(const DeviceApiPeer& peer, const Steps& steps) {
    Json room;
    for (int i = 0; i < 2000 && room.is_null(); ++i) {
        const Json servers = peer.Control("servers");
        if (!servers.empty()) room = servers[0];
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (room.is_null() || !steps.WaitFor("owner in room")) _exit(2);
    platform::Scene scene;
    RoomMember guest("200");
    guest.Connect("kcp:\\\\" + room["pod_ip"].get<std::string>(), room["room_token"]);
    const auto frames = [&](const std::function<bool()>& until) {
        return RunUntil({&guest}, until, std::chrono::seconds(120));
    };
    if (!frames([&] { return guest.auth.has_value(); })) _exit(3);
    guest.AddPlayer();
    if (!frames([&] { return guest.Room() != nullptr; })) _exit(4);
    steps.Mark("guest in");
    const RoomBehaviour& seen = *guest.Room();
    frames([&] {
        if (seen.VideoInfo().videoUrl == "v0" && seen.CurrentPlayVideoList.size() == 2) steps.Mark("guest saw v0");
        if (seen.CurrentPos() >= 2) steps.Mark("guest saw it move");
        if (seen.CurrentState() == VideoplayerState::PAUSED) steps.Mark("guest saw a pause");
        if (seen.CurrentPlaybackSpeedIndex() == 5) steps.Mark("guest saw the speed");
        return !guest.errors.empty();
    });
    std::ofstream(steps.Path() / "guest was told") << guest.errors.front();
    _exit(0);
}

TEST_F(WatchTogether, AnOwnerCreatesARoomFromThePanelAndTheGuestsFollowItsPlayer) {
    DeviceApiPeer rooms(ZORVIX_PROGRAM);
    // Signed in to YouTube or not, the home list holds the two videos.
    fixture.replies = {{"lists",
                        {{"getPlaylist?id=PLhome", {YoutubeFixture::Videos(0, 2)}},
                         {"getHomeFeeds", {YoutubeFixture::Videos(0, 2), Json::array()}}}},
                       {"basicInfo", {{"v0", fixture.PlayableInfo()}, {"v1", fixture.PlayableInfo()}}}};
    rig.beforeStart = [&] {
        fixture.Apply();
        PlayerPrefsSetting::SetYoutubeHomePlaylist("PLhome");
        preferences::SetString("DeviceApiBaseUrl", rooms.BaseUrl());
        preferences::SetString("PlatformUserId", "7001");
        preferences::SetString("PlatformUserName", "Ada");
    };
    owner = fork();  // Here, the guest.
    if (owner == 0) RunGuest(rooms, steps);

    rig.Run([&](App& app) {
        MainProcedure::Singleton()->IsSubAccount = false;
        ASSERT_TRUE(app.Until([] { return JSPlugin::CurrentYouTubeLoginState() != YouTubeLoginState::NotInit; },
                              std::chrono::seconds(40)));
        ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
        ASSERT_TRUE(app.Until([] { return MultiPlayerManager::Singleton()->HasRoomList(); }));
        app.Click("ChannelPubRooms");
        app.Click("CreateRoomButton");
        app.Click("CreateRoomOK");
        MultiPlayerManager& manager = *MultiPlayerManager::Singleton();
        ASSERT_TRUE(app.Until([&] { return manager.IsInRoom(); }, std::chrono::seconds(30)));
        EXPECT_TRUE(manager.IsOwner);
        EXPECT_TRUE(app.Until([&] { return !rooms.Requests("POST", "/api/v1/room/finish").empty(); }));
        steps.Mark("owner in room");
        ASSERT_TRUE(app.Until([&] { return steps.Reached("guest in"); }, std::chrono::seconds(30)));

        // The owner picks a video from YouTube: the room takes it and the list it came from.
        ASSERT_TRUE(app.Until(
            [] {
                const auto state = JSPlugin::CurrentYouTubeLoginState();
                return state == YouTubeLoginState::NotLogin || state == YouTubeLoginState::SUCCESS;
            },
            std::chrono::seconds(40)));
        app.Click("ChannelYoutube");
        ClickTile(app, "Video v0");
        ASSERT_TRUE(
            app.Until([] { return Player().CurrentState() == VideoplayerState::PLAYING && Player().Width() > 0; }));
        EXPECT_TRUE(app.Until([&] { return steps.Reached("guest saw v0"); }));
        EXPECT_TRUE(app.Until([&] { return steps.Reached("guest saw it move"); }, std::chrono::seconds(10)));
        Player().PlayPause();
        EXPECT_TRUE(app.Until([&] { return steps.Reached("guest saw a pause"); }, std::chrono::seconds(5)));
        Player().SetPlaybackSpeed(5);
        EXPECT_TRUE(app.Until([&] { return steps.Reached("guest saw the speed"); }, std::chrono::seconds(5)));

        // The room server has told the device API who is in and what plays.
        EXPECT_TRUE(app.Until(
            [&] {
                const Json reports = rooms.Requests("POST", "/api/v1/room/sync");
                if (reports.empty()) return false;
                const Json last = Json::parse(reports.back()["body"].get<std::string>());
                return last["title"] == "Video v0" && last["uids"].size() == 2;
            },
            std::chrono::seconds(10)));

        // Going home asks first, and then closes the room for everyone.
        InterfaceAnimation::Singleton()->BackToHome(false);
        ASSERT_TRUE(app.Until([] { return App::Shows("ExitRoomPanel"); }));
        app.Click("ExitRoomPanelOK");
        EXPECT_TRUE(app.Until([&] { return !rooms.Requests("DELETE", "/api/v1/room").empty(); }));
        EXPECT_TRUE(app.Until([&] { return std::filesystem::exists(steps.Path() / "guest was told"); }));
        EXPECT_TRUE(
            app.Until([&] { return rooms.Control("servers")[0]["returncode"] == 0; }, std::chrono::seconds(10)));
    });
    int status = 0;
    waitpid(owner, &status, 0);
    owner = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadFile(shared / "guest was told"), "房主掉线，房间已解散");
}

TEST_F(WatchTogether, AGuestWhoJoinsAPausedRoomEndsPausedAtItsPositionAndSpeed) {
    owner = fork();
    if (owner == 0) {
        OwnerSession session(server.Address());
        session.Room().SendCommand(&RoomBehaviour::CmdSetVideoPlaybackSpeed, std::int32_t{2});
        session.Room().SendCommand(&RoomBehaviour::CmdSetCurrentVideoUrl, SyncVideoInfo{"v0", "Video v0"});
        session.Room().SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, 40.0);
        session.Room().SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, std::int32_t(VideoplayerState::PAUSED));
        steps.Mark("owner paused");
        session.Frames([&] { return steps.Reached("guest done"); }, std::chrono::seconds(120));
        _exit(0);
    }
    rig.Run([this](App& app) {
        ASSERT_TRUE(app.Until([&] { return steps.Reached("owner paused"); }));
        JoinFromTheList(app);
        ASSERT_TRUE(app.Until([] { return MultiPlayerManager::Singleton()->IsInRoom(); }, std::chrono::seconds(30)));
        EXPECT_TRUE(app.Until(
            [] {
                const MediaPtr& media = Player().CurrentMediaFileInfo();
                return media && media->PathOrUrl == "v0" && Player().CurrentState() == VideoplayerState::PAUSED &&
                       std::abs(Player().CurrentPosition() - 40) < 0.5;
            },
            std::chrono::seconds(60)))
            << Player().CurrentPosition();
        EXPECT_EQ(Player().CurrentVideoPlaybackSpeedIndex(), 2);
        // And it stays so.
        app.Advance(2);
        EXPECT_EQ(Player().CurrentState(), VideoplayerState::PAUSED);
        steps.Mark("guest done");
    });
}

TEST_F(WatchTogether, AGuestInARoomThatWaitsForAVideoReadsItsTitleInTheirLanguage) {
    owner = fork();
    if (owner == 0) {
        OwnerSession session(server.Address());
        steps.Mark("owner in room");
        session.Frames([&] { return steps.Reached("guest done"); }, std::chrono::seconds(120));
        _exit(0);
    }
    rig.Run([this](App& app) {
        ASSERT_TRUE(app.Until([&] { return steps.Reached("owner in room"); }));
        platform::localization::SetLanguage("de");
        JoinFromTheList(app);
        ASSERT_TRUE(app.Until([] { return MultiPlayerManager::Singleton()->IsInRoom(); }, std::chrono::seconds(30)));
        const std::string title = platform::Translate("Multiplayer Default Video"_term);
        ASSERT_NE(title, "Multiplayer Default Video");
        // The play panel comes and goes, and shows the name only while it is up.
        const auto shown = [&] {
            return App::Shows("VideoName") ? app.Find("VideoName").GetInChildren<Text>()->GetText() : std::string();
        };
        std::string last;
        EXPECT_TRUE(app.Until(
            [&] {
                if (const std::string now = shown(); !now.empty()) last = now;
                return last == title;
            },
            std::chrono::seconds(30)))
            << last;
        steps.Mark("guest done");
    });
}

TEST_F(WatchTogether, AGuestWhomTheOwnerRemovesIsToldSoAndLeaves) {
    owner = fork();
    if (owner == 0) {
        OwnerSession session(server.Address());
        session.Room().SendCommand(&RoomBehaviour::CmdSetCurrentVideoUrl, SyncVideoInfo{"v0", "Video v0"});
        // The guest is the other player in the room.
        std::string guest;
        session.Frames([&] {
            for (const std::string& player : session.member.Players()) {
                if (player != "100") guest = player;
            }
            return !guest.empty() && steps.Reached("guest in");
        });
        session.member.client.Send(ZorvixRemovePlayerMessage{.UserID = guest});
        session.Frames([&] { return steps.Reached("guest done"); }, std::chrono::seconds(120));
        _exit(0);
    }
    rig.Run([this](App& app) {
        JoinFromTheList(app);
        const MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
        ASSERT_TRUE(app.Until([&] { return rooms.IsInRoom(); }, std::chrono::seconds(30)));
        steps.Mark("guest in");
        ASSERT_TRUE(app.Until([&] { return rooms.EnterRoomStatus() == PlayerEnterRoomStatus::OutRoom; },
                              std::chrono::seconds(20)));
        EXPECT_TRUE(rooms.BeRemovedRoomID.contains("film-night"));
        EXPECT_EQ(TipsManager::Singleton()->ShownText(),
                  platform::Translate("You have been remove from this room by host"_term));
        EXPECT_FALSE(rooms.IsRoomClientActive());
        steps.Mark("guest done");
    });
}

TEST_F(WatchTogether, InARoomWhereAnyoneMayAGuestsPickBecomesTheRoomsVideo) {
    fixture.replies = {{"lists",
                        {{"getPlaylist?id=PLhome", {YoutubeFixture::Videos(0, 2)}},
                         {"getHomeFeeds", {YoutubeFixture::Videos(0, 2), Json::array()}}}},
                       {"basicInfo", {{"v0", fixture.PlayableInfo()}, {"v1", fixture.PlayableInfo()}}}};
    rig.beforeStart = [this] {
        fixture.Apply();
        PlayerPrefsSetting::SetYoutubeHomePlaylist("PLhome");
        preferences::SetString("DeviceApiBaseUrl", peer.BaseUrl());
        preferences::SetString("PlatformUserId", "7002");
        preferences::SetString("PlatformUserName", "Grace");
    };
    owner = fork();
    if (owner == 0) {
        OwnerSession session(server.Address(), /*streaming=*/1);
        session.Room().SendCommand(&RoomBehaviour::CmdSetCurrentVideoUrl, SyncVideoInfo{"v0", "Video v0"});
        session.Frames([&] {
            if (session.Room().VideoInfo().videoUrl == "v1") steps.Mark("owner saw v1");
            return steps.Reached("guest done");
        });
        _exit(0);
    }
    rig.Run([this](App& app) {
        JoinFromTheList(app);
        const MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
        ASSERT_TRUE(
            app.Until([&] { return rooms.IsInRoom() && rooms.CanChangeVideoSource(); }, std::chrono::seconds(30)));
        EXPECT_FALSE(rooms.CanChangeVideoPlay());
        ASSERT_TRUE(app.Until(
            [] {
                const auto state = JSPlugin::CurrentYouTubeLoginState();
                return state == YouTubeLoginState::NotLogin || state == YouTubeLoginState::SUCCESS;
            },
            std::chrono::seconds(40)));
        app.Click("ChannelYoutube");
        ClickTile(app, "Video v1");
        EXPECT_TRUE(app.Until([&] { return steps.Reached("owner saw v1"); }, std::chrono::seconds(20)));
        steps.Mark("guest done");
    });
}

double SteadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// The median and the largest of the distances.
std::pair<double, double> MedianAndWorst(std::vector<double> distances) {
    std::ranges::sort(distances);
    return {distances[distances.size() / 2], distances.back()};
}

/// An owner whose film of short videos rolls on from one to the next, as its player does at each end: a new video is
/// given to the room, its player takes a moment to load it, and only then does it report positions of it, from 0.
/// Each video's start on the machine's clock goes to the file "start N".
[[noreturn]] void RunRollingOwner(const std::string& address, const Steps& steps, double length, int videos) {
    OwnerSession session(address);
    RoomBehaviour& room = session.Room();
    room.SendCommand(&RoomBehaviour::CmdSetVideoPlaybackSpeed, std::int32_t{3});
    room.SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, std::int32_t(VideoplayerState::PLAYING));
    // The first video plays a while before the guest comes in, so that it joins a film under way.
    session.Frames([&] { return steps.Reached("guest ready"); }, std::chrono::seconds(120));
    for (int video = 0; video <= videos; ++video) {
        const std::string id = "v" + std::to_string(video % 2);
        room.SendCommand(&RoomBehaviour::CmdSetCurrentVideoUrl, SyncVideoInfo{id, "Video " + id});
        const double start = SteadyNow() + 0.4;
        // Whole or not at all, for the guest that reads it as soon as it is there.
        const auto named = steps.Path() / ("start " + std::to_string(video));
        WriteFile(named.string() + ".new", fmt::format("{:.6f}", start));
        std::filesystem::rename(named.string() + ".new", named);
        double last = start;
        session.Frames(
            [&] {
                const double now = SteadyNow();
                if (now >= start && now - last >= 1) {
                    last = now;
                    room.SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, now - start);
                }
                return now - start >= length || steps.Reached("guest done");
            },
            std::chrono::seconds(300));
        if (steps.Reached("guest done")) break;
    }
    session.Frames([&] { return steps.Reached("guest done"); }, std::chrono::seconds(60));
    _exit(0);
}

TEST_F(WatchTogether, AGuestKeepsInStepWithTheOwnerAfterJoiningAndAfterEachRollOver) {
    // Videos of 12 s: the player of a guest runs out at each end, before or after the owner's rolls on.
    constexpr double Length = 12;
    constexpr int RollOvers = 10;
    const auto clips = fixture.Folder() / "clips";
    Ffmpeg(fmt::format("-f lavfi -i testsrc2=s=640x360:r=25:d={} -an -pix_fmt yuv420p -c:v libx264 -g 25 "
                       "-preset ultrafast",
                       Length),
           clips / "video360.mp4");
    Ffmpeg(fmt::format("-f lavfi -i testsrc2=s=426x240:r=25:d={} -an -pix_fmt yuv420p -c:v libx264 -g 25 "
                       "-preset ultrafast",
                       Length),
           clips / "video240.mp4");
    Ffmpeg(fmt::format("-f lavfi -i sine=f=440:d={} -vn -c:a aac", Length), clips / "audio.m4a");
    owner = fork();
    if (owner == 0) RunRollingOwner(server.Address(), steps, Length, RollOvers);

    rig.Run([&](App& app) {
        // The guest comes in while the first video plays.
        ASSERT_NO_FATAL_FAILURE(ShowTheRooms(app));
        steps.Mark("guest ready");
        ASSERT_TRUE(app.Until([&] { return steps.Reached("start 0"); }));
        ASSERT_TRUE(app.Until([&] { return SteadyNow() > std::stod(ReadFile(shared / "start 0")) + 2; }));
        // A room's tile is titled with what it plays.
        ClickTile(app, "Video v0");
        ASSERT_TRUE(app.Until([] { return MultiPlayerManager::Singleton()->IsInRoom(); }, std::chrono::seconds(30)));

        // Ten looks a fifth of a second apart, once the video plays with its picture and, after a roll-over, has
        // played `after` seconds.
        const auto looks = [&](int video, double after) {
            const double start = std::stod(ReadFile(shared / ("start " + std::to_string(video))));
            const std::string id = "v" + std::to_string(video % 2);
            std::vector<double> distances;
            EXPECT_TRUE(app.Until(
                [&] {
                    const MediaPtr& media = Player().CurrentMediaFileInfo();
                    return media && media->PathOrUrl == id && Player().CurrentState() == VideoplayerState::PLAYING &&
                           Player().Width() > 0 && SteadyNow() > start + after;
                },
                std::chrono::seconds(30)))
                << "video " << video << " at " << Player().CurrentPosition();
            double next = SteadyNow();
            (void)app.Until(
                [&] {
                    if (SteadyNow() < next) return false;
                    distances.push_back(std::abs(Player().CurrentPosition() - (SteadyNow() - start)));
                    next += 0.2;
                    return distances.size() == 10;
                },
                std::chrono::seconds(10));
            return MedianAndWorst(distances);
        };
        std::vector<std::pair<double, double>> figures;
        // The guest's film is in step from its first frame on, whenever the join completes.
        figures.push_back(looks(0, 0));
        for (int video = 1; video <= RollOvers; ++video) {
            ASSERT_TRUE(app.Until([&] { return steps.Reached("start " + std::to_string(video)); }));
            figures.push_back(looks(video, 5));
        }
        steps.Mark("guest done");
        for (std::size_t i = 0; i < figures.size(); ++i) {
            std::cerr << fmt::format("{}: median {:.3f} s, worst {:.3f} s\n",
                                     i == 0 ? "join" : "roll-over " + std::to_string(i), figures[i].first,
                                     figures[i].second);
            EXPECT_LT(figures[i].first, 0.3) << i;
            EXPECT_LT(figures[i].second, 0.5) << i;
        }
    });
}

/// Writes a start of the owner's film, on the machine's clock, whole or not at all for a guest that reads it as soon as
/// it is there.
void WriteStart(const Steps& steps, int index, double start) {
    const auto named = steps.Path() / ("start " + std::to_string(index));
    WriteFile(named.string() + ".new", fmt::format("{:.6f}", start));
    std::filesystem::rename(named.string() + ".new", named);
}

/// An owner whose film plays from its start and, once the guest plays it too, jumps 40 s ahead, as a click on the
/// progress bar does. It reports its position each second, and the jump at once. The starts go to "start 0" and
/// "start 1".
[[noreturn]] void RunJumpingOwner(const std::string& address, const Steps& steps) {
    OwnerSession session(address);
    RoomBehaviour& room = session.Room();
    room.SendCommand(&RoomBehaviour::CmdSetVideoPlaybackSpeed, std::int32_t{3});
    room.SendCommand(&RoomBehaviour::CmdSetCurrentVideoUrl, SyncVideoInfo{"v0", "Video v0"});
    room.SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, std::int32_t(VideoplayerState::PLAYING));
    double start = SteadyNow() + 0.4;
    WriteStart(steps, 0, start);
    double last = start;
    bool jumped = false;
    session.Frames(
        [&] {
            const double now = SteadyNow();
            if (!jumped && steps.Reached("guest plays")) {
                jumped = true;
                start -= 40;
                WriteStart(steps, 1, start);
                last = now - 1;
            }
            if (now >= start && now - last >= 1) {
                last = now;
                room.SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, now - start);
            }
            return steps.Reached("guest done");
        },
        std::chrono::seconds(180));
    _exit(0);
}

/// The app's log so far, its files in the order of their days.
std::string AppLog(const std::filesystem::path& data) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(data / "Log")) {
        for (const auto& file : std::filesystem::directory_iterator(data / "Log")) {
            if (file.is_regular_file() && file.path().filename().string().starts_with("zorvix_"))
                files.push_back(file.path());
        }
    }
    std::ranges::sort(files);
    std::string text;
    for (const auto& file : files) text += ReadFile(file);
    return text;
}

/// A guest's seek is held through a few of the owner's reports, well within the time that a settling waits for a seek
/// to land.
TEST_F(WatchTogether, AGuestWhoseSeekIsSlowJudgesWhereItIsOnlyOnceItPlaysOnAfterTheSeekAndEndsInStep) {
    constexpr int heldReports = 4;
    // Clips with their index in front, so that the clip server can hold back all that lies past their first 27 s.
    const auto clips = fixture.Folder() / "clips";
    for (const auto& [file, size] : {std::pair{"video360.mp4", "640x360"}, {"video240.mp4", "426x240"}}) {
        Ffmpeg(fmt::format("-f lavfi -i testsrc2=s={}:r=25:d=90 -an -pix_fmt yuv420p -c:v libx264 -g 25 -preset "
                           "ultrafast -movflags +faststart",
                           size),
               clips / file);
    }
    Ffmpeg("-f lavfi -i sine=f=440:d=90 -vn -c:a aac -movflags +faststart", clips / "audio.m4a");
    fixture.HoldBeyond(0.3);
    // The guest's log says how its player follows the room.
    rig.beforeStart = [before = rig.beforeStart] {
        before();
        PlayerPrefsSetting::SetUserLogLevel(fmt::underlying(LogLevel::Info));
    };
    owner = fork();
    if (owner == 0) RunJumpingOwner(server.Address(), steps);

    rig.Run([&](App& app) {
        JoinFromTheList(app);
        ASSERT_TRUE(app.Until([] { return MultiPlayerManager::Singleton()->IsInRoom(); }, std::chrono::seconds(30)));
        ASSERT_TRUE(app.Until([&] { return steps.Reached("start 0"); }));
        const double first = std::stod(ReadFile(shared / "start 0"));
        ASSERT_TRUE(app.Until(
            [&] {
                const MediaPtr& media = Player().CurrentMediaFileInfo();
                return media && media->PathOrUrl == "v0" && Player().CurrentState() == VideoplayerState::PLAYING &&
                       Player().Width() > 0 && SteadyNow() > first + 3;
            },
            std::chrono::seconds(60)));
        steps.Mark("guest plays");

        // The owner jumps past what the server gives at once: the guest's seek there is under way, its player giving
        // the seek's aim as its position, through the owner's reports.
        ASSERT_TRUE(app.Until([&] { return steps.Reached("start 1"); }));
        const double start = std::stod(ReadFile(shared / "start 1"));
        ASSERT_TRUE(app.Until([] { return Player().CurrentPosition() > 40; }, std::chrono::seconds(10)))
            << Player().CurrentPosition();
        const double sought = SteadyNow();
        const RoomBehaviour& room = *MultiPlayerManager::Singleton()->GetRoomBehaviour();
        double reported = room.CurrentPos();
        std::vector<double> held;  // Where the player says it is at each report.
        ASSERT_TRUE(app.Until(
            [&] {
                if (room.CurrentPos() != reported)
                    reported = room.CurrentPos(), held.push_back(Player().CurrentPosition());
                return held.size() == std::size_t(heldReports);
            },
            std::chrono::seconds(heldReports + 10)));
        EXPECT_NEAR(held[2], held[1], 0.01) << "the seek was to be under way";
        EXPECT_EQ(AppLog(rig.Data()).find("MultiPlayer waits no more for its seek"), std::string::npos);
        fixture.Release();
        const double release = SteadyNow();

        // Once it has landed and plays, the guest puts itself where the room is, and is in step from then on.
        ASSERT_TRUE(app.Until(
            [&] {
                const std::string log = AppLog(rig.Data());
                const auto seek = log.rfind("MultiPlayer Seek, Pos: ");
                return seek != std::string::npos && log.find("MultiPlayer settled at ", seek) != std::string::npos;
            },
            std::chrono::seconds(20)))
            << fmt::format("{:.1f} s after the bytes came, the guest's player is {} at {:.3f}, the room {} at {:.3f}",
                           SteadyNow() - release, Player().CurrentState(), Player().CurrentPosition(),
                           room.CurrentState(), room.CurrentPos());
        std::vector<double> distances;
        double next = SteadyNow();
        ASSERT_TRUE(app.Until(
            [&] {
                if (SteadyNow() < next) return false;
                distances.push_back(std::abs(Player().CurrentPosition() - (SteadyNow() - start)));
                next += 0.2;
                return distances.size() == 10;
            },
            std::chrono::seconds(10)));
        steps.Mark("guest done");
        const auto [median, worst] = MedianAndWorst(distances);
        std::cerr << fmt::format("after a seek held {:.1f} s: median {:.3f} s, worst {:.3f} s\n", release - sought,
                                 median, worst);
        EXPECT_LT(median, 0.3);
        EXPECT_LT(worst, 0.5);
    });
}

/// An owner whose film rolls on to its next video at the moment that the guest is let in, while the guest's way into
/// the room still fades: as a guest who comes in during a video's last seconds meets it. The starts go to "start 0"
/// and "start 1".
[[noreturn]] void RunOwnerWhoRollsOnAsTheGuestComes(const std::string& address, const Steps& steps) {
    OwnerSession session(address);
    RoomBehaviour& room = session.Room();
    room.SendCommand(&RoomBehaviour::CmdSetVideoPlaybackSpeed, std::int32_t{3});
    room.SendCommand(&RoomBehaviour::CmdSetCurrentVideoUrl, SyncVideoInfo{"v0", "Video v0"});
    room.SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, std::int32_t(VideoplayerState::PLAYING));
    double start = SteadyNow() + 0.4;
    WriteStart(steps, 0, start);
    double last = start;
    bool rolled = false;
    session.Frames(
        [&] {
            const double now = SteadyNow();
            if (!rolled && steps.Reached("guest in")) {
                rolled = true;
                room.SendCommand(&RoomBehaviour::CmdSetCurrentVideoUrl, SyncVideoInfo{"v1", "Video v1"});
                start = now + 0.4;
                WriteStart(steps, 1, start);
                last = now;
            }
            if (now >= start && now - last >= 1) {
                last = now;
                room.SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, now - start);
            }
            return steps.Reached("guest done");
        },
        std::chrono::seconds(180));
    _exit(0);
}

TEST_F(WatchTogether, AGuestLetInAsTheRoomRollsOnPlaysTheRoomsNextVideoAndNotTheOneBeforeFromItsStart) {
    const auto clips = fixture.Folder() / "clips";
    for (const auto& [file, size] : {std::pair{"video360.mp4", "640x360"}, {"video240.mp4", "426x240"}}) {
        Ffmpeg(fmt::format("-f lavfi -i testsrc2=s={}:r=25:d=60 -an -pix_fmt yuv420p -c:v libx264 -g 25 -preset "
                           "ultrafast",
                           size),
               clips / file);
    }
    Ffmpeg("-f lavfi -i sine=f=440:d=60 -vn -c:a aac", clips / "audio.m4a");
    owner = fork();
    if (owner == 0) RunOwnerWhoRollsOnAsTheGuestComes(server.Address(), steps);

    rig.Run([&](App& app) {
        ASSERT_NO_FATAL_FAILURE(ShowTheRooms(app));
        ASSERT_TRUE(app.Until([&] { return steps.Reached("start 0"); }));
        const double first = std::stod(ReadFile(shared / "start 0"));
        ASSERT_TRUE(app.Until([&] { return SteadyNow() > first + 2; }));
        ClickTile(app, "Video v0");
        ASSERT_TRUE(app.Until([] { return MultiPlayerManager::Singleton()->IsInRoom(); }, std::chrono::seconds(30)));
        steps.Mark("guest in");
        // The guest's frames come as slowly as on a busy machine while it fades into the room, so that the room's next
        // video comes before the fade is over.
        ASSERT_TRUE(app.Until(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return steps.Reached("start 1") && SteadyNow() > std::stod(ReadFile(shared / "start 1")) + 1;
            },
            std::chrono::seconds(30)));
        const double start = std::stod(ReadFile(shared / "start 1"));

        // The guest plays what the room plays, where the room is.
        const auto playsTheRoomsVideo = [&] {
            const MediaPtr& media = Player().CurrentMediaFileInfo();
            return media && media->PathOrUrl == "v1" && Player().CurrentState() == VideoplayerState::PLAYING &&
                   Player().Width() > 0 && std::abs(Player().CurrentPosition() - (SteadyNow() - start)) < 0.3;
        };
        EXPECT_TRUE(app.Until(playsTheRoomsVideo, std::chrono::seconds(30)))
            << "the guest plays " << (Player().CurrentMediaFileInfo() ? Player().CurrentMediaFileInfo()->PathOrUrl : "")
            << " at " << Player().CurrentPosition() << ", the room v1 at " << SteadyNow() - start;
        // And goes on with it.
        (void)app.Until([&] { return SteadyNow() > start + 8; }, std::chrono::seconds(20));
        EXPECT_TRUE(playsTheRoomsVideo())
            << "the guest plays " << (Player().CurrentMediaFileInfo() ? Player().CurrentMediaFileInfo()->PathOrUrl : "")
            << " at " << Player().CurrentPosition() << ", " << fmt::format("{}", Player().CurrentState())
            << ", the room v1 at " << SteadyNow() - start;
        steps.Mark("guest done");
    });
}

TEST_F(WatchTogether, AGuestWhoseServerStandsStillIsToldSoUntilItAnswersAndThenGoesOnWhereTheRoomIs) {
    constexpr double Length = 90;
    const auto clips = fixture.Folder() / "clips";
    for (const auto& [file, size] : {std::pair{"video360.mp4", "640x360"}, {"video240.mp4", "426x240"}}) {
        Ffmpeg(fmt::format("-f lavfi -i testsrc2=s={}:r=25:d={} -an -pix_fmt yuv420p -c:v libx264 -g 25 -preset "
                           "ultrafast",
                           size, Length),
               clips / file);
    }
    Ffmpeg(fmt::format("-f lavfi -i sine=f=440:d={} -vn -c:a aac", Length), clips / "audio.m4a");
    owner = fork();
    if (owner == 0) RunRollingOwner(server.Address(), steps, Length, 0);

    rig.Run([&](App& app) {
        ASSERT_NO_FATAL_FAILURE(ShowTheRooms(app));
        steps.Mark("guest ready");
        ASSERT_TRUE(app.Until([&] { return steps.Reached("start 0"); }));
        const double start = std::stod(ReadFile(shared / "start 0"));
        ASSERT_TRUE(app.Until([&] { return SteadyNow() > start + 2; }));
        ClickTile(app, "Video v0");
        const auto inStep = [&] {
            const MediaPtr& media = Player().CurrentMediaFileInfo();
            return media && media->PathOrUrl == "v0" && Player().CurrentState() == VideoplayerState::PLAYING &&
                   Player().Width() > 0 && std::abs(Player().CurrentPosition() - (SteadyNow() - start)) < 0.3;
        };
        ASSERT_TRUE(app.Until(inStep, std::chrono::seconds(60))) << Player().CurrentPosition();

        // The server stands still for ten seconds, while the owner's film plays on and it goes on reporting: the guest
        // hears no voice meanwhile, and is told why within a few seconds, for as long as it lasts.
        const std::string notAnswering = platform::Translate("Rooms Server Not Answering"_term);
        const auto told = [&] {
            return TipsManager::Singleton()->IsShowing() && TipsManager::Singleton()->ShownText() == notAnswering;
        };
        EXPECT_FALSE(told());
        server.Program().Signal(SIGSTOP);
        const double stalled = SteadyNow();
        EXPECT_TRUE(app.Until(told, std::chrono::seconds(4)));
        const double toldAt = SteadyNow();
        app.Advance(0.5);
        app.SavePicture(testing::TempDir() + "rooms-server-silent.png");
        double lastTold = toldAt, longestGap = 0;
        (void)app.Until(
            [&] {
                // Between two toasts it may fade for a moment.
                if (told()) lastTold = SteadyNow();
                longestGap = std::max(longestGap, SteadyNow() - lastTold);
                return SteadyNow() > stalled + 10;
            },
            std::chrono::seconds(20));
        EXPECT_LT(longestGap, 1) << "untold for a while";
        std::cerr << fmt::format("told {:.1f} s into the stall\n", toldAt - stalled);
        server.Program().Signal(SIGCONT);

        // From then on the guest's film only plays on: it never goes back, and it is where the room is.
        double last = Player().CurrentPosition(), back = 0;
        const double resumed = SteadyNow();
        (void)app.Until(
            [&] {
                const double position = Player().CurrentPosition();
                back = std::max(back, last - position);
                last = position;
                return SteadyNow() > resumed + 8;
            },
            std::chrono::seconds(20));
        std::vector<double> distances;
        double next = SteadyNow();
        ASSERT_TRUE(app.Until(
            [&] {
                if (SteadyNow() < next) return false;
                distances.push_back(std::abs(Player().CurrentPosition() - (SteadyNow() - start)));
                next += 0.2;
                return distances.size() == 10;
            },
            std::chrono::seconds(10)));
        EXPECT_FALSE(told()) << "the server answers again";
        steps.Mark("guest done");
        const auto [median, worst] = MedianAndWorst(distances);
        std::cerr << fmt::format("after the stall: back by {:.3f} s at most, then median {:.3f} s, worst {:.3f} s\n",
                                 back, median, worst);
        EXPECT_LT(back, 0.5);
        EXPECT_LT(median, 0.3);
    });
}

/// The owner of a full room whose film rolls on from one video to the next, as `RunRollingOwner`'s does, with three
/// more guests in its process besides the one under test. Everyone here talks and moves as a headset does: a packet of
/// voice every 20 ms and a pose every 80 ms.
[[noreturn]] void RunLivelyRoomOwner(const std::string& address, const Steps& steps, double length) {
    platform::Scene scene;
    std::vector<std::unique_ptr<RoomMember>> members;
    std::vector<RoomMember*> all;
    for (const char* id : {"100", "300", "400", "500"}) {
        all.push_back(members.emplace_back(std::make_unique<RoomMember>(id)).get());
        all.back()->sharesProcess = true;
    }
    RoomMember& owner = *all[0];
    double spoken = 0, moved = 0;
    const auto frames = [&](const std::function<bool()>& until, std::chrono::seconds patience) {
        return RunUntil(
            all,
            [&] {
                const double now = SteadyNow();
                const bool speaks = now - spoken >= 0.02, moves = now - moved >= 0.08;
                if (speaks) spoken = now;
                if (moves) moved = now;
                for (RoomMember* member : all) {
                    member->AsHeadset([&] {
                        const auto self = PlayerScript::AllPlayers.find(member->userId);
                        if (self == PlayerScript::AllPlayers.end()) return;
                        if (speaks)
                            self->second->SendCommand(&PlayerScript::CmdSendVoice, platform::net::Bytes(120, 0x5a));
                        if (moves) {
                            self->second->SendCommand(&PlayerScript::CmdEnqueueStreamDataQueue,
                                                      bodystream::Write(BodyPose{}));
                        }
                    });
                }
                return until();
            },
            patience);
    };
    owner.Connect(address, "owner-secret");
    if (!frames([&] { return owner.auth.has_value(); }, std::chrono::seconds(20))) _exit(2);
    owner.AddPlayer(ZorvixSetRoomContextMessage{.sceneIndex = 0, .room_id = "film-night", .roomStreamingType = 0});
    if (!frames([&] { return owner.Room() != nullptr; }, std::chrono::seconds(20))) _exit(3);
    const std::vector guests(all.begin() + 1, all.end());
    for (RoomMember* guest : guests) guest->Connect(address, "guest-secret");
    const auto admitted = [&] {
        return std::ranges::all_of(guests, [](RoomMember* guest) { return guest->auth.has_value(); });
    };
    if (!frames(admitted, std::chrono::seconds(20))) _exit(4);
    for (RoomMember* guest : guests) guest->AddPlayer();
    RoomBehaviour& room = *owner.Room();
    room.SendCommand(&RoomBehaviour::CmdSetVideoPlaybackSpeed, std::int32_t{3});
    room.SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, std::int32_t(VideoplayerState::PLAYING));
    frames([&] { return steps.Reached("guest ready"); }, std::chrono::seconds(120));
    for (int video = 0; !steps.Reached("guest done"); ++video) {
        const std::string id = "v" + std::to_string(video % 2);
        room.SendCommand(&RoomBehaviour::CmdSetCurrentVideoUrl, SyncVideoInfo{id, "Video " + id});
        const double start = SteadyNow() + 0.4;
        WriteStart(steps, video, start);
        double last = start;
        frames(
            [&] {
                const double now = SteadyNow();
                if (now >= start && now - last >= 1) {
                    last = now;
                    room.SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, now - start);
                }
                return now - start >= length || steps.Reached("guest done");
            },
            std::chrono::seconds(300));
    }
    _exit(0);
}

/// A room server that stands still for ten seconds while its owner plays on, in a room whose members talk and move:
/// what they send meanwhile is more than the stalled server's socket holds, and the rest is lost there. Within one
/// video, and across the owner's roll-over to the next one.
struct Stall {
    const char* name;
    double length;  // Of each video.
    double after;   // How far into the first video the server stands still.
};

void PrintTo(const Stall& stall, std::ostream* out) {
    *out << stall.name;
}

class WatchTogetherAfterAStall : public WatchTogether, public testing::WithParamInterface<Stall> {};

TEST_P(WatchTogetherAfterAStall, TheGuestGoesStraightToWhereTheRoomIsOnceItsServerAnswers) {
    const Stall stall = GetParam();
    const auto clips = fixture.Folder() / "clips";
    for (const auto& [file, size] : {std::pair{"video360.mp4", "640x360"}, {"video240.mp4", "426x240"}}) {
        Ffmpeg(fmt::format("-f lavfi -i testsrc2=s={}:r=25:d={} -an -pix_fmt yuv420p -c:v libx264 -g 25 -preset "
                           "ultrafast",
                           size, stall.length),
               clips / file);
    }
    Ffmpeg(fmt::format("-f lavfi -i sine=f=440:d={} -vn -c:a aac", stall.length), clips / "audio.m4a");
    owner = fork();
    if (owner == 0) RunLivelyRoomOwner(server.Address(), steps, stall.length);

    rig.Run([&](App& app) {
        ASSERT_NO_FATAL_FAILURE(ShowTheRooms(app));
        steps.Mark("guest ready");
        ASSERT_TRUE(app.Until([&] { return steps.Reached("start 0"); }));
        const double start = std::stod(ReadFile(shared / "start 0"));
        ASSERT_TRUE(app.Until([&] { return SteadyNow() > start + 2; }));
        ClickTile(app, "Video v0");
        ASSERT_TRUE(app.Until(
            [&] {
                const MediaPtr& media = Player().CurrentMediaFileInfo();
                return media && media->PathOrUrl == "v0" && Player().CurrentState() == VideoplayerState::PLAYING &&
                       Player().Width() > 0 && std::abs(Player().CurrentPosition() - (SteadyNow() - start)) < 0.3;
            },
            std::chrono::seconds(60)))
            << Player().CurrentPosition();
        ASSERT_LT(SteadyNow(), start + stall.after) << "the guest came in step too late";
        ASSERT_TRUE(app.Until([&] { return SteadyNow() > start + stall.after; }, std::chrono::seconds(60)));

        server.Program().Signal(SIGSTOP);
        const double stalled = SteadyNow();
        (void)app.Until([&] { return SteadyNow() > stalled + 10; }, std::chrono::seconds(20));
        server.Program().Signal(SIGCONT);
        const double resumed = SteadyNow();

        // What the guest's player shows each tenth of a second from then on, and where the room is meanwhile.
        struct Look {
            double at;
            std::string video;
            double position;
            bool plays;
            std::string roomVideo;
            double room;
        };
        std::vector<Look> looks;
        double next = resumed;
        (void)app.Until(
            [&] {
                const double now = SteadyNow();
                if (now < next) return false;
                next += 0.1;
                const auto rolled = shared / "start 1";
                const double second = steps.Reached("start 1") ? std::stod(ReadFile(rolled)) : now + 1;
                const MediaPtr& media = Player().CurrentMediaFileInfo();
                looks.push_back({.at = now - resumed,
                                 .video = media ? media->PathOrUrl : "",
                                 .position = Player().CurrentPosition(),
                                 .plays = Player().CurrentState() == VideoplayerState::PLAYING && Player().Width() > 0,
                                 .roomVideo = now >= second ? "v1" : "v0",
                                 .room = now >= second ? now - second : now - start});
                return now > resumed + 8;
            },
            std::chrono::seconds(20));
        steps.Mark("guest done");
        for (const auto& request : fixture.RequestsOf("/getBasicInfo"))
            std::cerr << "LOOKUP " << request.substr(0, 80) << "\n";

        // It never goes back within a video; it is where the room is soon, and stays there. How near it lines up
        // with the room on a busy machine is not what this is about.
        constexpr double Near = 0.5;
        double back = 0;
        std::optional<double> reached;
        std::vector<double> distances;
        for (std::size_t i = 0; i < looks.size(); ++i) {
            const Look& look = looks[i];
            if (i > 0 && looks[i - 1].video == look.video) back = std::max(back, looks[i - 1].position - look.position);
            const bool there = look.plays && look.video == look.roomVideo && std::abs(look.position - look.room) < Near;
            if (there && !reached) reached = look.at;
            if (reached && look.at > *reached + 1) {
                distances.push_back(look.video == look.roomVideo ? std::abs(look.position - look.room) : 99);
            }
            if (i % 5 == 0) {
                std::cerr << fmt::format("{:4.1f} s: {} at {:6.2f}{}, the room {} at {:6.2f}\n", look.at, look.video,
                                         look.position, look.plays ? "" : " (still)", look.roomVideo, look.room);
            }
        }
        ASSERT_TRUE(reached) << "never where the room is";
        ASSERT_FALSE(distances.empty());
        const auto [median, worst] = MedianAndWorst(distances);
        std::cerr << fmt::format(
            "{}: back by {:.2f} s at most, where the room is {:.1f} s after it answered, then "
            "median {:.3f} s, worst {:.3f} s\n",
            stall.name, back, *reached, median, worst);
        EXPECT_LT(back, 0.5);
        EXPECT_LT(*reached, 3);
        EXPECT_LT(median, Near);
    });
}

INSTANTIATE_TEST_SUITE_P(, WatchTogetherAfterAStall,
                         testing::Values(Stall{"WithinAVideo", 90, 12}, Stall{"AcrossARollOver", 30, 22}),
                         [](const testing::TestParamInfo<Stall>& info) { return info.param.name; });

/// The processes of node that this one started: the app's YouTube server.
std::vector<pid_t> NodeChildren() {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // A process may end as it is read.
        std::string stat;
        std::getline(std::ifstream(entry.path() / "stat"), stat);
        const auto open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == getpid() && stat.substr(open + 1, close - open - 1).find("node") != std::string::npos)
            found.push_back(std::stoi(name));
    }
    return found;
}

/// On a busy machine a video's streams take a while to be looked up, and meanwhile the player still holds the video
/// before, which ran out: a guest waits for its lookup rather than asking again and so starting it over.
TEST_F(WatchTogether, AGuestWaitsForTheRoomsNextVideoWhileItsStreamsAreLookedUpAndAsksForThemOnce) {
    constexpr double Length = 20;
    const auto clips = fixture.Folder() / "clips";
    for (const auto& [file, size] : {std::pair{"video360.mp4", "640x360"}, {"video240.mp4", "426x240"}}) {
        Ffmpeg(fmt::format("-f lavfi -i testsrc2=s={}:r=25:d={} -an -pix_fmt yuv420p -c:v libx264 -g 25 -preset "
                           "ultrafast",
                           size, Length),
               clips / file);
    }
    Ffmpeg(fmt::format("-f lavfi -i sine=f=440:d={} -vn -c:a aac", Length), clips / "audio.m4a");
    owner = fork();
    if (owner == 0) RunRollingOwner(server.Address(), steps, Length, 1);

    rig.Run([&](App& app) {
        ASSERT_NO_FATAL_FAILURE(ShowTheRooms(app));
        steps.Mark("guest ready");
        ASSERT_TRUE(app.Until([&] { return steps.Reached("start 0"); }));
        const double first = std::stod(ReadFile(shared / "start 0"));
        ASSERT_TRUE(app.Until([&] { return SteadyNow() > first + 2; }));
        ClickTile(app, "Video v0");
        ASSERT_TRUE(app.Until(
            [&] { return Player().CurrentMediaFileInfo() && Player().CurrentState() == VideoplayerState::PLAYING; },
            std::chrono::seconds(60)));
        // The guest's YouTube server stands still from just before the room rolls on until 5 s after.
        ASSERT_TRUE(app.Until([&] { return SteadyNow() > first + Length - 0.5; }, std::chrono::seconds(60)));
        const std::vector<pid_t> servers = NodeChildren();
        ASSERT_EQ(servers.size(), 1u);
        kill(servers[0], SIGSTOP);
        const double stopped = SteadyNow();
        (void)app.Until([&] { return SteadyNow() > stopped + 5.5; }, std::chrono::seconds(20));
        kill(servers[0], SIGCONT);

        ASSERT_TRUE(app.Until([&] { return steps.Reached("start 1"); }));
        const double start = std::stod(ReadFile(shared / "start 1"));
        EXPECT_TRUE(app.Until(
            [&] {
                const MediaPtr& media = Player().CurrentMediaFileInfo();
                return media && media->PathOrUrl == "v1" && Player().CurrentState() == VideoplayerState::PLAYING &&
                       Player().Width() > 0 && std::abs(Player().CurrentPosition() - (SteadyNow() - start)) < 0.5;
            },
            std::chrono::seconds(10)))
            << "the guest plays " << (Player().CurrentMediaFileInfo() ? Player().CurrentMediaFileInfo()->PathOrUrl : "")
            << " at " << Player().CurrentPosition() << ", the room v1 at " << SteadyNow() - start;
        steps.Mark("guest done");
        const std::vector<std::string> lookups = fixture.RequestsOf("/getBasicInfo");
        EXPECT_EQ(std::ranges::count_if(
                      lookups, [](const std::string& path) { return path.find("video_id=v1&") != std::string::npos; }),
                  1)
            << testing::PrintToString(lookups);
    });
}

TEST_F(WatchTogether, ARoomThatRefusesTheTokenSaysSoAndTheHeadsetForgetsIt) {
    peer.AddRoom({{"room_id", "locked"},
                  {"name", "Locked room"},
                  {"pod_ip", "127.0.0.1:" + std::to_string(server.port)},
                  {"room_token", "not-the-token"}});
    rig.Run([](App& app) {
        MainProcedure::Singleton()->IsSubAccount = false;
        ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
        ASSERT_TRUE(app.Until([] { return MultiPlayerManager::Singleton()->HasRoomList(); }));
        app.Click("ChannelPubRooms");
        ClickTile(app, "Locked room");
        const MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
        EXPECT_EQ(rooms.EnterRoomStatus(), PlayerEnterRoomStatus::Entering);
        ASSERT_TRUE(app.Until([] {
            return TipsManager::Singleton()->IsShowing() &&
                   TipsManager::Singleton()->ShownText() == platform::Translate("Invalid Credentials"_term);
        }));
        EXPECT_FALSE(rooms.IsRoomClientActive());
        // The client check finds no client and puts the headset out of the room.
        EXPECT_TRUE(app.Until([&] { return rooms.EnterRoomStatus() == PlayerEnterRoomStatus::OutRoom; },
                              std::chrono::seconds(10)));
        EXPECT_TRUE(rooms.RoomID.empty());
        EXPECT_FALSE(rooms.IsOwner);
    });
}

}  // namespace
}  // namespace test
