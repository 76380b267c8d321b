// The network sources under long use: entering and leaving each of them many times leaves the program with no more
// threads, descriptors or memory than it took to enter it once.

#include "foundation/ActionManager.h"
#include "hardening/Hardening.h"
#include "hardening/RoomOwner.h"
#include "input/Context.h"
#include "library/DataBaseManager.h"
#include "library/TableNames.h"
#include "pcserver/PcPeer.h"
#include "peers/samba/SambaServer.h"
#include "peers/webdav/RcloneServer.h"
#include "platform/system/Preferences.h"
#include "rooms/DeviceApiPeer.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/RoomMember.h"
#include "shares/NetworkManager.h"
#include "shares/NetworkUIManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/MainProcedure.h"
#include "textentry/ZorVixKeyboardManager.h"
#include "youtube/SearchContentManager.h"
#include "youtube/YoutubeRig.h"

namespace test {
namespace {

namespace fs = std::filesystem;

/// Clicks the tile of this name once the list on show, whichever it is by then, has one: a server's tile opens
/// another list, which the one on show at the call may not be yet.
void ClickShownTile(App& app, const std::string& name) {
    const auto shows = [&] { return std::ranges::count(NamesOn(CurrentList().Object()), name) > 0; };
    if (!app.Until(shows, std::chrono::seconds(30))) {
        throw std::runtime_error(fmt::format("No tile {} among {}", name, testing::PrintToString(NamesOn())));
    }
    ClickTile(app, name);
}

/// Opens the PC channel and waits until the PCs added by hand have answered this visit's probe and the list has taken
/// the answer: each visit marks such a PC off line until it answers, so its tile from the last visit may leave the list
/// between the press and the release of a click on it, and then that click rightly does nothing.
void EnterPcChannel(App& app, const PcPeer& peer) {
    const std::size_t asked = peer.CountTo("/scan_subtitle");
    app.Click("ChannelQuillcast");
    const auto answered = [&] {
        if (peer.CountTo("/scan_subtitle") <= asked) return false;
        DataBaseManager& library = *DataBaseManager::Singleton();
        for (const RecordPtr& pc : library.GetDevicesByType(DeviceTable::DeviceType_Quillcast_User_Customized)) {
            if (!library.IsDeviceOnline(pc->PathOrUrl)) return false;
        }
        return !Lists().HasPendingChanges();
    };
    if (!app.Until(answered, std::chrono::seconds(30))) throw std::runtime_error("The PC never answered its probe");
}

/// The Network channel with a Samba server, and the PC channel with the PC stand-in: each cycle opens a share of the
/// server and the PC's folders, and leaves them for the other channel.
TEST(SourceCycles, TheNetworkAndPcChannelsGrowNothingOverTwoHundredVisits) {
    if (!SambaServer::IsInstalled()) GTEST_SKIP() << "Samba is not installed";
    SambaServer server;
    fs::create_directories(server.Share("Public") / "Season 1");
    TempFolder files;
    WriteFile(files / "v" / "notes.txt", "");
    PcPeer peer({.shares = {{"/v", files / "v"}}});
    BrowserRig rig;
    rig.Run([&](App& app) {
        app.Click("ChannelNetwork");
        app.Click("AddServer");
        app.Click("AddServerMenu/AddSMBServer");
        TypeOnTheKeyboard(server.Host());
        app.Click("SMBLoginSure");
        Tile(app, "Public");
        NetworkUIManager::BackToDeviceInterface();
        app.Click("ChannelQuillcast");
        app.Click("AddQuillcastServer");
        TypeOnTheKeyboard(peer.Host());
        app.Click("QuillcastLoginSure");
        ASSERT_TRUE(app.Until([] { return App::Shows("QuillcastSelect"); }));
        app.Click("QuillcastDisconnectButton");

        ExpectNothingGrows(app, [&] {
            app.Click("ChannelNetwork");
            ClickTile(app, server.Host());
            ClickShownTile(app, "Public");
            Tile(app, "Season 1");
            // Back to the list of servers, as the back button of the path does.
            NetworkUIManager::BackToDeviceInterface();
            EnterPcChannel(app, peer);
            ClickTile(app, peer.Host());
            app.Click("QuillcastFilesButton");
            app.Click("QuillcastDirectoryTab");
            Tile(app, "v");
            // Up to the PC's page of choices, as the first crumb of the path does, and away from the PC.
            NetworkManager::Singleton()->BackToQuillcastSelectPage();
            app.Click("QuillcastDisconnectButton");
        });
    });
}

/// The Network channel with a WebDAV server whose login is remembered: each cycle opens a folder of the server and
/// leaves it for the home channel.
TEST(SourceCycles, AWebDavServerGrowsNothingOverTwoHundredVisits) {
    if (!RcloneServer::IsInstalled()) GTEST_SKIP() << "rclone is not installed";
    RcloneServer server;
    fs::create_directories(server.Folder() / "Films" / "Season 1");
    BrowserRig rig;
    rig.Run([&](App& app) {
        AddWebDavServer(app, server);
        Tile(app, "Films");
        NetworkUIManager::BackToDeviceInterface();

        ExpectNothingGrows(app, [&] {
            app.Click("ChannelNetwork");
            ClickTile(app, server.Address());
            ClickShownTile(app, "Films");
            Tile(app, "Season 1");
            NetworkUIManager::BackToDeviceInterface();
            app.Click("ChannelHome");
        });
    });
}

/// The YouTube channel, signed in to the fixture: each cycle shows the home list, searches, and leaves for the home
/// channel.
TEST(SourceCycles, TheYoutubeChannelGrowsNothingOverTwoHundredVisitsAndSearches) {
    YoutubeRig rig;
    rig.fixture.replies = {
        {"login",
         {{"userCode", "ABCD-EFGH"}, {"verificationUrl", "https://www.google.com/device"}, {"signedInAfter", 0}}},
        {"lists",
         {{"getHomeFeeds", nlohmann::json::array({YoutubeFixture::Videos(0, 12)})},
          {"getPlaylist", nlohmann::json::array({YoutubeFixture::Videos(0, 12)})},
          {"searchYouTube", nlohmann::json::array({YoutubeFixture::Videos(20, 6)})}}}};
    rig.Run([&](App& app) {
        WaitForLoginState(app, YouTubeLoginState::SUCCESS);
        app.Advance(1);  // The change of state reaches the lists on the main thread.
        // Casting, which that flag also needs, has files that this build does not package.
        MainProcedure::Singleton()->IsSubAccount = false;
        int searches = 0;
        ExpectNothingGrows(app, [&] {
            app.Click("ChannelYoutube");
            Tile(app, "Video v0", ListOf(ScrollViewType::YoutubeHome).Object());
            app.Click("StartSearch");
            app.Click(App::Shows("SearchClear") ? "SearchClear" : "SearchField");
            TypeOnTheKeyboard(fmt::format("film {}", ++searches));
            PressEnterOnTheKeyboard();
            Tile(app, "Video v20", ListOf(ScrollViewType::YoutubeSearch).Object());
            app.Click("YoutubeHomeTab");  // Out of the search, back to the home list.
            Tile(app, "Video v0");
            app.Click("ChannelHome");
        });
        EXPECT_EQ(rig.fixture.RequestsOf("/searchYouTube").size(), std::size_t(searches));
    });
}

/// The public rooms, with the device API stand-in and a real room server whose owner stays: each cycle joins the
/// room from its tile as a guest, and leaves it as a user does.
TEST(SourceCycles, JoiningAndLeavingARoomGrowsNothingOverTwoHundredVisits) {
    DeviceApiPeer peer;
    RoomServerProcess server{peer.BaseUrl(), {}};
    peer.AddRoom({{"room_id", "film-night"},
                  {"name", "Film night"},
                  {"pod_ip", "127.0.0.1:" + std::to_string(server.port)},
                  {"room_token", "guest-secret"},
                  {"server_token", "server-secret"},
                  {"uids", {100}}});
    const RoomOwner owner(server.Address());
    AppRig rig;
    rig.beforeStart = [&] {
        platform::preferences::SetString("DeviceApiBaseUrl", peer.BaseUrl());
        platform::preferences::SetString("PlatformUserId", "7002");
        platform::preferences::SetString("PlatformUserName", "Grace");
    };
    rig.Run([&](App& app) {
        MainProcedure::Singleton()->IsSubAccount = false;
        MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
        ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
        ASSERT_TRUE(app.Until([&] { return rooms.HasRoomList(); }));
        ExpectNothingGrows(
            app,
            [&] {
                app.Click("ChannelPubRooms");
                ClickTile(app, "Film night");
                ASSERT_TRUE(app.Until([&] { return rooms.IsInRoom(); }, std::chrono::seconds(30)));
                // Going home from a room asks first. Only the room's answers need real time: the question's and the
                // way home's animations are run through at once, which keeps 200 visits within a minute.
                InterfaceAnimation::Singleton()->BackToHome(false);
                app.Advance(0.25);
                app.Click("ExitRoomPanelOK");
                const auto isHome = [&] {
                    return rooms.EnterRoomStatus() == PlayerEnterRoomStatus::OutRoom && input::IsAtHome();
                };
                for (int frame = 0; frame < 72 && !isHome(); ++frame) app.Step();
                ASSERT_TRUE(app.Until(isHome));
            },
            200, 20);
    });
}

}  // namespace
}  // namespace test
