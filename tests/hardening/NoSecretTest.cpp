// After a session with each kind of login, its secrets are nowhere but where they must be kept: a password only in the
// device table, and there only in its protected form; a token of the device API or of a room only in memory. Not in
// the log, the library's other rows, the settings, nor in anything that a server that had no need of it saw.

#include <gmock/gmock.h>

#include "foundation/ActionManager.h"
#include "hardening/Hardening.h"
#include "peers/samba/SambaServer.h"
#include "peers/webdav/RcloneServer.h"
#include "platform/system/Preferences.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "rooms/DeviceApiPeer.h"
#include "rooms/MultiPlayerManager.h"
#include "shares/NetworkUIManager.h"
#include "shares/ui/SMBLoginManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/MainProcedure.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// The device table keeps the user's login, with the password protected.
void ExpectProtectedLogin(const fs::path& library, const std::string& user, const std::string& password) {
    EXPECT_THAT(TestLibrary::Sql("SELECT Username FROM DeviceTable", library), HasSubstr(user));
    const std::string stored =
        TestLibrary::Sql("SELECT Password FROM DeviceTable WHERE Username = '" + user + "'", library);
    EXPECT_THAT(stored, Not(IsEmpty())) << "the login is remembered";
    EXPECT_THAT(stored, Not(HasSubstr(password)));
}

TEST(NoSecret, ASharesPasswordIsKeptOnlyProtectedInTheDeviceTable) {
    if (!SambaServer::IsInstalled()) GTEST_SKIP() << "Samba is not installed";
    SambaServer server;
    fs::create_directories(server.Share("Films") / "Season 1");
    BrowserRig rig;
    rig.Run([&](App& app) {
        app.Click("ChannelNetwork");
        app.Click("AddServer");
        app.Click("AddServerMenu/AddSMBServer");
        TypeOnTheKeyboard(server.Host());
        app.Click("SMBLoginSure");
        ClickTile(app, "Films");
        ASSERT_TRUE(app.Until([] { return App::Shows("SMBLoginSure"); }));
        auto& login = *SMBLoginManager::Singleton();
        login.SetInputField(SMBLoginManager::InputFieldType::Username);
        TypeOnTheKeyboard("alice");
        login.SetInputField(SMBLoginManager::InputFieldType::Password);
        TypeOnTheKeyboard(SambaServer::Password);
        app.Click("SMBLoginSure");
        Tile(app, "Season 1");
    });
    ExpectProtectedLogin(rig.Data() / "DBTest", "alice", SambaServer::Password);
    // The log, the library with its journal, the settings and whatever else the program keeps.
    EXPECT_THAT(EverythingIn(rig.Data()), Not(HasSubstr(SambaServer::Password)));
    EXPECT_THAT(server.Log(), Not(HasSubstr(SambaServer::Password)));
}

/// A film of a WebDAV server plays from an address that carries the login, which the player must not write down.
TEST(NoSecret, AWebDavPasswordIsKeptOnlyProtectedWhileItsFilmPlays) {
    if (!RcloneServer::IsInstalled()) GTEST_SKIP() << "rclone is not installed";
    RcloneServer server;
    BrowserRig rig;
    fs::copy_file(rig.AddClip(), server.Folder() / "Evening.mp4");
    rig.Run([&](App& app) {
        AddWebDavServer(app, server);
        ClickTile(app, "Evening");
        ASSERT_TRUE(app.Until(
            [] {
                const auto& player = *VideoPlayerCtrl::Singleton();
                return player.CurrentState() == VideoplayerState::PLAYING && player.CurrentPosition() > 1;
            },
            std::chrono::seconds(30)));
    });
    ExpectProtectedLogin(rig.Data() / "DBTest", RcloneServer::User, RcloneServer::Password);
    EXPECT_THAT(EverythingIn(rig.Data()), Not(HasSubstr(RcloneServer::Password)));
    EXPECT_THAT(server.Log(), Not(HasSubstr(RcloneServer::Password)));
}

/// Signed in to the device API, Ada makes a room on a real room server, is in it and closes it. The token of her
/// sign-in and the three tokens of the room stay in memory: neither her program nor the room server writes them.
TEST(NoSecret, TheDeviceApiAndRoomTokensAreWrittenNowhere) {
    DeviceApiPeer peer(ZORVIX_PROGRAM);
    peer.Control("keep-folders", {{"keep", true}});
    TempFolder shared;  // What the program's process saw of the room, which the device API forgets once it is closed.
    AppRig rig;
    rig.beforeStart = [&] {
        platform::preferences::SetString("DeviceApiBaseUrl", peer.BaseUrl());
        platform::preferences::SetString("PlatformUserId", "7001");
        platform::preferences::SetString("PlatformUserName", "Ada");
    };
    rig.Run([&](App& app) {
        MainProcedure::Singleton()->IsSubAccount = false;
        MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
        ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
        ASSERT_TRUE(app.Until([&] { return rooms.HasRoomList(); }));
        app.Click("ChannelPubRooms");
        app.Click("CreateRoomButton");
        app.Click("CreateRoomOK");
        ASSERT_TRUE(app.Until([&] { return rooms.IsInRoom(); }, std::chrono::seconds(30)));
        EXPECT_TRUE(
            app.Until([&] { return !peer.Requests("POST", "/api/v1/room/sync").empty(); }, std::chrono::seconds(20)))
            << "the room server has spoken to the device API";
        WriteFile(shared / "servers.json", peer.Control("servers").dump());
        InterfaceAnimation::Singleton()->BackToHome(false);
        app.Click("ExitRoomPanelOK");
        EXPECT_TRUE(app.Until([&] { return peer.Control("servers")[0]["returncode"] == 0; }, std::chrono::seconds(20)));
    });
    const auto servers = DeviceApiPeer::Json::parse(ReadFile(shared / "servers.json"));
    ASSERT_EQ(servers.size(), 1u);
    const DeviceApiPeer::Json& room = servers[0];
    std::map<std::string, std::string> secrets;
    for (const char* token : {"owner_token", "room_token", "server_token"}) secrets[token] = room[token];
    for (const auto& request : peer.Requests()) {
        // The room server's requests carry its own token, and the program's its sign-in.
        if (!request["authorization"].is_string()) continue;
        const std::string authorization = request["authorization"];
        if (authorization != secrets["server_token"]) secrets["sign-in"] = authorization;
    }
    ASSERT_TRUE(secrets.contains("sign-in")) << peer.Requests().dump();
    const std::string program = EverythingIn(rig.Data());
    const std::string server = EverythingIn(room["folder"].get<std::string>());
    EXPECT_THAT(server, HasSubstr("DeviceApiBaseUrl")) << "the room server's own folder";
    for (const auto& [name, secret] : secrets) {
        ASSERT_GE(secret.size(), 16u) << name;
        EXPECT_THAT(program, Not(HasSubstr(secret))) << name;
        EXPECT_THAT(server, Not(HasSubstr(secret))) << name;
    }
    fs::remove_all(room["folder"].get<std::string>());
}

}  // namespace
}  // namespace test
