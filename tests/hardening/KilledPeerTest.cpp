// Servers that die under the program: a WebDAV server and a PC killed at a random moment of a listing, the local
// YouTube server while a list loads, and in a room
// the owner's headset and then the room server killed. The program says what the servers' failures are, goes on, and
// works again once a server is back.

#include <csignal>
#include <fstream>
#include <random>
#include <sstream>

#include <gmock/gmock.h>

#include "foundation/ActionManager.h"
#include "hardening/Hardening.h"
#include "hardening/RoomOwner.h"
#include "input/Context.h"
#include "pcserver/PcPeer.h"
#include "peers/webdav/RcloneServer.h"
#include "platform/system/Preferences.h"
#include "platform/ui/text/Localization.h"
#include "rooms/DeviceApiPeer.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/RoomMember.h"
#include "shares/NetworkManager.h"
#include "shares/NetworkUIManager.h"
#include "shell/MainProcedure.h"
#include "shell/widgets/TipsManager.h"
#include "youtube/YoutubeRig.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using platform::Translate;

/// Runs frames for this long in real time, as a listing takes it.
void Wait(App& app, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    EXPECT_TRUE(app.Until([&] { return std::chrono::steady_clock::now() >= end; }));
}

bool TipSays(const Term& term) {
    const TipsManager& tips = *TipsManager::Singleton();
    return tips.IsShowing() && tips.ShownText().starts_with(Translate(term));
}

TEST(KilledPeer, AWebDavServerKilledWhileItListsIsANetworkErrorAndListsAgainOnceBack) {
    if (!RcloneServer::IsInstalled()) GTEST_SKIP() << "rclone is not installed";
    RcloneServer server;
    // Without its directory cache rclone lists 400 entries in about two seconds here, long enough for a kill to cut
    // the listing; the listing once it is back is served with the cache, which takes a fraction of a second however
    // busy the machine is. A folder for each round, which the library has not listed.
    constexpr int Films = 400, Rounds = 3;
    for (int round = 0; round < Rounds; ++round) {
        for (int index = 0; index < Films; ++index) {
            WriteFile(server.Folder() / fmt::format("Large {}", round) / fmt::format("Film {:04}.mp4", index),
                      std::string(5000, 'f'));
        }
    }
    std::mt19937 random(Seed());
    BrowserRig rig;
    rig.Run([&](App& app) {
        AddWebDavServer(app, server);
        for (int round = 0; round < Rounds; ++round) {
            const std::string folder = fmt::format("Large {}", round);
            const double moment = std::uniform_real_distribution(0.0, 1.5)(random);
            SCOPED_TRACE(fmt::format("killed {:.3f} s into the listing", moment));
            ClickTile(app, folder);
            Wait(app, moment);
            server.Kill();
            // Unless it had ended already, the listing fails as an unreachable server does: the tip, and the panel
            // that adds a server, which the user closes.
            const auto listed = [] { return CurrentList().GetNeedShowMediaCount() == Films; };
            ASSERT_TRUE(app.Until([&] { return listed() || TipSays("Channel Network Login Network Error"_term); }));
            std::printf("Killed %.3f s in: %s\n", moment, listed() ? "the listing had ended" : "a network error");
            if (app.Until([] { return App::Shows("WebDavLoginUI/Card/Buttons/Cancel"); }, std::chrono::seconds(2))) {
                app.Click("WebDavLoginUI/Card/Buttons/Cancel");
            }
            server.Start(true);
            NetworkUIManager::BackToDeviceInterface();
            app.Click("ChannelNetwork");
            ClickTile(app, server.Address());
            ClickTile(app, folder);
            ASSERT_TRUE(app.Until(listed, std::chrono::seconds(30))) << CurrentList().GetNeedShowMediaCount();
            // Nothing is in flight: the next round's listing is served slowly again.
            server.Kill();
            server.Start();
            NetworkUIManager::BackToDeviceInterface();
            ClickTile(app, server.Address());
        }
        server.Kill();  // The one started here, which would outlive this process.
    });
}

TEST(KilledPeer, APcKilledWhileItListsIsANetworkErrorAndListsAgainOnceBack) {
    TempFolder files;
    constexpr int Films = 400;
    for (int index = 0; index < Films; ++index)
        WriteFile(files / "v" / "Large" / fmt::format("Film {:03}.mp4", index), std::string(5000, 'f'));
    const PcPeer::Options options{.shares = {{"/v", files / "v"}}};
    std::optional<PcPeer> peer(std::in_place, options);
    const std::string host = peer->Host();
    std::mt19937 random(Seed());
    BrowserRig rig;
    rig.Run([&](App& app) {
        const auto openFolder = [&] {
            app.Click("ChannelQuillcast");
            ClickTile(app, host);
            app.Click("QuillcastFilesButton");
            app.Click("QuillcastDirectoryTab");
            ClickTile(app, "v");
            Tile(app, "Large");
        };
        app.Click("ChannelQuillcast");
        app.Click("AddQuillcastServer");
        TypeOnTheKeyboard(host);
        app.Click("QuillcastLoginSure");
        ASSERT_TRUE(app.Until([] { return App::Shows("QuillcastSelect"); }));
        app.Click("QuillcastDisconnectButton");
        openFolder();
        for (int round = 0; round < 3; ++round) {
            const double moment = std::uniform_real_distribution(0.0, 0.3)(random);
            SCOPED_TRACE(fmt::format("killed {:.3f} s into the listing", moment));
            ClickTile(app, "Large");
            Wait(app, moment);
            peer->Stop();
            const auto listed = [] { return CurrentList().GetNeedShowMediaCount() == Films; };
            ASSERT_TRUE(app.Until([&] { return listed() || TipSays("Channel Network Login Network Error"_term); }));
            std::printf("Killed %.3f s in: %s\n", moment, listed() ? "the listing had ended" : "a network error");
            // Back where it was, and into the folder again, as a user does.
            peer.emplace(PcPeer::Options{.shares = options.shares, .host = host});
            NetworkManager::Singleton()->BackToQuillcastSelectPage();
            app.Click("QuillcastDisconnectButton");
            openFolder();
            ClickTile(app, "Large");
            ASSERT_TRUE(app.Until(listed, std::chrono::seconds(30))) << CurrentList().GetNeedShowMediaCount();
            NetworkManager::Singleton()->BackToQuillcastSelectPage();
            app.Click("QuillcastDisconnectButton");
            openFolder();
        }
        peer.reset();  // The one started here, which would outlive this process.
    });
}

/// The processes that this one started and that run this program.
std::vector<pid_t> ChildrenRunning(const std::string& program) {
    std::vector<pid_t> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        int parent = 0;
        char state = 0;
        std::istringstream(line.substr(close + 2)) >> state >> parent;
        const std::string command = line.substr(line.find('(') + 1, close - line.find('(') - 1);
        if (parent == getpid() && command.find(program) != std::string::npos) found.push_back(std::stoi(name));
    }
    return found;
}

/// The program runs its YouTube server itself, and does not start it again once it has ended: the channel has nothing
/// more to show, and the rest of the program goes on.
TEST(KilledPeer, TheYoutubeServerKilledWhileAListLoadsLeavesTheRestOfTheProgramWorking) {
    YoutubeRig rig;
    rig.AddFiles({"clip.mp4"});
    const auto page = nlohmann::json::array({YoutubeFixture::Videos(0, 4)});
    rig.fixture.replies = {{"delays", {{"getHomeFeeds", 2000}, {"getPlaylist", 2000}}},
                           {"lists", {{"getHomeFeeds", page}, {"getPlaylist", page}}}};
    rig.Run([&](App& app) {
        ASSERT_TRUE(app.Until([] { return LoginState() != YouTubeLoginState::NotInit; }, std::chrono::seconds(40)));
        MainProcedure::Singleton()->IsSubAccount = false;
        app.Click("ChannelYoutube");
        const auto asked = [&] {
            return !rig.fixture.RequestsOf("/getHomeFeeds").empty() || !rig.fixture.RequestsOf("/getPlaylist").empty();
        };
        ASSERT_TRUE(app.Until(asked));
        const std::vector<pid_t> servers = ChildrenRunning("node");
        ASSERT_EQ(servers.size(), 1u);
        kill(servers[0], SIGKILL);
        Wait(app, 3);
        EXPECT_THAT(NamesOn(), testing::Not(testing::Contains("Video v0")));
        app.Click("ChannelHome");
        app.Play(rig.Storage() / "clip.mp4");
    });
}

/// A room on a real room server whose owner stays, and the program as a guest, signed in to the device API stand-in.
class KilledRoom : public testing::Test {
protected:
    KilledRoom() {
        peer.AddRoom({{"room_id", "film-night"},
                      {"name", "Film night"},
                      {"pod_ip", "127.0.0.1:" + std::to_string(server.port)},
                      {"room_token", "guest-secret"},
                      {"server_token", "server-secret"},
                      {"uids", {100}}});
        rig.beforeStart = [this] {
            platform::preferences::SetString("DeviceApiBaseUrl", peer.BaseUrl());
            platform::preferences::SetString("PlatformUserId", "7002");
            platform::preferences::SetString("PlatformUserName", "Grace");
        };
    }

    static void Join(App& app) {
        MainProcedure::Singleton()->IsSubAccount = false;
        const MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
        ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
        ASSERT_TRUE(app.Until([&] { return rooms.HasRoomList(); }));
        app.Click("ChannelPubRooms");
        ClickTile(app, "Film night");
        ASSERT_TRUE(app.Until([&] { return rooms.IsInRoom(); }, std::chrono::seconds(30)));
    }

    /// The guest is told this, leaves the room and is at home.
    static void ExpectToldAndHome(App& app, const Term& told) {
        const MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
        bool wasTold = false;
        EXPECT_TRUE(app.Until(
            [&] {
                wasTold = wasTold || TipSays(told);
                return wasTold && rooms.EnterRoomStatus() == PlayerEnterRoomStatus::OutRoom && input::IsAtHome();
            },
            std::chrono::seconds(45)))
            << "told: " << wasTold << ", tip: " << TipsManager::Singleton()->ShownText();
    }

    DeviceApiPeer peer;
    RoomServerProcess server{peer.BaseUrl(), {}};
    RoomOwner owner{server.Address()};
    AppRig rig;
};

TEST_F(KilledRoom, AGuestKilledInTheRoomComesBackToItAndIsToldWhenTheOwnersHeadsetDies) {
    rig.RunAndKill(Join);
    ASSERT_TRUE(server.Program().IsRunning());
    rig.Run([&](App& app) {
        // The server holds the dead headset's player until its connection times out, which a stall shorter than 15 s
        // does not do, and refuses the same user until then; the headset asks again meanwhile, and the user is let in
        // without being told of it.
        const TipsManager& tips = *TipsManager::Singleton();
        bool refused = false;
        MainProcedure::Singleton()->IsSubAccount = false;
        ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
        ASSERT_TRUE(app.Until([] { return MultiPlayerManager::Singleton()->HasRoomList(); }));
        app.Click("ChannelPubRooms");
        ClickTile(app, "Film night");
        EXPECT_TRUE(app.Until(
            [&] {
                refused = refused || (tips.IsShowing() && tips.ShownText().find("userId") != std::string::npos);
                return MultiPlayerManager::Singleton()->IsInRoom();
            },
            std::chrono::seconds(45)));
        EXPECT_FALSE(refused) << tips.ShownText();
        owner.Kill();
        ExpectToldAndHome(app, "房主掉线，房间已解散"_term);
    });
    // The room is over: its server ends by itself.
    EXPECT_TRUE(Eventually([&] { return !server.Program().IsRunning(); }, std::chrono::seconds(20)));
}

TEST_F(KilledRoom, AUserInTheRoomOnAnotherHeadsetKeepsThePlaceAndTheSecondIsToldWhy) {
    const std::string grace = std::to_string(peer.AddUser("7002", "Grace"));
    const RoomOwner otherHeadset(server.Address(), {.userId = grace, .token = "guest-secret", .isOwner = false});
    ASSERT_TRUE(Eventually([&] {
        const auto reports = peer.Requests("POST", "/api/v1/room/sync");
        return !reports.empty() && reports.back()["body"].get<std::string>().find(grace) != std::string::npos;
    })) << "the other headset is in the room";
    rig.Run([&](App& app) {
        MainProcedure::Singleton()->IsSubAccount = false;
        ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
        ASSERT_TRUE(app.Until([] { return MultiPlayerManager::Singleton()->HasRoomList(); }));
        app.Click("ChannelPubRooms");
        ClickTile(app, "Film night");
        ExpectToldAndHome(app, "There is already a player for this userId"_term);
        EXPECT_EQ(TipsManager::Singleton()->ShownText().find("userId"), std::string::npos);
    });
}

TEST_F(KilledRoom, AGuestWhoseRoomServerIsKilledIsToldAndGoesHome) {
    rig.Run([&](App& app) {
        Join(app);
        server.Program().Signal(SIGKILL);
        ExpectToldAndHome(app, "Tips Room Ended"_term);
    });
}

}  // namespace
}  // namespace test
