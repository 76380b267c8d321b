// Three instances of the real program, each its own user on a display of its own, watch one YouTube film in one room
// on a real room server that the device API stand-in starts, driven from outside through their automation servers.

#include <csignal>
#include <map>
#include <regex>
#include <thread>

#include <gmock/gmock.h>

#include "Members.h"
#include "peers/youtube/YoutubeFixture.h"
#include "platform/core/Clock.h"
#include "platform/scene/Scene.h"
#include "rooms/RoomMember.h"
#include "rooms/room/ZorvixNetworkManager.h"
#include "support/Sound.h"

namespace {

using namespace std::chrono_literals;
using namespace test;
using Json = DeviceApiPeer::Json;

constexpr Pixel FirstYoutubeTile{390, 127}, MiddleOfTheProgressBar{640, 514};

/// The positions that a member's player sought to in order to follow the room, from its log.
std::vector<double> FollowingSeeks(const std::filesystem::path& data) {
    std::vector<double> positions;
    if (!std::filesystem::is_directory(data / "Log")) return positions;
    constexpr std::string_view Mark = "MultiPlayer Seek, Pos: ";
    for (const auto& file : std::filesystem::recursive_directory_iterator(data / "Log")) {
        if (!file.is_regular_file()) continue;
        const std::string text = ReadFile(file.path());
        for (auto at = text.find(Mark); at != std::string::npos; at = text.find(Mark, at + 1))
            positions.push_back(std::atof(text.c_str() + at + Mark.size()));
    }
    return positions;
}

/// Where each of a member's log files ends now, so that what follows can be read alone.
using LogMarks = std::map<std::filesystem::path, std::uintmax_t>;
LogMarks MarkLogs(const std::filesystem::path& data) {
    LogMarks marks;
    if (!std::filesystem::is_directory(data / "Log")) return marks;
    for (const auto& file : std::filesystem::directory_iterator(data / "Log")) {
        if (file.path().filename().string().starts_with("zorvix_")) marks[file.path()] = file.file_size();
    }
    return marks;
}

/// The error and warning lines that a member's log gained since the marks, but for those that a room session writes
/// by design: an ordinary session writes no others.
std::vector<std::string> UnforeseenLines(const std::filesystem::path& data, const LogMarks& marks) {
    static const std::regex Line(R"(^\S+ \S+ \[(error|warn)\] [^:]*: (.*)$)");
    constexpr std::string_view Foreseen[] = {
        "StartClient  ",                         // going in
        "Local  TryToLoadUser，",                // each member's avatar
        "Remote  TryToLoadUser，",               //
        "Image is mull, URL：",                  // a room's picture that its owner has not sent yet
        "Set FrameRate to: ",                    // in and out of a cinema
        "UIAutoBehavior OnMessage Error ex : ",  // the automation client's own test of a command that is none
        "Mnn already started",                   // the film's first play asks for the model that start-up loaded
    };
    std::vector<std::string> lines;
    for (const auto& [file, size] : MarkLogs(data)) {
        const auto mark = marks.find(file);
        std::string text = ReadFile(file);
        text.erase(0, mark == marks.end() ? 0 : std::min<std::size_t>(mark->second, text.size()));
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line);) {
            std::smatch match;
            if (!std::regex_match(line, match, Line)) continue;
            const std::string message = match[2];
            const bool foreseen =
                std::ranges::any_of(Foreseen, [&](std::string_view start) { return message.starts_with(start); }) ||
                // An avatar that has sent nothing new since the last frame.
                (message.starts_with("player ") && message.ends_with(" StreamedDataQueue.Count = 0"));
            if (!foreseen) lines.push_back(match[1].str() + ": " + message);
        }
    }
    return lines;
}

/// The last fifth of a second that a program played into its .wav file, as interleaved stereo.
std::vector<float> LastSound(const std::filesystem::path& file) {
    constexpr std::size_t Header = 44, Frames = 48000 / 5;
    const std::string bytes = std::filesystem::exists(file) ? ReadFile(file) : std::string();
    if (bytes.size() < Header + Frames * 4) return {};
    std::vector<float> samples(Frames * 2);
    const char* tail = bytes.data() + bytes.size() - (bytes.size() - Header) % 4 - Frames * 4;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::int16_t sample = 0;
        std::memcpy(&sample, tail + 2 * i, 2);
        samples[i] = static_cast<float>(sample) / 32768.0f;
    }
    return samples;
}

/// Whether the film's sound, the fixture's 440 Hz, is what the program plays now.
bool PlaysTheFilm(const std::filesystem::path& file) {
    return ToneLevel(LastSound(file), 440) > 0.01;
}

class RoomJourney : public testing::Test {
protected:
    RoomJourney() {
        platform::Clock::Drive();
        fixture.replies = {{"lists",
                            {{"getPlaylist?id=PLhome", {YoutubeFixture::Videos(0, 2)}},
                             {"getHomeFeeds", {YoutubeFixture::Videos(0, 2), Json::array()}}}},
                           {"basicInfo", {{"v0", fixture.PlayableInfo()}, {"v1", fixture.PlayableInfo()}}}};
        fixture.Serve();
    }

    void TearDown() override {
        if (!HasFailure()) return;
        for (const auto& [name, member] : {std::pair{"Ada", &ada}, {"Bob", &bob}, {"Cy", &cy}})
            std::cerr << name << " wrote:\n" << member->Errors();
    }

    /// The owner makes a public room of three seats in space from the rooms panel, and is in it.
    void CreateRoom() {
        ASSERT_TRUE(ada.Shows("ChannelPubRooms", 90s));
        const std::size_t before = peer.Requests("POST", "/api/v1/room").size();
        ASSERT_TRUE(ada.Press("ChannelPubRooms"));
        ASSERT_TRUE(ada.Press("CreateRoomButton"));
        ASSERT_TRUE(ada.Press("CreateRoomSceneSpace"));
        ASSERT_TRUE(ada.Press("CreateRoomOK"));
        ASSERT_TRUE(Eventually([&] { return peer.Requests("POST", "/api/v1/room").size() == before + 1; }));
        const Json request = peer.Requests("POST", "/api/v1/room")[before];
        ASSERT_TRUE(request["body"].is_string()) << request.dump();
        const Json created = Json::parse(request["body"].get<std::string>());
        EXPECT_EQ(created["scence"], "SpaceScene");
        EXPECT_EQ(created["type"], "public");
        roomName = created.value("name", "");
        ASSERT_FALSE(roomName.empty()) << created.dump();
        ASSERT_TRUE(ada.Shows("LocalSpeakingButton"));
        ASSERT_TRUE(Eventually([&] { return Server()["pod_ip"].is_string(); })) << peer.Control("servers").dump();
    }

    /// A guest goes into the room from its tile among the public rooms.
    void Enter(const Member& guest) const {
        ASSERT_TRUE(guest.Shows("ChannelPubRooms", 90s));
        ASSERT_TRUE(guest.Press("ChannelPubRooms"));
        ASSERT_TRUE(Eventually(
            [&] { return guest.Ask("enterFolder", {"folder", roomName}).dump().find("True") != std::string::npos; },
            60s));
        ASSERT_TRUE(guest.Shows("LocalSpeakingButton"));
    }

    /// The owner clicks the first of YouTube's tiles, and the guests play it. YouTube's tiles are not the browser's,
    /// which the automation server knows, so it is the mouse.
    void PickFilm() const {
        ASSERT_TRUE(ada.Press("ChannelYoutube"));
        const bool picked = Eventually(
            [&] {
                ada.Click(FirstYoutubeTile);
                return Eventually([&] { return bob.Errors().find("newURL:v0") != std::string::npos; }, 10s);
            },
            90s);
        if (!picked) ada.SavePicture(testing::TempDir() + "room-journey-youtube.png");
        ASSERT_TRUE(picked);
        EXPECT_LT(UntilGuests(true), 60);
    }

    /// Waits until the member is home outside any room: the home interface shows, without the room's buttons, and
    /// no film plays there. While a film plays the interface hides, so the first alone would prove nothing.
    static bool IsHome(const Member& member, const std::filesystem::path& sound = {}) {
        return Eventually(
            [&] {
                return (sound.empty() || !PlaysTheFilm(sound)) && member.Shows("ChannelPubRooms", 1s) &&
                       !member.Shows("LocalSpeakingButton", 1s);
            },
            30s);
    }

    /// The room server of the latest room, as the stand-in started it.
    Json Server() const {
        const Json servers = peer.Control("servers");
        return servers.empty() ? Json::object() : servers.back();
    }

    /// A user whose YouTube answers from the fixture, through a server of their own.
    nlohmann::json Youtube() const {
        return {{"YoutubeServerPort", FreePort()},
                {"YoutubeServerFixtures", fixture.Folder().string()},
                {"YoutubeHomePlaylist", "PLhome"}};
    }

    /// A guest, whose log also holds what its player does to follow the room.
    nlohmann::json Guest() const {
        nlohmann::json settings = Youtube();
        settings["UserLogLevelFlag"] = 3;
        return settings;
    }

    /// The room's last report to the device API.
    Json LastReport() const {
        const Json reports = peer.Requests("POST", "/api/v1/room/sync");
        if (reports.empty() || !reports.back()["body"].is_string()) return Json::object();
        return Json::parse(reports.back()["body"].get<std::string>());
    }

    /// Seconds until every guest's sound is, or is not, the film.
    double UntilGuests(bool playing) const {
        const auto start = std::chrono::steady_clock::now();
        const bool reached = Eventually(
            [&] { return PlaysTheFilm(folder / "bob.wav") == playing && PlaysTheFilm(folder / "cy.wav") == playing; },
            10s);
        return reached ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() : 99;
    }

    YoutubeFixture fixture;
    DeviceApiPeer peer{Zorvix().string()};
    TempFolder folder;
    VirtualDisplay adasDisplay;
    Member ada{folder.Path(), peer, "7001", "Ada", Youtube()};
    VirtualDisplay bobsDisplay;
    Member bob{folder.Path(), peer, "8002", "Bob", Guest(), (folder / "bob.wav").string()};
    VirtualDisplay cysDisplay;
    Member cy{folder.Path(), peer, "9003", "Cy", Guest(), (folder / "cy.wav").string()};
    std::string roomName;
};

TEST_F(RoomJourney, AnOwnerAndTwoGuestsWatchOneFilmInStepUntilTheOwnerLeaves) {
    // The owner makes a room of three seats in space.
    CreateRoom();
    if (HasFatalFailure()) return;

    // The guests find it among the public rooms and go in; a wrong token is no way in.
    const Json record = Server();
    const std::string address = "kcp:\\\\" + record["pod_ip"].get<std::string>();
    platform::Scene scene;
    {
        RoomMember stranger("255");
        stranger.Connect(address, "not-the-token");
        ASSERT_TRUE(RunUntil({&stranger}, [&] { return stranger.auth.has_value(); }, 20s));
        EXPECT_EQ(stranger.auth->code, 255);
        EXPECT_EQ(stranger.auth->message, "Invalid Credentials");
        EXPECT_TRUE(RunUntil({&stranger}, [&] { return stranger.disconnects == 1; }));
    }
    for (const Member* guest : {&bob, &cy}) ASSERT_NO_FATAL_FAILURE(Enter(*guest));
    ASSERT_TRUE(Eventually([&] { return LastReport().value("uids", Json::array()).size() == 3; }, 20s));
    // From here on, with the programs' starts behind them, the logs are the room's.
    std::map<std::string, LogMarks> logs;
    for (const Member* member : {&ada, &bob, &cy}) logs[member->data.string()] = MarkLogs(member->data);
    {
        RoomMember fourth("400");
        fourth.Connect(address, record.value("room_token", ""));
        ASSERT_TRUE(RunUntil({&fourth}, [&] { return fourth.auth.has_value(); }, 20s));
        EXPECT_EQ(fourth.auth->message, "Tips Room is Full");
        EXPECT_TRUE(RunUntil({&fourth}, [&] { return fourth.disconnects == 1; }));
    }

    // The owner picks a film on YouTube; both guests play it.
    ASSERT_NO_FATAL_FAILURE(PickFilm());
    EXPECT_TRUE(Eventually([&] { return LastReport()["title"] == "Video v0"; }, 20s));

    // The owner pauses and plays on with the player's own button: within a second the guests follow.
    ada.Ask("ShowPlayUI", {"show", "show"});
    ASSERT_TRUE(ada.Press("PlayPause"));
    const double paused = UntilGuests(false);
    EXPECT_LT(paused, 1.5) << "the sound's own buffers are part of this";
    // A button takes no second click within 0.3 s, and a user who has paused looks for a moment.
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(ada.Press("PlayPause"));
    const double played = UntilGuests(true);
    EXPECT_LT(played, 1.5);
    std::cerr << "The guests paused after " << paused << " s and played on after " << played << " s\n";

    // The owner seeks to the middle of the film on the progress bar: the guests, far more than 5 s away, seek after.
    ada.Click(MiddleOfTheProgressBar);
    for (const Member* guest : {&bob, &cy}) {
        EXPECT_TRUE(Eventually(
            [&] {
                const std::vector<double> seeks = FollowingSeeks(guest->data);
                return std::ranges::any_of(seeks, [](double position) { return position > 35 && position < 55; });
            },
            5s))
            << fmt::format("{}", fmt::join(FollowingSeeks(guest->data), ", "));
    }
    ada.SavePicture(testing::TempDir() + "room-journey-owner.png");
    bob.SavePicture(testing::TempDir() + "room-journey-guest.png");

    // A guest leaves through the home button, and the room goes on for the others.
    cy.Ask("BackToHome");
    ASSERT_TRUE(cy.Press("ExitRoomPanelOK"));
    ASSERT_TRUE(IsHome(cy, folder / "cy.wav"));
    EXPECT_TRUE(Eventually([&] { return LastReport().value("uids", Json::array()).size() == 2; }, 20s));
    EXPECT_TRUE(PlaysTheFilm(folder / "bob.wav"));

    // The owner leaves: the room is deleted, the guest is told and goes home, and the server ends.
    ada.Ask("BackToHome");
    ASSERT_TRUE(ada.Press("ExitRoomPanelOK"));
    EXPECT_TRUE(Eventually([&] { return !peer.Requests("DELETE", "/api/v1/room").empty(); }));
    EXPECT_TRUE(IsHome(bob, folder / "bob.wav"));
    bob.SavePicture(testing::TempDir() + "room-journey-dissolved.png");
    EXPECT_TRUE(Eventually([&] { return Server()["returncode"] == 0; }, 10s));

    // An ordinary session writes no error or warning but those that its steps are meant to.
    for (const Member* member : {&ada, &bob, &cy}) {
        EXPECT_THAT(UnforeseenLines(member->data, logs[member->data.string()]), testing::IsEmpty()) << member->data;
    }
}

}  // namespace

TEST_F(RoomJourney, AKilledGuestLeavesTheRoomToTheOthersAndAKilledServerSendsEveryoneHome) {
    ASSERT_NO_FATAL_FAILURE(CreateRoom());
    for (const Member* guest : {&bob, &cy}) ASSERT_NO_FATAL_FAILURE(Enter(*guest));
    ASSERT_NO_FATAL_FAILURE(PickFilm());

    // A guest's program dies without a word: the server lets them go, and the film goes on for the others. It may
    // hold the silent link for as long as a link may be silent; then its next report goes out within the three
    // seconds between reports and the five that one may take, with ten to spare for a busy machine.
    bob.program->Signal(SIGKILL);
    const auto letGoAndReported =
        std::chrono::milliseconds(RidizuZO::ZorvixNetworkManager::LinkTimeoutMaximum) + 3s + 5s + 10s;
    EXPECT_TRUE(Eventually([&] { return LastReport().value("uids", Json::array()).size() == 2; },
                           std::chrono::duration_cast<std::chrono::seconds>(letGoAndReported)));
    EXPECT_TRUE(PlaysTheFilm(folder / "cy.wav"));

    // The room server dies: both who are left go home, and the owner can make a new room.
    ASSERT_EQ(kill(Server()["pid"].get<int>(), SIGKILL), 0);
    EXPECT_TRUE(IsHome(ada));
    EXPECT_TRUE(IsHome(cy, folder / "cy.wav"));
    EXPECT_TRUE(ada.program->IsRunning() && cy.program->IsRunning());
    ASSERT_NO_FATAL_FAILURE(CreateRoom());
    EXPECT_EQ(peer.Control("servers").size(), 2u);
}
