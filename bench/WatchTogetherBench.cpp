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

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// The minutes of film that the guest watches: 10, unless ZORVIX_DRIFT_MINUTES says otherwise.
double Minutes() {
    const char* minutes = std::getenv("ZORVIX_DRIFT_MINUTES");
    return minutes && *minutes ? std::atof(minutes) : 10;
}

/// The owner, in a process of its own: it plays from the moment it picked the video, on the machine's clock, and
/// reports its position each second as a headset's player does.
[[noreturn]] void RunOwner(const std::string& address, const std::filesystem::path& shared) {
    platform::Scene scene;
    RoomMember owner("100");
    owner.Connect(address, "owner-secret");
    if (!RunUntil({&owner}, [&] { return owner.auth.has_value(); }, std::chrono::seconds(20))) _exit(2);
    owner.AddPlayer(ZorvixSetRoomContextMessage{.sceneIndex = 0, .room_id = "film-night", .roomStreamingType = 0});
    if (!RunUntil({&owner}, [&] { return owner.Room() != nullptr; }, std::chrono::seconds(20))) _exit(3);
    RoomBehaviour& room = *owner.Room();
    // An owner's headset gives the room its own speed as it enters: normal speed.
    room.SendCommand(&RoomBehaviour::CmdSetVideoPlaybackSpeed, std::int32_t{3});
    room.SendCommand(&RoomBehaviour::CmdSetCurrentVideoUrl, SyncVideoInfo{"v0", "Video v0"});
    room.SendCommand(&RoomBehaviour::CmdSetVideoPlayPause, std::int32_t(VideoplayerState::PLAYING));
    const double start = Now();
    std::ofstream(shared / "start") << fmt::format("{:.6f}", start);
    double last = start;
    RunUntil(
        {&owner},
        [&] {
            if (Now() - last >= 1) {
                last = Now();
                room.SendCommand(&RoomBehaviour::CmdSetVideoCurrentPos, last - start);
            }
            return std::filesystem::exists(shared / "done");
        },
        std::chrono::seconds(int(Minutes() * 60) + 300));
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
            if (!app.Until([&] { return player.CurrentState() == VideoplayerState::PLAYING && player.Width() > 0; },
                           std::chrono::seconds(60)))
                throw std::runtime_error("the guest never played");
            const double start = std::stod(ReadFile(shared / "start"));
            const auto drift = [&] { return std::abs(player.CurrentPosition() - (Now() - start)); };
            // Once it has settled after joining, and then at the end of the film's ten minutes.
            app.Advance(5);
            const double settled = drift();
            double worst = 0;
            while (Now() - start < Minutes() * 60) {
                (void)app.Until([] { return false; }, std::chrono::seconds(5));
                if (Now() - start > Minutes() * 60 - 60) worst = std::max(worst, drift());
                if (std::getenv("ZORVIX_DRIFT_TRACE")) {
                    std::cerr << fmt::format("at {:.1f} s the guest is at {:.2f}\n", Now() - start,
                                             player.CurrentPosition());
                }
            }
            std::ofstream(shared / "result") << fmt::format("{} {} {}", drift(), worst, settled);
            std::ofstream(shared / "done") << "done";
        });
        kill(owner, SIGTERM);
        waitpid(owner, nullptr, 0);

        double final = 0, worst = 0, settled = 0;
        std::istringstream(ReadFile(shared / "result")) >> final >> worst >> settled;
        state.counters["settled_s"] = settled;
        state.counters["worst_last_minute_s"] = worst;
        state.counters["minutes"] = Minutes();
        bench::Verdict(state, "drift between the owner and a guest after the film's minutes, seconds", final, 0.2);
    }
}
BENCHMARK(DriftAfterTenMinutes)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace test
