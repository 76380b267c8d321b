// Three instances of the real program, each its own user on a display of its own, watch one YouTube film in one room
// on a real room server that the device API stand-in starts, driven from outside through their automation servers.

#include <algorithm>
#include <complex>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <regex>
#include <thread>

#include <gmock/gmock.h>

#include "Members.h"
#include "peers/youtube/YoutubeFixture.h"
#include "platform/core/Clock.h"
#include "platform/scene/Scene.h"
#include "rooms/RoomMember.h"
#include "rooms/room/ZorvixNetworkManager.h"
#include "support/OwnTime.h"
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

/// Whether a member's player, since its last seek to follow the room, has settled where the room is: from then on it
/// plays on without another seek until it drifts far.
bool Settled(const std::filesystem::path& data) {
    if (!std::filesystem::is_directory(data / "Log")) return false;
    // A log file a day: their names sort as their days do.
    std::vector<std::filesystem::path> files;
    for (const auto& file : std::filesystem::directory_iterator(data / "Log")) {
        if (file.path().filename().string().starts_with("zorvix_")) files.push_back(file.path());
    }
    std::ranges::sort(files);
    std::string text;
    for (const auto& file : files) text += ReadFile(file);
    const auto seek = text.rfind("MultiPlayer Seek, Pos: ");
    return seek != std::string::npos && text.find("MultiPlayer settled at ", seek) != std::string::npos;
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
                // An avatar whose packets stopped for a while, on a busy machine.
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

/// The clips of the in-step journey tell their own time by their sound: the tone changes every tenth of a second,
/// through twenty tones 50 Hz apart, so that the last half second that a program played says where in its film it
/// is, to within a few thousandths of a second, modulo two seconds. The picture shows the frame number for a person.
constexpr double ToneStep = 0.1;
constexpr int Tones = 20;
constexpr double TonePeriod = Tones * ToneStep;

/// Makes the clips of a video: its pictures, with their frame numbers, and its sound, `seconds` long. `name` is put
/// before the clip server's file names.
void MakeCountingClips(const YoutubeFixture& fixture, const std::string& name, int seconds) {
    const auto clips = fixture.Folder() / "clips";
    for (const auto& [file, size] : {std::pair{"video360.mp4", "640x360"}, {"video240.mp4", "426x240"}}) {
        Ffmpeg(fmt::format("-f lavfi -i 'testsrc=s={}:r=25:d={},drawtext=text=%{{frame_num}}:fontsize=h/4:"
                           "fontcolor=white:box=1:boxcolor=black:x=(w-tw)/2:y=(h-th)/2' -an -pix_fmt yuv420p "
                           "-c:v libx264 -g 25 -preset ultrafast",
                           size, seconds),
               clips / (name + file));
    }
    Ffmpeg(fmt::format("-f lavfi -i 'aevalsrc=0.5*sin(2*PI*(500+50*mod(floor(t*10)\\,{}))*t):s=48000:d={}' -c:a aac "
                       "-b:a 192k",
                       Tones, seconds),
           clips / (name + "audio.m4a"));
}

/// The streams of a video whose clips were made under this name.
nlohmann::json CountingInfo(const YoutubeFixture& fixture, const std::string& name) {
    std::string info = fixture.PlayableInfo().dump();
    for (const std::string file : {"video360.mp4", "video240.mp4", "audio.m4a"}) {
        for (auto at = info.find("/" + file); at != std::string::npos; at = info.find("/" + file, at + name.size() + 2))
            info.insert(at + 1, name);
    }
    return nlohmann::json::parse(info);
}

/// The last seconds of a program's sound, its left channel: the end of its .wav file, read at once.
std::vector<float> LastOfTheLeft(const std::filesystem::path& file, double seconds) {
    constexpr std::size_t Header = 44;
    const auto frames = static_cast<std::size_t>(seconds * 48000);
    std::ifstream stream(file, std::ios::binary | std::ios::ate);
    const auto size =
        static_cast<std::size_t>(std::max<std::streamoff>(0, stream ? std::streamoff(stream.tellg()) : 0));
    if (size < Header + frames * 4) return {};
    std::string bytes(frames * 4, '\0');
    stream.seekg(static_cast<std::streamoff>(size - (size - Header) % 4 - frames * 4));
    if (!stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return {};
    std::vector<float> left(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        std::int16_t sample = 0;
        std::memcpy(&sample, bytes.data() + 4 * i, 2);
        left[i] = static_cast<float>(sample) / 32768.0f;
    }
    return left;
}
std::vector<float> LastHalfSecond(const std::filesystem::path& file) {
    return LastOfTheLeft(file, 0.5);
}

/// Where in its film a program was at the end of this sound: the tone of the newest step and how long ago it began,
/// modulo two seconds; absent when the sound holds no step of the clip.
std::optional<double> FilmTime(const std::vector<float>& left) {
    constexpr std::size_t Rate = 48000, Window = Rate / 50, Stride = Rate / 500;
    if (left.empty()) return std::nullopt;
    static const std::vector<std::vector<std::complex<double>>> Basis = [] {
        std::vector<std::vector<std::complex<double>>> basis(Tones);
        for (int tone = 0; tone < Tones; ++tone) {
            const double step = 2 * std::numbers::pi * (500 + 50 * tone) / Rate;
            for (std::size_t i = 0; i < Window; ++i) basis[tone].push_back(std::polar(1.0, step * double(i)));
        }
        return basis;
    }();
    // The strongest tone of each short window, from the oldest to the newest.
    std::vector<int> tones;
    for (std::size_t start = 0; start + Window <= left.size(); start += Stride) {
        int best = -1;
        double strongest = 0.01;
        for (int tone = 0; tone < Tones; ++tone) {
            std::complex<double> sum;
            for (std::size_t i = 0; i < Window; ++i) sum += double(left[start + i]) * Basis[tone][i];
            const double level = 2 * std::abs(sum) / Window;
            if (level > strongest) strongest = level, best = tone;
        }
        tones.push_back(best);
    }
    // The newest change from one tone to the next marks the start of a step.
    for (std::size_t i = tones.size() - 1; i > 0; --i) {
        if (tones[i] < 0 || tones[i - 1] < 0 || tones[i] != (tones[i - 1] + 1) % Tones) continue;
        // The first window that holds more of the new tone than of the old one starts half a window before the change.
        const double change = double(i * Stride + Window / 2) / Rate;
        const double since = double(left.size()) / Rate - change;
        if (since > 2 * ToneStep) return std::nullopt;  // A step that lasts too long is none of this clip's.
        return std::fmod(tones[i] * ToneStep + since, TonePeriod);
    }
    return std::nullopt;
}
std::optional<double> FilmTime(const std::filesystem::path& file) {
    return FilmTime(LastHalfSecond(file));
}

/// How far the film time `b` is ahead of `a`, modulo the period of their sound.
double Ahead(double a, double b) {
    return std::fmod(b - a + 1.5 * TonePeriod, TonePeriod) - TonePeriod / 2;
}

/// Whether the program plays anything at all.
bool Sounds(const std::filesystem::path& file) {
    const std::vector<float> left = LastHalfSecond(file);
    return std::ranges::any_of(left, [](float sample) { return std::abs(sample) > 0.01f; });
}

/// Waits until the owner's film has played on for this long, by its own sound.
bool FilmPlaysOn(const std::filesystem::path& owner, double seconds) {
    double played = 0;
    std::optional<double> last;
    return Eventually(
        [&] {
            const auto now = FilmTime(owner);
            if (now && last) {
                const double step = std::fmod(*now - *last + TonePeriod, TonePeriod);
                if (step < TonePeriod / 2) played += step;
            }
            last = now;
            return played >= seconds;
        },
        60s);
}

/// How far a guest was from the owner in ten looks: the median and the largest distance, and the median of how far
/// ahead it was (behind, when negative).
struct Distance {
    double median, worst, ahead;
};

/// How far the guests are from the owner: ten paired looks a fifth of a second apart, each reading all three sounds
/// at once before working them out. A look that found no step of the clip counts as 99 s.
std::vector<Distance> Distances(const std::filesystem::path& owner, const std::vector<std::filesystem::path>& guests) {
    std::vector<std::vector<double>> distances(guests.size());
    for (int look = 0; look < 10; ++look) {
        const auto next = std::chrono::steady_clock::now() + 200ms;
        std::vector<std::vector<float>> sounds{LastHalfSecond(owner)};
        for (const auto& guest : guests) sounds.push_back(LastHalfSecond(guest));
        const auto a = FilmTime(sounds[0]);
        for (std::size_t g = 0; g < guests.size(); ++g) {
            const auto b = FilmTime(sounds[g + 1]);
            distances[g].push_back(a && b ? Ahead(*a, *b) : 99);
        }
        std::this_thread::sleep_until(next);
    }
    std::vector<Distance> figures;
    for (auto& looks : distances) {
        std::ranges::sort(looks);
        const double ahead = looks[looks.size() / 2];
        for (double& look : looks) look = std::abs(look);
        std::ranges::sort(looks);
        figures.push_back({looks[looks.size() / 2], looks.back(), ahead});
    }
    return figures;
}

class RoomJourney : public testing::Test {
protected:
    /// With `counting`, YouTube's list holds eleven videos whose clips tell their time: a long first one, then ten
    /// short ones that the owner's film rolls on through.
    explicit RoomJourney(bool counting = false) : counting(counting) { platform::Clock::Drive(); }

    /// The replies that the members' YouTube servers read as they start, so written before any member is.
    bool ServeYoutube() {
        const int videos = counting ? 11 : 2;
        nlohmann::json infos = nlohmann::json::object();
        for (int video = 0; video < videos; ++video) {
            infos["v" + std::to_string(video)] =
                counting ? CountingInfo(fixture, video == 0 ? "long" : "short") : fixture.PlayableInfo();
        }
        fixture.replies = {{"lists",
                            {{"getPlaylist?id=PLhome", {YoutubeFixture::Videos(0, videos)}},
                             {"getHomeFeeds", {YoutubeFixture::Videos(0, videos), Json::array()}}}},
                           {"basicInfo", infos}};
        fixture.Serve();
        return true;
    }

    void TearDown() override {
        if (!HasFailure()) return;
        for (const auto& [name, member] : {std::pair{"Ada", &ada}, {"Bob", &bob}, {"Cy", &cy}}) {
            std::cerr << name << " wrote:\n" << member->Errors();
            std::cerr << name << "'s seeks to follow the room: "
                      << fmt::format("{}", fmt::join(FollowingSeeks(member->data), ", ")) << "\n";
        }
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

    /// A guest goes into the room from its tile among the public rooms, which is titled with the room's name or, once
    /// it plays, with its film's. A guest comes in to the film, with no browser over it, so the room's report is what
    /// tells that the guest is in.
    void Enter(const Member& guest, const std::string& title = {}) const {
        ASSERT_TRUE(guest.Shows("ChannelPubRooms", 90s));
        ASSERT_TRUE(guest.Press("ChannelPubRooms"));
        const std::size_t members = std::max<std::size_t>(LastReport().value("uids", Json::array()).size(), 1);
        const std::string tile = title.empty() ? roomName : title;
        ASSERT_TRUE(Eventually(
            [&] { return guest.Ask("enterFolder", {"folder", tile}).dump().find("True") != std::string::npos; }, 60s));
        ASSERT_TRUE(Eventually([&] { return LastReport().value("uids", Json::array()).size() > members; }, 60s));
        ASSERT_FALSE(guest.Shows("LocalSpeakingButton", 1s)) << "the browser covers the film";
    }

    /// The owner opens YouTube and waits until its first tile, top left, shows the first video, as the automation
    /// server sees the tiles on show; a user clicks what they see.
    void OpenYoutube() const {
        ASSERT_TRUE(ada.Press("ChannelYoutube"));
        const bool shown = Eventually(
            [&] {
                const Json tiles = ada.Ask("getVideoList")["values"].value("result_UI", Json::array());
                const auto first = std::ranges::min_element(tiles, {}, [](const Json& tile) {
                    return std::pair{tile.value("positionY", 0), tile.value("positionX", 0)};
                });
                return first != tiles.end() && first->value("name", "") == "Video v0";
            },
            90s);
        if (!shown) ada.SavePicture(testing::TempDir() + "room-journey-youtube.png");
        ASSERT_TRUE(shown) << ada.Ask("getVideoList").dump();
    }

    /// The owner clicks the first of YouTube's tiles with the mouse, once, and the guests play it.
    void PickFilm() const {
        ASSERT_NO_FATAL_FAILURE(OpenYoutube());
        ada.Click(FirstYoutubeTile);
        const bool picked = Eventually([&] { return bob.Errors().find("newURL:v0") != std::string::npos; }, 30s);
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

    const bool counting;
    YoutubeFixture fixture;
    const bool youtubeServed = ServeYoutube();
    DeviceApiPeer peer{Zorvix().string()};
    TempFolder folder;
    VirtualDisplay adasDisplay;
    Member ada{folder.Path(), peer, "7001", "Ada", Youtube(), (folder / "ada.wav").string()};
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
    // The owner plays on once its own film is still too: a user who has paused sees it before pressing again, and a
    // button takes no second click within 0.3 s.
    ASSERT_TRUE(Eventually([&] { return !Sounds(folder / "ada.wav"); }, 10s));
    ASSERT_TRUE(ada.Press("PlayPause"));
    const double played = UntilGuests(true);
    EXPECT_LT(played, 1.5);
    std::cerr << "The guests paused after " << paused << " s and played on after " << played << " s\n";

    // The owner seeks to the middle of the film on the progress bar: the guests, far more than 5 s away, seek after.
    // Each then puts itself where the room is with up to three more short seeks, one at each of the owner's reports,
    // each of which costs its sound a moment; once settled it plays on, as a person watching hears before going on.
    ada.Click(MiddleOfTheProgressBar);
    for (const auto& [guest, sound] : {std::pair{&bob, "bob.wav"}, {&cy, "cy.wav"}}) {
        EXPECT_TRUE(Eventually(
            [&] {
                const std::vector<double> seeks = FollowingSeeks(guest->data);
                return std::ranges::any_of(seeks, [](double position) { return position > 35 && position < 55; });
            },
            5s))
            << fmt::format("{}", fmt::join(FollowingSeeks(guest->data), ", "));
        EXPECT_TRUE(Eventually([&] { return Settled(guest->data) && PlaysTheFilm(folder / sound); }, 10s))
            << sound << ", seeks: " << fmt::format("{}", fmt::join(FollowingSeeks(guest->data), ", "));
    }
    ada.SavePicture(testing::TempDir() + "room-journey-owner.png");
    bob.SavePicture(testing::TempDir() + "room-journey-guest.png");

    // A guest leaves through the home button, and the room goes on for the others: the film neither stops nor jumps.
    const std::size_t bobsSeeks = FollowingSeeks(bob.data).size();
    cy.Ask("BackToHome");
    ASSERT_TRUE(cy.Press("ExitRoomPanelOK"));
    ASSERT_TRUE(IsHome(cy, folder / "cy.wav"));
    EXPECT_TRUE(Eventually([&] { return LastReport().value("uids", Json::array()).size() == 2; }, 20s));
    EXPECT_TRUE(PlaysTheFilm(folder / "bob.wav"));
    EXPECT_EQ(FollowingSeeks(bob.data).size(), bobsSeeks);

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

TEST_F(RoomJourney, AStalledServerLosesNobodyAKilledGuestLeavesTheOthersAndAKilledServerSendsEveryoneHome) {
    ASSERT_NO_FATAL_FAILURE(CreateRoom());
    for (const Member* guest : {&bob, &cy}) ASSERT_NO_FATAL_FAILURE(Enter(*guest));
    ASSERT_NO_FATAL_FAILURE(PickFilm());

    // The room server stands still for ten seconds and goes on: so does the room, with everyone in it.
    const int server = Server()["pid"].get<int>();
    const std::size_t reports = peer.Requests("POST", "/api/v1/room/sync").size();
    ASSERT_EQ(kill(server, SIGSTOP), 0);
    const auto stalled = std::chrono::steady_clock::now() + 10s;
    (void)Eventually([&] { return std::chrono::steady_clock::now() > stalled; }, 11s);
    ASSERT_EQ(kill(server, SIGCONT), 0);
    EXPECT_TRUE(Eventually(
        [&] {
            return peer.Requests("POST", "/api/v1/room/sync").size() > reports &&
                   LastReport().value("uids", Json::array()).size() == 3;
        },
        30s));
    for (const auto* sound : {"ada.wav", "bob.wav", "cy.wav"}) {
        EXPECT_TRUE(Eventually([&] { return PlaysTheFilm(folder / sound); }, 5s)) << sound;
    }
    EXPECT_TRUE(peer.Requests("DELETE", "/api/v1/room").empty());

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

/// Writes how far each guest was from the owner at one step, as it is taken.
void Print(const std::pair<std::string, std::vector<Distance>>& figures) {
    for (std::size_t guest = 0; guest < figures.second.size(); ++guest) {
        const auto [median, worst, ahead] = figures.second[guest];
        std::cerr << fmt::format("{}, {}: median {:.3f} s, worst {:.3f} s, ahead by {:.3f} s\n", figures.first,
                                 guest == 0 ? "Bob" : "Cy", median, worst, ahead);
    }
}

/// The room of the in-step journey, whose YouTube plays clips that tell their time by their sound.
class RoomInStep : public RoomJourney {
protected:
    RoomInStep() : RoomJourney(true) {}

    /// The owner plays, the guests come in, the owner pauses and plays on, seeks, and lets its film roll on through
    /// `rollOvers` short videos; `after` seconds of the owner's film after each of these, every guest is within a few
    /// tenths of a second of the owner, by their sounds: the median of ten looks, and, when given, the worst of them.
    void KeepsInStep(int rollOvers, double after, std::optional<double> worst);
};

TEST_F(RoomInStep, EveryGuestKeepsWithinAFewTenthsOfTheOwnerAfterAJoinAPauseASeekAndTenRollOvers) {
    KeepsInStep(10, 3, 0.5);
}

TEST_F(RoomInStep, OverALinkOf200MsEachWayThatLosesOnePacketInTwentyEveryGuestIsInStepTwoSecondsAfterEachChange) {
    // Every member reaches the room server through a relay that holds each packet for 200 ms, either way, and loses
    // one in twenty.
    peer.Control("room-link", {{"delay_ms", 200}, {"loss", 5}});
    // A guest may still be putting itself where a sooner report says while the looks are taken. Under the address
    // sanitizer every program works some three times as slowly, and a guest that opens the next video over such a
    // link is still on its way two seconds after the change: there the looks come at four.
    KeepsInStep(5, BuildSlowdown > 1 ? 4 : 2, std::nullopt);
}

void RoomInStep::KeepsInStep(int rollOvers, double after, std::optional<double> worst) {
    // A first video long enough for the guests to come in, a pause and a seek, then short ones that the owner's film
    // rolls on through.
    MakeCountingClips(fixture, "long", 90);
    MakeCountingClips(fixture, "short", 10);
    const auto owner = folder / "ada.wav";
    const std::vector guests{folder / "bob.wav", folder / "cy.wav"};
    const auto allPlay = [&] { return FilmTime(owner) && FilmTime(guests[0]) && FilmTime(guests[1]); };

    ASSERT_NO_FATAL_FAILURE(CreateRoom());
    ASSERT_NO_FATAL_FAILURE(OpenYoutube());
    ada.Click(FirstYoutubeTile);
    ASSERT_TRUE(Eventually([&] { return FilmTime(owner).has_value(); }, 30s));
    // The guests come in while the film plays, from its tile among the public rooms.
    for (const Member* guest : {&bob, &cy}) ASSERT_NO_FATAL_FAILURE(Enter(*guest, "Video v0"));

    // Each look is taken once the owner's film has played on for `after` seconds since what changed.
    std::vector<std::pair<std::string, std::vector<Distance>>> figures;
    const auto look = [&](const std::string& when) {
        ASSERT_TRUE(Eventually(allPlay, 60s)) << when;
        ASSERT_TRUE(FilmPlaysOn(owner, after)) << when;
        figures.emplace_back(when, Distances(owner, guests));
        Print(figures.back());
    };
    ASSERT_NO_FATAL_FAILURE(look("after joining"));

    // The owner pauses with the player's own button, and plays on once everyone's film is still.
    ada.Ask("ShowPlayUI", {"show", "show"});
    ASSERT_TRUE(ada.Press("PlayPause"));
    ASSERT_TRUE(Eventually([&] { return !Sounds(owner) && !Sounds(guests[0]) && !Sounds(guests[1]); }, 10s));
    ASSERT_TRUE(ada.Press("PlayPause"));
    ASSERT_NO_FATAL_FAILURE(look("after a pause and playing on"));

    // The owner seeks to the middle of the film on the progress bar, far ahead: both guests seek after.
    const std::size_t bobs = FollowingSeeks(bob.data).size(), cys = FollowingSeeks(cy.data).size();
    ada.Click(MiddleOfTheProgressBar);
    ASSERT_TRUE(Eventually(
        [&] { return FollowingSeeks(bob.data).size() > bobs && FollowingSeeks(cy.data).size() > cys; }, 10s));
    ASSERT_NO_FATAL_FAILURE(look("after a seek"));

    // Each roll-over is seen in the guests' logs as the room's new video.
    const auto videoChanges = [&] {
        const std::string errors = bob.Errors();
        std::size_t count = 0;
        for (auto at = errors.find("newURL:"); at != std::string::npos; at = errors.find("newURL:", at + 1)) ++count;
        return count;
    };
    for (int rollOver = 1; rollOver <= rollOvers; ++rollOver) {
        const std::size_t changes = videoChanges();
        ASSERT_TRUE(Eventually([&] { return videoChanges() > changes; }, 120s)) << "roll-over " << rollOver;
        ASSERT_NO_FATAL_FAILURE(look(fmt::format("after roll-over {}", rollOver)));
    }

    for (const auto& [when, distances] : figures) {
        for (std::size_t guest = 0; guest < distances.size(); ++guest) {
            EXPECT_LT(distances[guest].median, 0.3) << when << ", guest " << guest + 1;
            if (worst) EXPECT_LT(distances[guest].worst, *worst) << when << ", guest " << guest + 1;
        }
    }
}
