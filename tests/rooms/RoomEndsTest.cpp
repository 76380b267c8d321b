// What a member sees when a room cannot be entered or ends under them, and what a guest sees in a room: the app is
// one member, against the device API stand-in and a real room server, with the owner in a process of its own.

#include <csignal>
#include <fstream>

#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "browser/BrowserRig.h"
#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "peers/youtube/YoutubeFixture.h"
#include "platform/scene/Scene.h"
#include "platform/system/Preferences.h"
#include "platform/ui/text/Localization.h"
#include "playback/environment/ScreenFadeScript.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "rooms/DeviceApiPeer.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/RoomInfo.h"
#include "rooms/RoomMember.h"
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
using Clock = std::chrono::steady_clock;
using Json = DeviceApiPeer::Json;

/// A UDP port of the loopback that nothing listens at: where a room's server was, once it has gone.
std::uint16_t ClosedUdpPort() {
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    socklen_t length = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

/// Marks that one process sets and the other waits for, as files in a folder that both see.
struct Marks {
    void Set(const std::string& mark) const { std::ofstream(folder / mark) << mark; }
    bool IsSet(const std::string& mark) const { return std::filesystem::exists(folder / mark); }
    TempFolder folder;
};

/// The room's owner as its headset speaks, in a process of its own: it sends the room's context and, when given one,
/// its video, and stays until the test is done or the room has gone.
[[noreturn]] void RunOwner(const std::string& address, const std::optional<SyncVideoInfo>& video, const Marks& marks) {
    platform::Scene scene;
    RoomMember owner("100");
    owner.Connect(address, "owner-secret");
    const auto frames = [&](const std::function<bool()>& until, std::chrono::seconds patience) {
        return RunUntil({&owner}, until, patience);
    };
    if (!frames([&] { return owner.auth.has_value(); }, std::chrono::seconds(20))) _exit(2);
    owner.AddPlayer(ZorvixSetRoomContextMessage{.sceneIndex = 0, .room_id = "film-night", .roomStreamingType = 0});
    if (!frames([&] { return owner.Room() != nullptr; }, std::chrono::seconds(20))) _exit(3);
    if (video) {
        owner.Room()->SendCommand(&RoomBehaviour::CmdSetCurrentVideoUrl, *video);
        owner.Room()->SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, std::int32_t(VideoplayerState::PLAYING));
    }
    marks.Set("owner in");
    frames([&] { return marks.IsSet("done") || owner.disconnects > 0; }, std::chrono::seconds(180));
    _exit(0);
}

/// A language of the interface, and the name that its screenshots carry.
struct Spoken {
    RidizuZO::Language language;
    const char* code;
};
void PrintTo(const Spoken& spoken, std::ostream* out) {
    *out << spoken.code;
}

/// The app as a guest, in one of the interface's languages, beside a room server of its own that lists as "Film
/// night", and a room that lists as "Gone room" whose server has gone.
class RoomEnds : public testing::TestWithParam<Spoken> {
protected:
    RoomEnds() {
        peer.AddRoom({{"room_id", "film-night"},
                      {"name", "Film night"},
                      {"pod_ip", "127.0.0.1:" + std::to_string(server.port)},
                      {"room_token", "guest-secret"},
                      {"server_token", "server-secret"},
                      {"uids", {100}}});
        peer.AddRoom({{"room_id", "gone"},
                      {"name", "Gone room"},
                      {"pod_ip", "127.0.0.1:" + std::to_string(ClosedUdpPort())},
                      {"room_token", "guest-secret"}});
        fixture.replies = {{"lists",
                            {{"getPlaylist?id=PLhome", {YoutubeFixture::Videos(0, 2)}},
                             {"getHomeFeeds", {YoutubeFixture::Videos(0, 2), Json::array()}}}},
                           {"basicInfo", {{"v0", fixture.PlayableInfo()}, {"v1", fixture.PlayableInfo()}}}};
        rig.beforeStart = [this] {
            fixture.Apply();
            PlayerPrefsSetting::SetYoutubeHomePlaylist("PLhome");
            PlayerPrefsSetting::SetApplicationLanguage(GetParam().language);
            preferences::SetString("DeviceApiBaseUrl", peer.BaseUrl());
            preferences::SetString("PlatformUserId", "7002");
            preferences::SetString("PlatformUserName", "Grace");
        };
    }
    ~RoomEnds() override {
        marks.Set("done");
        if (owner > 0) {
            kill(owner, SIGKILL);
            waitpid(owner, nullptr, 0);
        }
        if (HasFailure()) std::cerr << "The room server wrote:\n" << server.Program().Errors();
    }

    void StartOwner(const std::optional<SyncVideoInfo>& video) {
        owner = fork();
        if (owner == 0) RunOwner(server.Address(), video, marks);
    }

    static void ShowTheRooms(App& app) {
        MainProcedure::Singleton()->IsSubAccount = false;
        ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
        ASSERT_TRUE(app.Until([] { return MultiPlayerManager::Singleton()->HasRoomList(); }));
        app.Click("ChannelPubRooms");
    }
    /// Clicks the tile of the room of this name, which is titled with its name until its server reports a video.
    static void ClickRoom(App& app, const std::string& name) {
        FileItemEvent* found = nullptr;
        ASSERT_TRUE(app.Until(
            [&] {
                for (FileItemEvent* tile : TilesOf(CurrentList().Object())) {
                    const auto* room = tile->FileInfo() ? tile->FileInfo()->As<RoomInfo>() : nullptr;
                    if (room && room->name == name) found = tile;
                }
                return found != nullptr;
            },
            std::chrono::seconds(30)))
            << testing::PrintToString(NamesOn());
        app.Click(found->Object());
    }
    /// Waits for the tip to show this text, and says how long after `since` it showed.
    static std::optional<double> UntilTip(App& app, const Term& term, Clock::time_point since) {
        const std::string text = platform::Translate(term);
        if (!app.Until(
                [&] { return TipsManager::Singleton()->IsShowing() && TipsManager::Singleton()->ShownText() == text; },
                std::chrono::seconds(30))) {
            return std::nullopt;
        }
        return std::chrono::duration<double>(Clock::now() - since).count();
    }
    std::string Shot(const std::string& what) const {
        return testing::TempDir() + fmt::format("rooms-{}-{}.png", what, GetParam().code);
    }

    DeviceApiPeer peer;
    RoomServerProcess server{peer.BaseUrl(), {}};
    YoutubeFixture fixture;
    Marks marks;
    AppRig rig;
    pid_t owner = 0;
};

/// A listed room whose server has gone: the click says within 5 s, in the user's language, that it is no way in, and
/// the headset is out of the room again as soon.
TEST_P(RoomEnds, ARoomWhoseServerHasGoneSaysWithinFiveSecondsThatItCannotBeEntered) {
    rig.Run([this](App& app) {
        ASSERT_NO_FATAL_FAILURE(ShowTheRooms(app));
        ClickRoom(app, "Gone room");
        const auto clicked = Clock::now();
        const MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
        EXPECT_EQ(rooms.EnterRoomStatus(), PlayerEnterRoomStatus::Entering);
        const auto told = UntilTip(app, "Tips Room Cannot Be Entered"_term, clicked);
        ASSERT_TRUE(told) << TipsManager::Singleton()->ShownText();
        EXPECT_LT(*told, 5);
        app.SavePicture(Shot("cannot-enter"));
        ASSERT_TRUE(app.Until([&] { return rooms.EnterRoomStatus() == PlayerEnterRoomStatus::OutRoom; },
                              std::chrono::seconds(10)));
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - clicked).count(), 5);
        EXPECT_TRUE(rooms.RoomID.empty());
    });
}

/// A user who goes home while a join is still under way, its server standing still, has given up on that room: no tip
/// says that it cannot be entered.
TEST_P(RoomEnds, AJoinThatTheUserGivesUpOnSaysNothingOfTheRoom) {
    rig.Run([this](App& app) {
        ASSERT_NO_FATAL_FAILURE(ShowTheRooms(app));
        server.Program().Signal(SIGSTOP);
        ClickRoom(app, "Film night");
        const MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
        EXPECT_EQ(rooms.EnterRoomStatus(), PlayerEnterRoomStatus::Entering);
        InterfaceAnimation::Singleton()->BackToHome(false);
        EXPECT_EQ(rooms.EnterRoomStatus(), PlayerEnterRoomStatus::OutRoom);
        EXPECT_NE(TipsManager::Singleton()->ShownText(), platform::Translate("Tips Room Cannot Be Entered"_term));
        server.Program().Signal(SIGCONT);
    });
}

/// The room's server is killed while a guest watches: within 5 s the guest is home and told that the room has ended,
/// not that its own network failed.
TEST_P(RoomEnds, AGuestLearnsWithinFiveSecondsThatTheRoomHasEndedWhenItsServerIsKilled) {
    StartOwner(SyncVideoInfo{"v0", "Video v0"});
    rig.Run([this](App& app) {
        ASSERT_TRUE(app.Until([&] { return marks.IsSet("owner in"); }, std::chrono::seconds(60)));
        ASSERT_NO_FATAL_FAILURE(ShowTheRooms(app));
        ClickRoom(app, "Film night");
        const MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
        ASSERT_TRUE(app.Until([&] { return rooms.IsInRoom(); }, std::chrono::seconds(30)));
        ASSERT_TRUE(app.Until([] { return VideoPlayerCtrl::Singleton()->CurrentState() == VideoplayerState::PLAYING; },
                              std::chrono::seconds(60)));

        server.Program().Signal(SIGKILL);
        const auto killed = Clock::now();
        const auto told = UntilTip(app, "Tips Room Ended"_term, killed);
        ASSERT_TRUE(told) << TipsManager::Singleton()->ShownText();
        EXPECT_LT(*told, 5);
        ASSERT_TRUE(app.Until([&] { return rooms.EnterRoomStatus() == PlayerEnterRoomStatus::OutRoom; }));
        EXPECT_TRUE(app.Until([] { return InterfaceAnimation::Singleton()->IsInHomeInterface(); }));
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - killed).count(), 5);
        ASSERT_TRUE(app.Until([] { return ScreenFadeScript::Singleton()->Alpha() == 0; }));
        app.SavePicture(Shot("ended"));
    });
}

/// Waits until the room's film plays here, as a guest who has just come in sees it.
void UntilTheFilmPlays(App& app) {
    const MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
    ASSERT_TRUE(app.Until([&] { return rooms.IsInRoom(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(app.Until(
        [] {
            const VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
            return player.CurrentMediaFileInfo() && player.CurrentMediaFileInfo()->PathOrUrl == "v0" &&
                   player.CurrentState() == VideoplayerState::PLAYING && player.Width() > 0;
        },
        std::chrono::seconds(60)));
    ASSERT_TRUE(app.Until([] { return ScreenFadeScript::Singleton()->Alpha() == 0; }));
}

/// A guest who comes into a room that plays a film sees the film, with the play panel and no list over it. Opened by
/// hand, YouTube's list is there to look at, and a click on one of its films says why it does not play.
TEST_P(RoomEnds, AGuestSeesTheFilmAndATileOfAnotherSaysWhyItDoesNotPlay) {
    StartOwner(SyncVideoInfo{"v0", "Video v0"});
    rig.Run([this](App& app) {
        ASSERT_TRUE(app.Until([&] { return marks.IsSet("owner in"); }, std::chrono::seconds(60)));
        ASSERT_TRUE(app.Until([] { return JSPlugin::CurrentYouTubeLoginState() != YouTubeLoginState::NotInit; },
                              std::chrono::seconds(40)));
        ASSERT_NO_FATAL_FAILURE(ShowTheRooms(app));
        ClickRoom(app, "Film night");
        ASSERT_NO_FATAL_FAILURE(UntilTheFilmPlays(app));
        const InterfaceAnimation& interface = *InterfaceAnimation::Singleton();
        EXPECT_FALSE(interface.IsInterfaceDirShow());
        app.SavePicture(Shot("guest-joined"));

        // A click on the film brings its panel, whose browse button opens the list.
        if (!interface.IsPlayUIShow()) app.ClickBeside();
        app.Click("DirButton");
        ASSERT_TRUE(app.Until([&] { return interface.IsInterfaceDirShow(); }));
        ClickTile(app, "Video v1");
        const auto told = UntilTip(app, "没有权限更换视频"_term, Clock::now());
        EXPECT_TRUE(told) << TipsManager::Singleton()->ShownText();
        app.SavePicture(Shot("guest-picks"));
        EXPECT_EQ(VideoPlayerCtrl::Singleton()->CurrentMediaFileInfo()->PathOrUrl, "v0");
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, RoomEnds,
                         testing::Values(Spoken{RidizuZO::Language::English, "en"},
                                         Spoken{RidizuZO::Language::Japanese, "ja"},
                                         Spoken{RidizuZO::Language::German, "de"}),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace test
