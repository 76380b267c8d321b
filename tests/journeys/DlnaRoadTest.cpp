// The real program finds a media server on a private network, browses it folder by folder and plays its film, with
// the mouse only. The program runs in the client's namespace, minidlna in the server's.
#include <gmock/gmock.h>
#include <signal.h>

#include "Journey.h"
#include "peers/dlna/MediaServers.h"

namespace {

using namespace std::chrono_literals;
using namespace test;

constexpr uint32_t Red = 0xFF0000, Green = 0x008000, IconGrey = 0x4A5060, ChosenBlue = 0x1F3056;
/// The channel list starts with the library's entries open, and choosing the network channel closes them; the
/// server's tile then shows its grey icon.
constexpr Pixel NetworkChannel{200, 307}, ServerIcon{386, 200}, FirstTile{386, 212}, SecondTile{537, 212},
    FourthTile{838, 212}, Screen{640, 250};
/// The library's entry, which shows chosen once the interface has come after the start's splash.
constexpr Pixel LibraryChannel{240, 152};
/// The player: a point of the wall, which raises its controls, its home button, the button of its tracks panel and
/// the panel's first subtitle.
constexpr Pixel Wall{100, 60}, HomeButton{324, 441}, TracksButton{877, 552}, FirstSubtitle{625, 296};
constexpr const char* Uuid = "4d696e69-444c-164e-9d41-00000000face";

/// A server, and the tiles that lead from its root to the folder of its film. The folder view orders folders by
/// name, last first: minidlna's root holds Video, Pictures, Music and Browse Folders, gerbera's Video, Photos and PC
/// Directory, whose Video holds Directories and All Video.
struct Road {
    MediaServer::Kind kind;
    std::vector<Pixel> toFilms;
};

class DlnaRoad : public Journey, public testing::WithParamInterface<Road> {
protected:
    void SetUp() override {
        if (!MediaServer::IsInstalled(GetParam().kind)) GTEST_SKIP() << "The media server is not installed";
        network.emplace("dlnj");
        if (!network->IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
        Ffmpeg("-f lavfi -i color=red:s=320x180:r=5:d=60 -c:v libx264 -pix_fmt yuv420p", media / "Films" / "Red.mp4");
        WriteFile(media / "Films" / "Red.srt", "1\n00:00:00,500 --> 00:00:59,000\nFrom the server\n");
        Ffmpeg("-f lavfi -i color=green:s=320x180 -frames:v 1", media / "Films" / "Green.jpg");
        server.emplace(GetParam().kind, *network, media.Path(), "Living Room", Uuid, 1);
        std::filesystem::create_directories(folder / "storage");
        WriteSettings({{"DlnaDiscovery", 1}});
        program.emplace(
            fmt::format("ip netns exec {} {} --headset window --storage {}/storage --data {}/data --audio null",
                        network->Client(), Quote(Zorvix().string()), folder.Path().string(), folder.Path().string()));
    }

    void Click(Pixel pixel) const { display.Do(fmt::format("mousemove {} {} click 1", pixel.x, pixel.y)); }

    /// What the library answers, or nothing while it is not yet made.
    std::string Query(const std::string& statement) const {
        try {
            return Shell("sqlite3 -cmd '.timeout 10000' " + Quote((folder / "data/DBTest").string()) + " " +
                         Quote(statement) + " 2>/dev/null");
        } catch (const std::runtime_error&) {
            return "";
        }
    }
    std::string Status() const {
        return Query(std::string("select Status from DeviceTable where DeviceID = '") + Uuid + "'");
    }

    /// How many nearly white pixels the line where subtitles show holds now.
    int WhiteInSubtitleLine() const {
        const std::string pixels = Shell(
            "ffmpeg -v error -f x11grab -draw_mouse 0 -video_size 200x24 -i $DISPLAY+540,406 -frames:v 1 -f rawvideo "
            "-pix_fmt rgb24 -");
        int white = 0;
        for (std::size_t at = 0; at + 2 < pixels.size(); at += 3) {
            white += uint8_t(pixels[at]) > 200 && uint8_t(pixels[at + 1]) > 200 && uint8_t(pixels[at + 2]) > 200;
        }
        return white;
    }

    /// Raises the player's controls with a click on the wall and goes home with their button.
    void GoHome() const {
        Click(Wall);
        std::this_thread::sleep_for(1s);
        Click(HomeButton);
        std::this_thread::sleep_for(2s);
    }

    TempFolder media;
    std::optional<PrivateNetwork> network;
    std::optional<MediaServer> server;
};

TEST_P(DlnaRoad, AServerAppearsByItselfIsBrowsedAndPlaysAndGoesOfflineUntilItStartsAgain) {
    ASSERT_TRUE(Eventually([&] { return Status() == "Online\n"; })) << program->Errors();
    // The device list, then the server's root, and the way to its films.
    const auto isNetworkChosen = [&] {
        const uint32_t seen = display.ColorAt(ServerIcon.x, ServerIcon.y);
        return std::ranges::all_of(std::array{0, 8, 16}, [&](int shift) {
            return std::abs(int(seen >> shift & 255) - int(IconGrey >> shift & 255)) < 8;
        });
    };
    // The server can be found before the interface is up. Once chosen, the row moves up, and the server's tile shows.
    ASSERT_TRUE(Shows(LibraryChannel, ChosenBlue));
    Click(NetworkChannel);
    ASSERT_TRUE(Eventually(isNetworkChosen));
    Click(FirstTile);
    ASSERT_TRUE(Eventually([&] {
        return Query(std::string("select count(*) from DirectoryDataTable where Url like '") + Uuid + "%'") >= "1";
    }));
    for (const Pixel tile : GetParam().toFilms) {
        std::this_thread::sleep_for(2s);
        Click(tile);
    }
    ASSERT_TRUE(Eventually([&] { return Query("select count(*) from VideosDataTable") == "1\n"; }));
    // Minidlna's folders are those of the disk, with the film's picture and subtitle beside it; gerbera's way leads
    // to a list of videos only.
    const bool isFolderOfTheDisk = GetParam().kind == MediaServer::Kind::Minidlna;
    if (isFolderOfTheDisk) {
        ASSERT_TRUE(Eventually([&] { return Query("select count(*) from PicturesDataTable") == "1\n"; }));
        std::this_thread::sleep_for(2s);
        // The folder shows its film, then its picture; the picture shows on the screen.
        Click(SecondTile);
        EXPECT_TRUE(Shows(Screen, Green));
        GoHome();
    }
    std::this_thread::sleep_for(2s);
    Click(FirstTile);
    EXPECT_TRUE(Shows(Screen, Red));
    if (isFolderOfTheDisk) {
        // The server names the film's subtitle beside it: the tracks panel offers it, and once chosen it shows.
        EXPECT_EQ(WhiteInSubtitleLine(), 0) << "A subtitle shows before it is chosen";
        Click(Wall);
        std::this_thread::sleep_for(1s);
        Click(TracksButton);
        std::this_thread::sleep_for(1s);
        Click(FirstSubtitle);
        EXPECT_TRUE(Eventually([&] { return WhiteInSubtitleLine() > 20; })) << "The server's subtitle does not show";
        Click(TracksButton);
    }

    server->Stop();  // It says goodbye, and the row goes offline.
    EXPECT_TRUE(Eventually([&] { return Status() == "Offline\n"; }));
    // Started again, it announces itself and is found again.
    server.reset();
    server.emplace(GetParam().kind, *network, media.Path(), "Living Room", Uuid, 1);
    EXPECT_TRUE(Eventually([&] { return Status() == "Online\n"; }));
}

/// A server of 5,000 pictures in one folder, which its pages list whole into the library.
class DlnaRoadOfMany : public Journey {
protected:
    std::string Query(const std::string& statement) const {
        try {
            return Shell("sqlite3 -cmd '.timeout 10000' " + Quote((folder / "data/DBTest").string()) + " " +
                         Quote(statement) + " 2>/dev/null");
        } catch (const std::runtime_error&) {
            return "";
        }
    }
    void Click(Pixel pixel) const { display.Do(fmt::format("mousemove {} {} click 1", pixel.x, pixel.y)); }
};

TEST_F(DlnaRoadOfMany, AFolderOfFiveThousandListsAllOfThem) {
    if (!MediaServer::IsInstalled(MediaServer::Kind::Minidlna)) GTEST_SKIP() << "minidlna is not installed";
    PrivateNetwork network("dlnm");
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    const TempFolder media;
    const auto first = Ffmpeg("-f lavfi -i testsrc=size=16x16 -frames:v 1", media / "Many" / "0000.jpg");
    for (int index = 1; index < 5000; ++index) {
        std::filesystem::create_hard_link(first, media / "Many" / fmt::format("{:04}.jpg", index));
    }
    const MediaServer server(MediaServer::Kind::Minidlna, network, media.Path(), "Many", Uuid, 5000);
    std::filesystem::create_directories(folder / "storage");
    WriteSettings({{"DlnaDiscovery", 1}});
    program.emplace(fmt::format("ip netns exec {} {} --headset window --storage {}/storage --data {}/data --audio null",
                                network.Client(), Quote(Zorvix().string()), folder.Path().string(),
                                folder.Path().string()));
    ASSERT_TRUE(Eventually([&] {
        return Query(std::string("select Status from DeviceTable where DeviceID = '") + Uuid + "'") == "Online\n";
    }));
    // The network channel, which moves up once chosen, and the server; then its folders of the disk, and the one
    // folder there.
    const auto isNetworkChosen = [&] {
        const uint32_t seen = display.ColorAt(ServerIcon.x, ServerIcon.y);
        return std::ranges::all_of(std::array{0, 8, 16}, [&](int shift) {
            return std::abs(int(seen >> shift & 255) - int(IconGrey >> shift & 255)) < 8;
        });
    };
    ASSERT_TRUE(Shows(LibraryChannel, ChosenBlue));
    Click(NetworkChannel);
    ASSERT_TRUE(Eventually(isNetworkChosen));
    Click(FirstTile);
    ASSERT_TRUE(Eventually([&] {
        return Query(std::string("select count(*) from DirectoryDataTable where Url like '") + Uuid + "%'") >= "1";
    }));
    for (const Pixel tile : {FourthTile, FirstTile}) {
        std::this_thread::sleep_for(2s);
        Click(tile);
    }
    EXPECT_TRUE(Eventually([&] { return Query("select count(*) from PicturesDataTable") == "5000\n"; }))
        << Query("select count(*) from PicturesDataTable");
}

/// Three media servers of one host, two minidlna and a gerbera, announce themselves often; each is killed in turn,
/// as a crash or a pulled cable would end it, with no goodbye.
class DlnaServersThatDie : public DlnaRoadOfMany {};

TEST_F(DlnaServersThatDie, EachGoesOfflineAloneOnceItsAnnouncementsRunOut) {
    if (!MediaServer::IsInstalled(MediaServer::Kind::Minidlna) || !MediaServer::IsInstalled(MediaServer::Kind::Gerbera))
        GTEST_SKIP() << "The media servers are not installed";
    PrivateNetwork network("dlno");
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    const TempFolder media;
    Ffmpeg("-f lavfi -i testsrc=size=16x16 -frames:v 1", media / "Photo.jpg");
    struct Server {
        const char* uuid;
        std::chrono::seconds maxAge;  ///< What it puts in its announcements' CACHE-CONTROL.
        std::unique_ptr<MediaServer> process;
    };
    // minidlna announces a max-age of twice its interval and 10 s; gerbera its interval, at least 62 s.
    std::array<Server, 3> servers{Server{"4d696e69-444c-164e-9d41-0000000000a1", 50s, nullptr},
                                  Server{"4d696e69-444c-164e-9d41-0000000000a2", 50s, nullptr},
                                  Server{"4d696e69-444c-164e-9d41-0000000000a3", 62s, nullptr}};
    servers[0].process =
        std::make_unique<MediaServer>(MediaServer::Kind::Minidlna, network, media.Path(), "First", servers[0].uuid, 1,
                                      MediaServer::Options{.port = 8200, .announceSeconds = 20});
    servers[1].process =
        std::make_unique<MediaServer>(MediaServer::Kind::Minidlna, network, media.Path(), "Second", servers[1].uuid, 1,
                                      MediaServer::Options{.port = 8201, .announceSeconds = 20});
    servers[2].process =
        std::make_unique<MediaServer>(MediaServer::Kind::Gerbera, network, media.Path(), "Third", servers[2].uuid, 1,
                                      MediaServer::Options{.port = 49494, .announceSeconds = 62});
    std::filesystem::create_directories(folder / "storage");
    WriteSettings({{"DlnaDiscovery", 1}});
    program.emplace(fmt::format("ip netns exec {} {} --headset window --storage {}/storage --data {}/data --audio null",
                                network.Client(), Quote(Zorvix().string()), folder.Path().string(),
                                folder.Path().string()));
    // A server that was only found leaves the table when it goes; one that the user entered stays, offline.
    const auto isOnline = [&](const Server& server) {
        return Query(fmt::format("select Status from DeviceTable where DeviceID = '{}'", server.uuid)) == "Online\n";
    };
    ASSERT_TRUE(Eventually([&] { return std::ranges::all_of(servers, isOnline); })) << Log();
    // Asked for, a long run comes first, in which the announcements, the program's expiry and its watchdog turn over
    // many times: no server may leave it meanwhile.
    const char* soak = std::getenv("ZORVIX_DLNA_SOAK_SECONDS");
    const auto soakStart = std::chrono::steady_clock::now();
    const auto soakEnd = soakStart + std::chrono::seconds(soak ? std::stol(soak) : 0);
    std::vector<std::string> leftWhileRunning;
    std::array<bool, 3> wasOnline{true, true, true};
    while (std::chrono::steady_clock::now() < soakEnd) {
        std::this_thread::sleep_for(1s);
        for (std::size_t index = 0; index < servers.size(); ++index) {
            const bool online = isOnline(servers[index]);
            if (wasOnline[index] && !online) {
                const auto after = std::chrono::steady_clock::now() - soakStart;
                leftWhileRunning.push_back(
                    fmt::format("{} after {} s", servers[index].uuid,
                                std::chrono::duration_cast<std::chrono::seconds>(after).count()));
                std::cout << "left: " << leftWhileRunning.back() << std::endl;
            }
            wasOnline[index] = online;
        }
    }
    EXPECT_THAT(leftWhileRunning, testing::IsEmpty()) << "while all of them ran";
    for (Server& killed : servers) {
        killed.process->Signal(SIGKILL);
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::string> lost;
        const bool isGone = Eventually(
            [&] {
                for (const Server& other : servers) {
                    if (other.process && &other != &killed && !isOnline(other)) lost.emplace_back(other.uuid);
                }
                return !isOnline(killed);
            },
            killed.maxAge + 10s);
        const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
        EXPECT_TRUE(isGone) << killed.uuid << " is still online after " << took.count() << " s";
        EXPECT_THAT(lost, testing::IsEmpty()) << "went with " << killed.uuid;
        std::cout << killed.uuid << " went offline " << took.count() << " s after it was killed" << std::endl;
        killed.process.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, DlnaRoad,
                         testing::Values(Road{MediaServer::Kind::Minidlna, {FourthTile, FirstTile}},
                                         Road{MediaServer::Kind::Gerbera, {FirstTile, SecondTile}}),
                         [](const auto& info) {
                             return info.param.kind == MediaServer::Kind::Minidlna ? "Minidlna" : "Gerbera";
                         });

}  // namespace
