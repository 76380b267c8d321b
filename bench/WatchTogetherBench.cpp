/*
 * Measures how far a guest's playback position strays from the owner's when both watch in the same
 * room. Each benchmark starts a local API peer and a room server, encodes its clips, forks a child
 * that plays the owner through a bare RoomMember, and drives the app as the guest. The processes
 * meet only through the room server and small files in a shared folder: the owner writes its start
 * times, the guest writes "result" and then "done", which ends the owner's loop. Drift is the
 * guest's position compared with the time since the written start, so the order in which these
 * files appear matters.
 */
#include <cmath>
#include <csignal>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include "Verdict.h"
#include "browser/BrowserRig.h"
#include "foundation/ActionManager.h"
#include "peers/youtube/YoutubeFixture.h"
#include "platform/scene/Scene.h"
#include "platform/system/Preferences.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "rooms/DeviceApiPeer.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/RoomMember.h"
#include "rooms/room/RoomBehaviour.h"
#include "shell/MainProcedure.h"
#include "support/AppRig.h"
#include "support/Files.h"
#include "youtube/JSPlugin.h"

namespace test {
namespace {

using namespace RidizuZO;
using namespace RidizuZO::room;

// Seconds on the steady clock. The owner writes such a value to a file and the guest subtracts it
// from its own, which works because both processes run on one machine and read the same monotonic
// clock.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// The minutes of film that the guest watches: 10, unless ZORVIX_DRIFT_MINUTES says otherwise.
double Minutes() {
    // An unset or empty variable gives 10. Fractions work: "0.5" makes the guest watch for 30 s.
    // Text that is not a number becomes 0, and the watching loop is then skipped.
    const char* minutes = std::getenv("ZORVIX_DRIFT_MINUTES");
    return minutes && *minutes ? std::atof(minutes) : 10;
}

/// The owner, in a process of its own: it plays from the moment it picked the video, on the machine's clock, and
/// reports its position each second as a headset's player does.
[[noreturn]] void RunOwner(const std::string& address, const std::filesystem::path& shared) {
    platform::Scene scene;
    RoomMember owner("100");
    owner.Connect(address, "owner-secret");
    // This runs in a forked child, so each way out is _exit: a normal return or exit would run
    // destructors or exit handlers on copies of what the parent still uses. Code 2 stands for no
    // authorisation within 20 s, code 3 for no room.
    if (!RunUntil({&owner}, [&] { return owner.auth.has_value(); }, std::chrono::seconds(20))) _exit(2);
    owner.AddPlayer(ZorvixSetRoomContextMessage{.sceneIndex = 0, .room_id = "film-night", .roomStreamingType = 0});
    if (!RunUntil({&owner}, [&] { return owner.Room() != nullptr; }, std::chrono::seconds(20))) _exit(3);
    RoomBehaviour& room = *owner.Room();
    // An owner's headset gives the room its own speed as it enters: normal speed.
    room.SendCommand(&RoomBehaviour::CmdSetVideoPlaybackSpeed, std::int32_t{3});
    room.SendCommand(&RoomBehaviour::CmdSetCurrentVideoUrl, SyncVideoInfo{"v0", "Video v0"});
    room.SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, std::int32_t(VideoplayerState::PLAYING));
    // Position 0 of the film is this moment, just after the play command. Each later report and
    // the guest's drift are counted from it.
    const double start = Now();
    std::ofstream(shared / "start") << fmt::format("{:.6f}", start);
    double last = start;
    RunUntil(
        {&owner},
        [&] {
            // The position is taken from the clock and not by adding up seconds, so late polls do
            // not build up an error. A poll at 1.03 s sends 1.03, and the next report is due from
            // 2.03 s on.
            if (Now() - last >= 1) {
                last = Now();
                room.SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, last - start);
            }
            return std::filesystem::exists(shared / "done");
        },
        std::chrono::seconds(int(Minutes() * 60) + 300));
    // Reached once the guest has written "done" or the time limit has passed; for 10 minutes that
    // limit is 900 s, of which 300 s are slack for the guest to start and join.
    _exit(0);
}

/// Drift between the owner and a guest, the real app, after ten minutes of a film in a room.
void DriftAfterTenMinutes(benchmark::State& state) {
    for (auto _ : state) {
        DeviceApiPeer peer;
        RoomServerProcess server(peer.BaseUrl(), {});
        peer.AddRoom({{"room_id", "film-night"},
                      {"name", "Film night"},
                      {"pod_ip", "127.0.0.1:" + std::to_string(server.port)},
                      {"room_token", "guest-secret"},
                      {"server_token", "server-secret"}});
        YoutubeFixture fixture;
        // The clips outlast the watching by two minutes, so that the guest does not reach their
        // end while it is measured: 10 minutes give 720 s of film.
        const int seconds = int(Minutes() * 60) + 120;
        const auto clips = fixture.Folder() / "clips";
        Ffmpeg(
            fmt::format("-f lavfi -i testsrc2=s=640x360:r=10:d={} -an -pix_fmt yuv420p -c:v libx264 -preset ultrafast",
                        seconds),
            clips / "video360.mp4");
        Ffmpeg(
            fmt::format("-f lavfi -i testsrc2=s=426x240:r=10:d={} -an -pix_fmt yuv420p -c:v libx264 -preset ultrafast",
                        seconds),
            clips / "video240.mp4");
        Ffmpeg(fmt::format("-f lavfi -i sine=f=440:d={} -vn -c:a aac", seconds), clips / "audio.m4a");
        fixture.replies = {{"basicInfo", {{"v0", fixture.PlayableInfo()}}}};
        TempFolder shared;

        // The clips are encoded before the fork, so the owner's clock does not run on while ffmpeg
        // works. RunOwner never returns, which keeps the child from going on into the guest's code
        // below.
        const pid_t owner = fork();
        if (owner == 0) RunOwner(server.Address(), shared.Path());

        AppRig rig;
        rig.beforeStart = [&] {
            fixture.Apply();
            platform::preferences::SetString("DeviceApiBaseUrl", peer.BaseUrl());
            platform::preferences::SetString("PlatformUserId", "7002");
            platform::preferences::SetString("PlatformUserName", "Grace");
        };
        rig.Run([&](App& app) {
            MainProcedure::Singleton()->IsSubAccount = false;
            if (!app.Until([] { return JSPlugin::CurrentYouTubeLoginState() != YouTubeLoginState::NotInit; },
                           std::chrono::seconds(40)))
                throw std::runtime_error("no YouTube server");
            ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
            if (!app.Until([] { return MultiPlayerManager::Singleton()->HasRoomList(); }))
                throw std::runtime_error("no room list");
            app.Click("ChannelPubRooms");
            ClickTile(app, "Film night");
            auto& player = *VideoPlayerCtrl::Singleton();
            // The join is complete only when the player both reports PLAYING and has a picture
            // width; measuring starts after that.
            if (!app.Until([&] { return player.CurrentState() == VideoplayerState::PLAYING && player.Width() > 0; },
                           std::chrono::seconds(60)))
                throw std::runtime_error("the guest never played");
            const double start = std::stod(ReadFile(shared / "start"));
            // Being ahead and being behind count alike. With a start at 1000.0 and the clock at
            // 1300.0 the owner is at 300.0, so a guest at 299.9 or at 300.1 has a drift of 0.1.
            const auto drift = [&] { return std::abs(player.CurrentPosition() - (Now() - start)); };
            // Once it has settled after joining, and then at the end of the film's ten minutes.
            app.Advance(5);
            const double settled = drift();
            double worst = 0;
            // The predicate below is never true, so each round lasts its full 5 s. For 10 minutes
            // only the looks after 540 s enter `worst`, about a dozen. With less than a minute of
            // film the threshold is negative and each look counts.
            while (Now() - start < Minutes() * 60) {
                (void)app.Until([] { return false; }, std::chrono::seconds(5));
                if (Now() - start > Minutes() * 60 - 60) worst = std::max(worst, drift());
                if (std::getenv("ZORVIX_DRIFT_TRACE")) {
                    std::cerr << fmt::format("at {:.1f} s the guest is at {:.2f}\n", Now() - start,
                                             player.CurrentPosition());
                }
            }
            // The order is final, worst, settled, and the parent reads it back in that order. The
            // drift is looked at once more here, so the final figure can be larger than `worst`.
            std::ofstream(shared / "result") << fmt::format("{} {} {}", drift(), worst, settled);
            std::ofstream(shared / "done") << "done";
        });
        // The owner normally leaves by itself on seeing "done"; the signal ends one that is still
        // running. A child that has already exited keeps its pid until waitpid collects it, so the
        // signal cannot reach another process.
        kill(owner, SIGTERM);
        waitpid(owner, nullptr, 0);

        double final = 0, worst = 0, settled = 0;
        std::istringstream(ReadFile(shared / "result")) >> final >> worst >> settled;
        state.counters["settled_s"] = settled;
        state.counters["worst_last_minute_s"] = worst;
        state.counters["minutes"] = Minutes();
        // Only the drift at the very end is judged, against 0.2 s. The settled and worst figures
        // are reported as counters beside it.
        bench::Verdict(state, "drift between the owner and a guest after the film's minutes, seconds", final, 0.2);
    }
}
BENCHMARK(DriftAfterTenMinutes)->Iterations(1)->Unit(benchmark::kSecond);

/// The owner of a film of short videos that rolls on from one to the next, in a process of its own: each new video is
/// given to the room, taken a moment to load, and then reported from 0. Each start goes to the file "start N".
[[noreturn]] void RunRollingOwner(const std::string& address, const std::filesystem::path& shared, double length,
                                  int videos) {
    platform::Scene scene;
    RoomMember owner("100");
    owner.Connect(address, "owner-secret");
    if (!RunUntil({&owner}, [&] { return owner.auth.has_value(); }, std::chrono::seconds(20))) _exit(2);
    owner.AddPlayer(ZorvixSetRoomContextMessage{.sceneIndex = 0, .room_id = "film-night", .roomStreamingType = 0});
    if (!RunUntil({&owner}, [&] { return owner.Room() != nullptr; }, std::chrono::seconds(20))) _exit(3);
    RoomBehaviour& room = *owner.Room();
    room.SendCommand(&RoomBehaviour::CmdSetVideoPlaybackSpeed, std::int32_t{3});
    // The play state is sent once, before there is a video. The roll-overs below send only the new
    // video and its positions.
    room.SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, std::int32_t(VideoplayerState::PLAYING));
    // Holds the first video back until the guest's app is up and has its room list; otherwise the
    // short videos would roll by while the app is still starting.
    RunUntil({&owner}, [&] { return std::filesystem::exists(shared / "ready"); }, std::chrono::seconds(120));
    // The bound is inclusive, because the first video is the join and not a roll-over: 10
    // roll-overs need 11 videos. The ids alternate v0, v1, v0, so each video differs from the one
    // before it.
    for (int video = 0; video <= videos && !std::filesystem::exists(shared / "done"); ++video) {
        const std::string id = "v" + std::to_string(video % 2);
        room.SendCommand(&RoomBehaviour::CmdSetCurrentVideoUrl, SyncVideoInfo{id, "Video " + id});
        // The start lies 0.4 s ahead to stand for loading, and the file gets that future moment at
        // once. Reports wait for it: the first goes out about 1 s after `start`, with a position
        // near 1. A video of 12 s thus takes about 12.4 s from one pick to the next.
        const double start = Now() + 0.4;
        std::ofstream(shared / ("start " + std::to_string(video))) << fmt::format("{:.6f}", start);
        double last = start;
        RunUntil(
            {&owner},
            [&] {
                if (Now() >= start && Now() - last >= 1) {
                    last = Now();
                    room.SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, last - start);
                }
                return Now() - start >= length || std::filesystem::exists(shared / "done");
            },
            std::chrono::seconds(120));
    }
    // After the last video the owner stays in the room while the guest finishes its looks, for up
    // to 60 s.
    RunUntil({&owner}, [&] { return std::filesystem::exists(shared / "done"); }, std::chrono::seconds(60));
    _exit(0);
}

/// Drift between the owner and a guest, the real app, once it has joined a film under way and after each of ten
/// roll-overs from one video to the next: the median of ten looks a fifth of a second apart, 5 s into each video.
void DriftAfterJoinAndRollOvers(benchmark::State& state) {
    // The looks at a video run from 5 s to about 6.8 s after its start, so 12 s leaves some 5 s to
    // spare before the next one replaces it.
    constexpr double Length = 12;
    constexpr int RollOvers = 10;
    for (auto _ : state) {
        DeviceApiPeer peer;
        RoomServerProcess server(peer.BaseUrl(), {});
        peer.AddRoom({{"room_id", "film-night"},
                      {"name", "Film night"},
                      {"pod_ip", "127.0.0.1:" + std::to_string(server.port)},
                      {"room_token", "guest-secret"},
                      {"server_token", "server-secret"}});
        YoutubeFixture fixture;
        const auto clips = fixture.Folder() / "clips";
        // At 25 frames a second, a keyframe interval of 25 puts one in each second. A seek to 7.5
        // s can therefore begin decoding at 7.0 s and has little to catch up.
        for (const auto& [file, size] : {std::pair{"video360.mp4", "640x360"}, {"video240.mp4", "426x240"}}) {
            Ffmpeg(fmt::format("-f lavfi -i testsrc2=s={}:r=25:d={} -an -pix_fmt yuv420p -c:v libx264 -g 25 "
                               "-preset ultrafast",
                               size, Length),
                   clips / file);
        }
        Ffmpeg(fmt::format("-f lavfi -i sine=f=440:d={} -vn -c:a aac", Length), clips / "audio.m4a");
        fixture.replies = {{"basicInfo", {{"v0", fixture.PlayableInfo()}, {"v1", fixture.PlayableInfo()}}}};
        TempFolder shared;

        const pid_t owner = fork();
        if (owner == 0) RunRollingOwner(server.Address(), shared.Path(), Length, RollOvers);

        std::vector<double> medians;
        double worst = 0;
        AppRig rig;
        rig.beforeStart = [&] {
            fixture.Apply();
            platform::preferences::SetString("DeviceApiBaseUrl", peer.BaseUrl());
            platform::preferences::SetString("PlatformUserId", "7002");
            platform::preferences::SetString("PlatformUserName", "Grace");
        };
        rig.Run([&](App& app) {
            MainProcedure::Singleton()->IsSubAccount = false;
            if (!app.Until([] { return JSPlugin::CurrentYouTubeLoginState() != YouTubeLoginState::NotInit; },
                           std::chrono::seconds(40)))
                throw std::runtime_error("no YouTube server");
            ActionManager::OnChannelTypeChanged.Raise(ChannelType::Home);
            if (!app.Until([] { return MultiPlayerManager::Singleton()->HasRoomList(); }))
                throw std::runtime_error("no room list");
            app.Click("ChannelPubRooms");
            // Releases the owner, which then picks its first video. The wait for "start 0" must
            // come after this, as the owner writes that file only once released.
            std::ofstream(shared / "ready") << "ready";
            if (!app.Until([&] { return std::filesystem::exists(shared / "start 0"); }))
                throw std::runtime_error("the owner never played");
            const auto startOf = [&](int video) {
                return std::stod(ReadFile(shared / ("start " + std::to_string(video))));
            };
            (void)app.Until([&] { return Now() > startOf(0) + 2; });
            // A room's tile is titled with what it plays.
            ClickTile(app, "Video v0");
            auto& player = *VideoPlayerCtrl::Singleton();
            for (int video = 0; video <= RollOvers; ++video) {
                if (!app.Until([&] { return std::filesystem::exists(shared / ("start " + std::to_string(video))); }))
                    throw std::runtime_error("the owner stopped");
                const double start = startOf(video);
                const std::string id = "v" + std::to_string(video % 2);
                // The id is checked as well as the state, since the guest may still be playing the
                // previous video when the owner has moved on. Neighbouring videos never share an
                // id, so a match means that the guest has followed.
                if (!app.Until(
                        [&] {
                            const MediaPtr& media = player.CurrentMediaFileInfo();
                            return media && media->PathOrUrl == id &&
                                   player.CurrentState() == VideoplayerState::PLAYING && Now() > start + 5;
                        },
                        std::chrono::seconds(30)))
                    throw std::runtime_error(fmt::format("the guest never played video {}", video));
                std::vector<double> distances;
                double next = Now();
                (void)app.Until(
                    [&] {
                        // `next` moves on from its own schedule and not from the moment of the
                        // look, so a slow frame does not shift the looks after it. If looks are
                        // due at 5.0, 5.2 and 5.4 s and the second comes at 5.25, the third is
                        // still due at 5.4.
                        if (Now() < next) return false;
                        distances.push_back(std::abs(player.CurrentPosition() - (Now() - start)));
                        next += 0.2;
                        return distances.size() == 10;
                    },
                    std::chrono::seconds(10));
                std::ranges::sort(distances);
                // With ten looks this is index 5, the upper of the two middle values, so a single
                // stray look cannot set the median.
                medians.push_back(distances[distances.size() / 2]);
                worst = std::max(worst, distances.back());
            }
            // The app runs in a process of its own: what it measured goes back through a file.
            std::ofstream out(shared / "result");
            // Eleven medians, the join first and then the roll-overs in order, followed by the
            // worst look. The stream is closed before "done" is written, so the figures are in the
            // file by then.
            for (const double median : medians) out << median << ' ';
            out << worst;
            out.close();
            std::ofstream(shared / "done") << "done";
        });
        kill(owner, SIGTERM);
        waitpid(owner, nullptr, 0);

        std::istringstream result(ReadFile(shared / "result"));
        // The parent's vector is still empty here, so it is sized for the join and ten roll-overs.
        // Filling it with 99 makes a median that is absent from the end of the file stay far above
        // the limit of 0.3.
        medians.assign(RollOvers + 1, 99);
        for (double& median : medians) result >> median;
        result >> worst;
        const double joined = medians.front();
        // Skips the join's median in front and takes the worst of the ten roll-overs. The verdict
        // then judges the larger of this and the join, so neither can hide the other.
        const double rolled = *std::ranges::max_element(medians.begin() + 1, medians.end());
        state.counters["after_join_s"] = joined;
        state.counters["after_roll_over_s"] = rolled;
        state.counters["worst_look_s"] = worst;
        bench::Verdict(state, "drift between the owner and a guest after a join and after each roll-over, seconds",
                       std::max(joined, rolled), 0.3);
    }
}
BENCHMARK(DriftAfterJoinAndRollOvers)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace test
