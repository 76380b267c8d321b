// The real program and a real Samba server: add the server by its address, sign in, play a share's film, and find it
// all again after a restart.

#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <ranges>
#include <sstream>

#include <gmock/gmock.h>

#include "Journey.h"
#include "peers/samba/SambaServer.h"

namespace {

using namespace std::chrono_literals;
using namespace test;
using testing::HasSubstr;
using testing::Not;

constexpr int FrameRate = 25;
/// Where the fields of the credentials form lie in a window of the usual size.
constexpr Pixel UserNameField{651, 252}, PasswordField{651, 318};
/// The on-screen keys of the first letter page.
constexpr Pixel KeyA{479, 588}, KeyL{726, 588}, KeyI{694, 557}, KeyC{609, 620}, KeyE{542, 557};
/// The folder view's first tile, the distance between tiles of a row, its refresh button and its settings menu with
/// the entries for deleting in a folder and for another account at a server's shares.
constexpr Pixel FirstTile{386, 212}, Refresh{900, 144}, FolderMenu{898, 104}, DeleteFiles{797, 183},
    SwitchAccount{807, 183};
constexpr int TileStep = 151;
/// The selection's delete button, and that of the question that follows.
constexpr Pixel DeleteSelected{877, 104}, ConfirmDelete{795, 352};
/// The player: its screen, the button of its tracks panel, the panel's first subtitle and three quarters of the way
/// along its seek bar.
constexpr Pixel Screen{640, 250}, TracksButton{877, 552}, FirstSubtitle{625, 296}, ThreeQuartersIn{761, 514},
    HomeButton{324, 441}, FavouriteButton{433, 441};
constexpr uint32_t Blue = 0x0000FF, Red = 0xFF0000, Green = 0x008000;

// The film's rate as the program measures it. Under AddressSanitizer on a busy machine the decoder falls behind by more
// than a fifth without any fault of the share's.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double RateTolerance = 0.4;
#else
constexpr double RateTolerance = 0.2;
#endif
#else
constexpr double RateTolerance = 0.2;
#endif

class SmbRoad : public Journey {
protected:
    void SetUp() override {
        if (!SambaServer::IsInstalled()) GTEST_SKIP() << "Samba is not installed";
        server.emplace();
        film = server->Share("Films") / "Test film.mp4";
        Ffmpeg(fmt::format("-f lavfi -i testsrc=s=320x180:r={}:d=8 -c:v libx264 -g 25", FrameRate), film);
        WriteFile(server->Share("Films") / "Test film.srt", "1\n00:00:01,000 --> 00:00:06,000\nFrom the share\n");
        // The search of the local network would leave this machine; the server is added by its address instead.
        WriteSettings({{"SmbDiscoveryPort", 0}});
        std::filesystem::create_directories(folder / "storage");
        Start();
    }

    void Start() {
        program.emplace(
            fmt::format("{0} --headset window --storage {1}/storage --data {1}/data --audio null "
                        "--automation {2}",
                        Quote(Zorvix().string()), folder.Path().string(), port));
    }

    void Restart() {
        program->Signal(SIGTERM);
        ASSERT_EQ(program->Wait(), 0);
        Start();
    }

    void Click(Pixel pixel) const { display.Do(fmt::format("mousemove {} {} click 1", pixel.x, pixel.y)); }
    void Type(const std::string& text) const { display.Do(fmt::format("type --delay 40 {}", Quote(text))); }
    void Press(const std::string& key) const { display.Do("key " + key); }

    /// Waits until the login panel shows, and a frame beyond, in which its selected field takes the focus.
    bool LoginPanelShows() const {
        return Answers("checkUI button SMBLoginSure", R"("result":"True")") &&
               Answers("checkUI button SMBLoginSure", R"("result":"True")");
    }

    /// Adds the server by its address in the login panel, typed on the computer's keyboard.
    void AddServer() const {
        ASSERT_TRUE(Answers("clickButton button ChannelNetwork", R"("result":"True")"));
        ASSERT_TRUE(Answers("clickButton button AddServer", R"("result":"True")"));
        ASSERT_TRUE(Answers("clickButton button AddSMBServer", R"("result":"True")"));
        ASSERT_TRUE(LoginPanelShows());
        Type(server->Host());
        Press("Return Return");  // From the address to the name, and then the name may stay empty.
        ASSERT_TRUE(Answers("getVideoList", R"("name":"Films")"));
    }

    /// Signs in to the credentials form that shows.
    void SignIn(const std::string& user, const std::string& password) const {
        ASSERT_TRUE(LoginPanelShows());
        Click(UserNameField);
        Type(user);
        Press("Return");
        ASSERT_TRUE(Answers("checkUI button SMBLoginSure", R"("result":"True")"));
        Type(password);
        Press("Return");
    }

    std::string Stored(const std::string& query) const {
        return Shell(fmt::format("sqlite3 {} {}", Quote((folder / "data/DBTest").string()), Quote(query)));
    }

    /// Every file that the program keeps, as one text, to look for what must not be there.
    std::string EverythingKept() const {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "data")) {
            if (!entry.is_regular_file()) continue;
            std::ifstream file(entry.path(), std::ios::binary);
            all.append(std::istreambuf_iterator<char>(file), {});
        }
        return all;
    }

    /// The tile of a file of the folder shown, found by its place in the list that the view shows.
    std::optional<Pixel> TileOf(const std::string& name) const {
        const std::string shown = Ask("getVideoList")["values"]["result_ScrollView"];
        int place = 0;
        for (const auto part : std::views::split(shown, ',')) {
            if (std::string_view(part.begin(), part.end()) == name)
                return Pixel{FirstTile.x + place * TileStep, FirstTile.y};
            ++place;
        }
        return std::nullopt;
    }

    /// How many nearly white pixels the line where subtitles show holds now.
    int WhiteInSubtitleLine() const {
        constexpr int Width = 200, Height = 24;
        const std::string pixels = Shell(fmt::format(
            "ffmpeg -v error -f x11grab -draw_mouse 0 -video_size {}x{} -i $DISPLAY+540,406 -frames:v 1 -f rawvideo "
            "-pix_fmt rgb24 -",
            Width, Height));
        int white = 0;
        for (std::size_t at = 0; at + 2 < pixels.size(); at += 3) {
            white += uint8_t(pixels[at]) > 200 && uint8_t(pixels[at + 1]) > 200 && uint8_t(pixels[at + 2]) > 200;
        }
        return white;
    }

    /// Ends every SMB helper that the program runs, as a crash of the library would.
    int KillHelpers() const {
        std::map<pid_t, pid_t> parents;
        std::map<pid_t, std::string> names;
        std::istringstream table(Shell("ps -e -o pid=,ppid=,comm="));
        for (pid_t pid = 0, parent = 0; table >> pid >> parent;) {
            parents[pid] = parent;
            std::getline(table >> std::ws, names[pid]);
        }
        int killed = 0;
        for (const auto& [pid, name] : names) {
            if (name != "zorvix-smb") continue;
            for (pid_t up = parents[pid]; up > 1; up = parents[up]) {
                if (up != program->Id()) continue;
                killed += kill(pid, SIGKILL) == 0;
                break;
            }
        }
        return killed;
    }

    /// How many failed listings the program has turned into a tip or a panel.
    int SambaErrors() const {
        const std::string log = Log();
        int count = 0;
        for (auto at = log.find("OnSambaError"); at != std::string::npos; at = log.find("OnSambaError", at + 1))
            ++count;
        return count;
    }

    std::optional<SambaServer> server;
    std::filesystem::path film;
};

TEST_F(SmbRoad, AServerAddedByItsAddressPlaysItsFilmsAndIsStillThereAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(AddServer());
    ASSERT_THAT(Stored("SELECT DeviceType FROM DeviceTable WHERE DeviceID = '" + server->Host() + "'"),
                HasSubstr("SMB_User_Customized"));

    // The guest may list the shares but not open this one: the panel asks who signs in.
    ASSERT_TRUE(Answers("enterFolder folder Films", R"("result":"True")"));
    ASSERT_TRUE(LoginPanelShows());
    Click(UserNameField);
    for (const Pixel key : {KeyA, KeyL, KeyI, KeyC, KeyE}) {
        Click(key);
        // One key at a time: a busy machine could otherwise take two clicks for a press that is held.
        ASSERT_TRUE(Answers("checkUI button SMBLoginSure", R"("result":"True")"));
    }
    Click(PasswordField);
    ASSERT_TRUE(Answers("checkUI button SMBLoginSure", R"("result":"True")"));
    Type("wrong");
    Press("Return");
    ASSERT_TRUE(Eventually([&] { return server->Log().find("NT_STATUS_WRONG_PASSWORD") != std::string::npos; }))
        << "The server saw no wrong password for the user typed on the keys";
    // Refused: the panel stays, and nothing of the account is kept.
    ASSERT_TRUE(Answers("checkUI button SMBLoginSure", R"("result":"True")"));
    EXPECT_THAT(Stored("SELECT Username FROM DeviceTable"), Not(HasSubstr("alice")));
    ASSERT_TRUE(Answers("clickButton button SMBLoginCancel", R"("result":"True")"));

    ASSERT_TRUE(Answers("enterDevice device " + server->Host(), R"("result":"True")"));
    ASSERT_TRUE(Answers("enterFolder folder Films", R"("result":"True")"));
    ASSERT_NO_FATAL_FAILURE(SignIn("alice", SambaServer::Password));
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Test film")"));
    EXPECT_THAT(Stored("SELECT Username FROM DeviceTable"), HasSubstr("alice"));

    // The film plays from the share at its own rate, through an address that holds no login.
    const std::string address = "smb://v311/" + server->Host() + "/Films/Test film.mp4";
    ASSERT_THAT(Stored("SELECT Url FROM VideosDataTable"), HasSubstr(address));
    const Json measured = Ask("Test_FpsVideo path " + Quote(address))["values"]["result"];
    ASSERT_EQ(measured["success"], true) << measured.dump();
    EXPECT_EQ(measured["expectFramerate"], FrameRate);
    EXPECT_NEAR(measured["actualFramerate"].get<double>(), FrameRate, FrameRate * RateTolerance);

    // The remembered login opens the share after a restart without asking.
    Restart();
    ASSERT_TRUE(Answers("clickButton button ChannelNetwork", R"("result":"True")"));
    ASSERT_TRUE(Answers("enterDevice device " + server->Host(), R"("result":"True")"));
    ASSERT_TRUE(Answers("enterFolder folder Films", R"("result":"True")"));
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Test film")"));
    EXPECT_EQ(Ask("checkUI button SMBLoginSure")["values"]["result"], "False");
    // The second visit lists the folder again and keeps what the library knew of the film.
    const std::string played = Stored("SELECT VideoPlayedTime FROM VideosDataTable WHERE Url = '" + address + "'");
    EXPECT_GT(std::atoll(played.c_str()), 0) << "The film's row after the second visit: " << played;

    program->Signal(SIGTERM);
    EXPECT_EQ(program->Wait(), 0);
    EXPECT_EQ(EverythingKept().find(SambaServer::Password), std::string::npos);
    EXPECT_EQ(server->Log().find(SambaServer::Password), std::string::npos);
}

TEST_F(SmbRoad, ADeniedShareOffersAnotherLoginAndSigningOutAndRemovingTheServerForgetIt) {
    ASSERT_NO_FATAL_FAILURE(AddServer());
    ASSERT_TRUE(Answers("enterFolder folder Films", R"("result":"True")"));
    ASSERT_NO_FATAL_FAILURE(SignIn("alice", SambaServer::Password));
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Test film")"));

    // Alice may not open Bob's share: the dialog offers another account, and its cancel goes back to the servers.
    ASSERT_TRUE(Answers("clickBreadcrumb bread " + server->Host(), R"("result":"True")"));
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Secret")"));
    ASSERT_TRUE(Answers("enterFolder folder Secret", R"("result":"True")"));
    ASSERT_TRUE(Answers("checkUI button SMBAccessDeniedSure", R"("result":"True")"));
    EXPECT_EQ(Ask("checkUI button SMBLoginSure")["values"]["result"], "False");
    ASSERT_TRUE(Answers("clickButton button SMBAccessDeniedCancel", R"("result":"True")"));
    ASSERT_TRUE(Answers("getDeviceList", server->Host()));
    EXPECT_THAT(Stored("SELECT Username FROM DeviceTable"), HasSubstr("alice"));

    // Signing out forgets the account, and the share asks for one again.
    ASSERT_TRUE(Answers("enterDevice device " + server->Host(), R"("result":"True")"));
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Films")"));
    ASSERT_TRUE(Answers("clickButton button FolderSetting", R"("result":"True")"));
    ASSERT_TRUE(Answers("clickButton button SignOut", R"("result":"True")"));
    ASSERT_TRUE(
        Eventually([&] { return Stored("SELECT Username FROM DeviceTable").find("alice") == std::string::npos; }));
    ASSERT_TRUE(Answers("enterDevice device " + server->Host(), R"("result":"True")"));
    ASSERT_TRUE(Answers("enterFolder folder Films", R"("result":"True")"));
    ASSERT_TRUE(LoginPanelShows());
    ASSERT_TRUE(Answers("clickButton button SMBLoginCancel", R"("result":"True")"));

    // A server added by hand can be removed, and then it is nowhere.
    ASSERT_TRUE(Answers("getDeviceList", server->Host()));
    ASSERT_TRUE(Answers("clickButton button FolderSetting", R"("result":"True")"));
    ASSERT_TRUE(Answers("clickButton button RemoveServers", R"("result":"True")"));
    ASSERT_TRUE(Answers("enterDevice device " + server->Host(), R"("result":"True")"));
    ASSERT_TRUE(Answers("clickButton button RemoveServerFileRemoveServer", R"("result":"True")"));
    ASSERT_TRUE(Answers("clickButton button RemoveServerPanelConfirm", R"("result":"True")"));
    ASSERT_TRUE(Eventually([&] { return Stored("SELECT COUNT(*) FROM DeviceTable") == "0\n"; }));
    EXPECT_THAT(Ask("getDeviceList").dump(), Not(HasSubstr(server->Host())));
}

}  // namespace

TEST_F(SmbRoad, WithTheMouseAPictureShowsAFilmSeeksWithItsSubtitleAFileIsDeletedAndAnotherAccountSignsIn) {
    // Blue for half a minute, then red, with a subtitle over the whole film.
    const auto films = server->Share("Films");
    Ffmpeg("-f lavfi -i 'color=blue:s=320x180:r=25:d=60,drawbox=c=red:t=fill:enable=gte(t\\,30)' -c:v libx264 -g 25",
           films / "Blue and red.mp4");
    WriteFile(films / "Blue and red.srt", "1\n00:00:01,000 --> 00:00:59,000\nFrom the share\n");
    Ffmpeg("-f lavfi -i color=green:s=320x180 -frames:v 1", films / "Green.png");
    Ffmpeg("-f lavfi -i testsrc=s=160x90:r=5:d=4 -c:v libx264", films / "Old film.mp4");
    WriteFile(server->Share("Secret") / "Bob.mp4", std::string(8000, 'b'));
    ASSERT_NO_FATAL_FAILURE(AddServer());
    ASSERT_TRUE(Answers("enterFolder folder Films", R"("result":"True")"));
    ASSERT_NO_FATAL_FAILURE(SignIn("alice", SambaServer::Password));
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Old film")"));

    // The picture shows on the screen, and its home button leads back to the folder.
    ASSERT_TRUE(TileOf("Green.png"));
    Click(*TileOf("Green.png"));
    ASSERT_TRUE(Shows(Screen, Green));
    ASSERT_TRUE(Answers("ShowPlayUI show show", "True"));
    Click(HomeButton);
    ASSERT_TRUE(Answers("ShowPlayUI show hide", "True"));
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Blue and red")"));

    // The film: its subtitle is offered and, once chosen, shows, and still shows after a seek into the red half.
    Click(*TileOf("Blue and red"));
    ASSERT_TRUE(Shows(Screen, Blue));
    EXPECT_EQ(WhiteInSubtitleLine(), 0) << "A subtitle shows before it is chosen";
    ASSERT_TRUE(Answers("ShowPlayUI show show", "True"));
    Click(TracksButton);
    ASSERT_TRUE(Answers("checkUI button SubtitleTrack1", R"("result":"True")"));
    Click(FirstSubtitle);
    ASSERT_TRUE(Eventually([&] { return WhiteInSubtitleLine() > 20; })) << "The chosen subtitle does not show";
    Click(TracksButton);
    Click(ThreeQuartersIn);
    ASSERT_TRUE(Shows(Screen, Red));
    EXPECT_GT(WhiteInSubtitleLine(), 20) << "The subtitle is gone after the seek";
    EXPECT_EQ(Stored("SELECT SubtitleTrack FROM VideosDataTable WHERE Url LIKE '%Blue and red.mp4'"), "1\n");
    Click(FavouriteButton);
    const auto film = [](const std::string& columns) {
        return "SELECT " + columns + " FROM VideosDataTable WHERE Url LIKE '%Blue and red.mp4'";
    };
    ASSERT_TRUE(Eventually([&] { return Stored(film("VideoFavaritedTime != 0")) == "1\n"; }));
    Click(HomeButton);
    ASSERT_TRUE(Answers("ShowPlayUI show hide", "True"));

    // A film is deleted from the share with the mouse, and from the library.
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Old film")"));
    Click(FolderMenu);
    ASSERT_TRUE(Answers("checkUI button SwitchAccount", R"("result":"True")"));
    Click(DeleteFiles);
    ASSERT_TRUE(Answers("checkUI button DeleteFileCancel", R"("result":"True")"));
    Click(*TileOf("Old film"));
    Click(DeleteSelected);
    ASSERT_TRUE(Answers("checkUI button DeletePanelConfirm", R"("result":"True")"));
    Click(ConfirmDelete);
    ASSERT_TRUE(Eventually([&] { return !std::filesystem::exists(films / "Old film.mp4"); }))
        << "The file is still on the share";
    EXPECT_TRUE(std::filesystem::exists(films / "Blue and red.mp4"));
    EXPECT_TRUE(Eventually(
        [&] { return Stored("SELECT COUNT(*) FROM VideosDataTable WHERE Url LIKE '%Old film%'") == "0\n"; }));

    // Another account: Bob signs in from the folder's menu and opens the share that Alice may not.
    ASSERT_TRUE(Answers("clickBreadcrumb bread " + server->Host(), R"("result":"True")"));
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Secret")"));
    Click(FolderMenu);
    ASSERT_TRUE(Answers("checkUI button SwitchAccount", R"("result":"True")"));
    Click(SwitchAccount);
    ASSERT_NO_FATAL_FAILURE(SignIn("bob", SambaServer::Password));
    ASSERT_TRUE(
        Eventually([&] { return Stored("SELECT Username FROM DeviceTable").find("bob") != std::string::npos; }));
    ASSERT_TRUE(Answers("enterFolder folder Secret", R"("result":"True")"));
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Bob")"));

    // After a restart and another listing of the folder, the film is still a favourite, with its played time and its
    // subtitle.
    const std::string kept = film("VideoFavaritedTime != 0, VideoPlayedTime > 0, SubtitleTrack");
    ASSERT_EQ(Stored(kept), "1|1|1\n");
    Ffmpeg("-f lavfi -i testsrc=s=160x90:r=5:d=4 -c:v libx264", films / "New film.mp4");
    Restart();
    ASSERT_TRUE(Answers("clickButton button ChannelNetwork", R"("result":"True")"));
    ASSERT_TRUE(Answers("enterDevice device " + server->Host(), R"("result":"True")"));
    ASSERT_TRUE(Answers("enterFolder folder Films", R"("result":"True")"));
    ASSERT_TRUE(Answers("getVideoList", R"("name":"New film")")) << "The folder was not listed again";
    EXPECT_EQ(Stored(kept), "1|1|1\n");
}

TEST_F(SmbRoad, HelpersAndAServerKilledDuringAFilmAListingAndADeleteLeaveAUsableProgramAndItsLibrary) {
    ASSERT_NO_FATAL_FAILURE(AddServer());
    ASSERT_TRUE(Answers("enterFolder folder Films", R"("result":"True")"));
    ASSERT_NO_FATAL_FAILURE(SignIn("alice", SambaServer::Password));
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Test film")"));
    Click(FirstTile);
    ASSERT_TRUE(
        Eventually([&] { return std::atoll(Stored("SELECT VideoPlayedTime FROM VideosDataTable").c_str()) > 0; }));
    std::this_thread::sleep_for(3s);

    // The helpers that read the share die while the film plays: the program goes on, and lists and plays anew.
    ASSERT_GT(KillHelpers(), 0);
    ASSERT_TRUE(Answers("stopVideo", R"("result":"True")"));
    ASSERT_TRUE(Answers("clickButton button ChannelNetwork", R"("result":"True")"));
    const int beforeHelpers = SambaErrors();
    Click(Refresh);
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Test film")"));
    const std::string played = Stored("SELECT VideoPlayedTime FROM VideosDataTable");
    Click(FirstTile);
    ASSERT_TRUE(Eventually([&] { return Stored("SELECT VideoPlayedTime FROM VideosDataTable") != played; }))
        << "The film does not open again";
    EXPECT_EQ(SambaErrors(), beforeHelpers);
    std::this_thread::sleep_for(3s);

    // While the film plays from it, the server dies: the program goes on answering and goes home.
    server->Kill();
    ASSERT_TRUE(Answers("stopVideo", R"("result":"True")"));
    ASSERT_TRUE(Answers("clickButton button ChannelNetwork", R"("result":"True")"));
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Test film")"));

    // A listing of the dead server ends in the network tip, and the folder keeps what the library held of it.
    const int beforeDeath = SambaErrors();  // The guest's refusal at the start was one.
    Click(Refresh);
    ASSERT_TRUE(Eventually([&] { return SambaErrors() > beforeDeath; }));
    EXPECT_THAT(Log(), testing::ContainsRegex("OnSambaError: (Connection refused|Connection reset)"));
    EXPECT_TRUE(Answers("getVideoList", R"("name":"Test film")"));
    EXPECT_THAT(Stored("SELECT Url FROM VideosDataTable"), HasSubstr("Test film.mp4"));
    EXPECT_THAT(Stored("SELECT Username FROM DeviceTable"), HasSubstr("alice"));

    // A delete on the dead server fails with its tip, and the film keeps its row.
    Click(FolderMenu);
    ASSERT_TRUE(Answers("checkUI button SwitchAccount", R"("result":"True")"));
    Click(DeleteFiles);
    ASSERT_TRUE(Answers("checkUI button DeleteFileCancel", R"("result":"True")"));
    Click(FirstTile);
    Click(DeleteSelected);
    ASSERT_TRUE(Answers("checkUI button DeletePanelConfirm", R"("result":"True")"));
    Click(ConfirmDelete);
    ASSERT_TRUE(Eventually([&] { return Log().find("SMB.File removed failed") != std::string::npos; }));
    EXPECT_THAT(Stored("SELECT Url FROM VideosDataTable"), HasSubstr("Test film.mp4"));
    EXPECT_TRUE(Answers("getVideoList", R"("name":"Test film")"));
    program->Signal(SIGTERM);
    EXPECT_EQ(program->Wait(), 0);
}
