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
constexpr Pixel NetworkChannel{200, 307}, ServerIcon{386, 200}, FirstTile{386, 212}, Screen{640, 250};
/// The tiles of a list's first row, from the left.
constexpr std::array<Pixel, 4> FirstRow{{{386, 212}, {537, 212}, {688, 212}, {838, 212}}};
/// The library's entry, which shows chosen once the interface has come after the start's splash.
constexpr Pixel LibraryChannel{240, 152};
/// The player: a point of the wall, which raises its controls, its home button, the button of its tracks panel and
/// the panel's first subtitle, whose ring is grey until it is chosen.
constexpr Pixel Wall{100, 60}, HomeButton{324, 441}, TracksButton{877, 552}, FirstSubtitle{625, 296},
    FirstSubtitleRing{631, 296};
constexpr uint32_t RingGrey = 0x747984;
constexpr const char* Uuid = "4d696e69-444c-164e-9d41-00000000face";

/// A tile of a list's first row: its place from the left, and its name.
struct Place {
    std::size_t index;
    std::string name;
};

/// A server, and the tiles that lead from its root to the folder of its film. The folder view orders folders by
/// name, last first: minidlna's root holds Video, Pictures, Music and Browse Folders, gerbera's Video, Photos and PC
/// Directory, whose Video holds Directories and All Video.
struct Road {
    MediaServer::Kind kind;
    std::vector<Place> toFilms;
    std::string film;  ///< Its title, as the server gives it.
};

void PrintTo(const Road& road, std::ostream* out) {
    *out << (road.kind == MediaServer::Kind::Minidlna ? "minidlna" : "gerbera") << ", to " << road.film;
}

/// The program runs on the client's side of a private network, and its automation server listens there: the test
/// works it with the mouse, and asks the server what it shows only to know when to.
class DlnaJourney : public Journey {
protected:
    void Start(const PrivateNetwork& network) {
        programNetwork = network.Client();
        program.emplace(fmt::format(
            "ip netns exec {} {} --headset window --storage {}/storage --data {}/data --audio null --automation {}",
            network.Client(), Quote(Zorvix().string()), folder.Path().string(), folder.Path().string(), port));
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

    /// The names of the first row of tiles that the list on show has, from the left; none away from the browser.
    std::vector<std::string> FirstRowShown() const {
        std::vector<std::tuple<int, int, std::string>> tiles;
        try {
            const Json answer = Ask("getVideoList");
            for (const Json& tile : answer.at("values").at("result_UI")) {
                tiles.emplace_back(tile.at("positionY"), tile.at("positionX"), tile.at("name"));
            }
        } catch (const std::exception&) {
            return {};  // It does not listen yet.
        }
        if (tiles.empty()) return {};
        std::ranges::sort(tiles);
        std::vector<std::string> row;
        for (const auto& [y, x, name] : tiles) {
            if (y == std::get<0>(tiles.front())) row.push_back(name);
        }
        return row;
    }

    /// Clicks the tile with the mouse once the list on show has it in that place.
    testing::AssertionResult ClickTile(const Place& place) const {
        std::vector<std::string> row;
        if (!Eventually([&] {
                row = FirstRowShown();
                return place.index < row.size() && row[place.index] == place.name;
            })) {
            return testing::AssertionFailure() << "The first row shows " << testing::PrintToString(row) << ", not "
                                               << place.name << " in place " << place.index;
        }
        Click(FirstRow.at(place.index));
        return testing::AssertionSuccess();
    }

    /// Whether the button of this name shows, or no longer does.
    bool Shows(const std::string& button, bool isShown = true) const {
        return Answers("checkUI button " + button, isShown ? R"("result":"True")" : R"("result":"False")");
    }
    using Journey::Shows;
};

class DlnaRoad : public DlnaJourney, public testing::WithParamInterface<Road> {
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
        Start(*network);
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

    /// Raises the player's controls with a click on the wall, once they have gone by themselves.
    testing::AssertionResult RaiseControls() const {
        if (!Shows("HomeButton", false)) return testing::AssertionFailure() << "The player's controls stay up";
        Click(Wall);
        if (!Shows("HomeButton")) return testing::AssertionFailure() << "The player's controls do not show";
        return testing::AssertionSuccess();
    }

    /// Goes home with the button of the player's controls.
    testing::AssertionResult GoHome() const {
        if (auto raised = RaiseControls(); !raised) return raised;
        Click(HomeButton);
        if (!Shows("HomeButton", false)) return testing::AssertionFailure() << "The player does not go home";
        return testing::AssertionSuccess();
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
    for (const Place& tile : GetParam().toFilms) ASSERT_TRUE(ClickTile(tile));
    ASSERT_TRUE(Eventually([&] { return Query("select count(*) from VideosDataTable") == "1\n"; }));
    // Minidlna's folders are those of the disk, with the film's picture and subtitle beside it; gerbera's way leads
    // to a list of videos only.
    const bool isFolderOfTheDisk = GetParam().kind == MediaServer::Kind::Minidlna;
    if (isFolderOfTheDisk) {
        ASSERT_TRUE(Eventually([&] { return Query("select count(*) from PicturesDataTable") == "1\n"; }));
        // The folder shows its film, then its picture; the picture shows on the screen.
        ASSERT_TRUE(ClickTile({1, "Green"}));
        EXPECT_TRUE(Shows(Screen, Green));
        ASSERT_TRUE(GoHome());
    }
    ASSERT_TRUE(ClickTile({0, GetParam().film}));
    EXPECT_TRUE(Shows(Screen, Red));
    if (isFolderOfTheDisk) {
        // The server names the film's subtitle beside it: the tracks panel offers it, and once chosen it shows.
        EXPECT_EQ(WhiteInSubtitleLine(), 0) << "A subtitle shows before it is chosen";
        ASSERT_TRUE(RaiseControls());
        Click(TracksButton);
        ASSERT_TRUE(Shows(FirstSubtitleRing, RingGrey)) << "The tracks panel does not offer the server's subtitle";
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
class DlnaRoadOfMany : public DlnaJourney {};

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
    Start(network);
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
    for (const Place& tile : {Place{3, "Browse Folders"}, Place{0, "Many"}}) ASSERT_TRUE(ClickTile(tile));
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
    Start(network);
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

INSTANTIATE_TEST_SUITE_P(
    Servers, DlnaRoad,
    testing::Values(Road{MediaServer::Kind::Minidlna, {{3, "Browse Folders"}, {0, "Films"}}, "Red"},
                    Road{MediaServer::Kind::Gerbera, {{0, "Video"}, {1, "All Video"}}, "Red.mp4"}),
    [](const auto& info) { return info.param.kind == MediaServer::Kind::Minidlna ? "Minidlna" : "Gerbera"; });

}  // namespace
