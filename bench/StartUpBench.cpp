#include <csignal>
#include <thread>

#include <mpv/client.h>
#include <mpv/render.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Storage.h"
#include "Verdict.h"
#include "browser/FileScrollViewManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/VideoFileManager.h"
#include "media/records/LocalRecords.h"
#include "media/scan/LocalScan.h"
#include "platform/core/FileIo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/OpenHeadset.h"
#include "platform/native/player/ZorvixPlayer.h"
#include "platform/scene/Scene.h"
#include "playback/environment/SceneManager.h"
#include "playback/environment/ScreenFadeScript.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/FirstScene.h"
#include "shell/InterfaceAnimation.h"
#include "shell/MainProcedure.h"
#include "support/Process.h"

namespace {

using namespace RidizuZO;
using Clock = std::chrono::steady_clock;

constexpr int LibraryFiles = 20'000;
constexpr int Runs = 3;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

LaunchOptions OptionsIn(const test::TempFolder& folder) {
    return {.folders = {folder / "storage", folder / "data"}, .headset = HeadsetKind::Window, .audio = "null"};
}

/// The app's engine, which lives until the process ends as the app's does: the library's jobs go on after a run has
/// its figure, and need the scene until then.
Engine& StartEngine(const LaunchOptions& options) {
    static std::optional<Engine> engine;
    return engine.emplace(OpenHeadset(options, "Zorvix"), options.audio);
}

/// Runs `work` in a child process with the app's folders open and the prompts of a first start seen, and gives what it
/// wrote to the file "result", or throws when it wrote nothing.
template <class Work>
std::string InChild(const test::TempFolder& folder, Work work) {
    std::filesystem::remove(folder / "result");
    const pid_t child = fork();
    if (child == 0) {
        const LaunchOptions options = OptionsIn(folder);
        folders::Open(options.folders);
        PlayerPrefsSetting::SetControllerTutorialShow();
        PlayerPrefsSetting::SetMenuTutorialsHasShow(true);
        files::Replace(folder / "result", work(options));
        std::_Exit(EXIT_SUCCESS);
    }
    const bool hasResult = test::Eventually([&] { return exists(folder / "result"); }, std::chrono::seconds(600));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    if (!hasResult) throw std::runtime_error("The app gave no result");
    return test::ReadFile(folder / "result");
}

// From starting the process to a usable home.

int LibraryVideos(const test::TempFolder& folder) {
    if (!exists(folder / "data/DBTest")) return 0;
    return std::stoi(test::Shell("sqlite3 -cmd '.timeout 10000' " + test::Quote((folder / "data/DBTest").string()) +
                                 " 'SELECT COUNT(*) FROM VideosDataTable'"));
}

/// The seconds from the engine's first step to a home that answers the pointer and, when the library has videos,
/// shows their tiles.
std::string StartToHome(const LaunchOptions& options, bool hasVideos) {
    const auto start = Clock::now();
    Engine& engine = StartEngine(options);
    BuildFirstScene();
    const auto showsTiles = [] { return Scene::Current().Find("FileItem(Clone)") != nullptr; };
    while (!MainProcedure::Singleton()->IsStartedUp() || (hasVideos && !showsTiles())) engine.RunFrame();
    return std::to_string(SecondsSince(start));
}

/// The quickest of several starts, after a first that fills the library.
double StartUp(const test::TempFolder& folder, bool hasVideos) {
    if (hasVideos) {
        // A start scans, and the next start finds the library as the user's second evening does.
        for (int attempt = 0; attempt < 3 && LibraryVideos(folder) < LibraryFiles; ++attempt) {
            InChild(folder, [&](const LaunchOptions& options) {
                Engine& engine = StartEngine(options);
                BuildFirstScene();
                while (!MainProcedure::Singleton()->IsStartedUp()) engine.RunFrame();
                const auto until = Clock::now() + std::chrono::seconds(120);
                while (!Scene::Current().Find("FileItem(Clone)") && Clock::now() < until) engine.RunFrame();
                for (const auto settle = Clock::now() + std::chrono::seconds(20); Clock::now() < settle;) {
                    engine.RunFrame();
                }
                return std::string("filled");
            });
        }
        if (LibraryVideos(folder) < LibraryFiles) throw std::runtime_error("The scan did not fill the library");
    }
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < Runs; ++run)
        best = std::min(
            best,
            std::stod(InChild(folder, [&](const LaunchOptions& options) { return StartToHome(options, hasVideos); })));
    return best;
}

void StartWithAFullLibrary(benchmark::State& state) {
    for (auto _ : state) {
        const test::VirtualDisplay display;
        const test::TempFolder empty;
        std::filesystem::create_directories(empty / "storage");
        const test::TempFolder full;
        bench::Populate(full / "storage", LibraryFiles);
        const double withNone = StartUp(empty, false);
        const double withFull = StartUp(full, true);
        state.counters["empty s"] = withNone;
        state.counters["full s"] = withFull;
        bench::Verdict(state, "start to a usable home, 20,000 files / none", withFull / withNone, 1.5);
    }
}
BENCHMARK(StartWithAFullLibrary)->Iterations(1);

// What a first start with 20,000 new files costs beyond one with none, up to a screen that has settled.

/// CPU seconds of this process, or of the children that it has waited for.
double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// The CPU seconds of the app's whole process, from its start to 2 s after the scan has ended and the lists have
/// taken every change that it made: a list that has come to show what it holds draws nothing more.
std::string CpuToSettledHome(const LaunchOptions& options) {
    Engine& engine = StartEngine(options);
    BuildFirstScene();
    while (!MainProcedure::Singleton()->IsStartedUp()) engine.RunFrame();
    const auto isSettled = [] {
        return !LocalScan::IsWalking() && !FileScrollViewManager::Singleton()->HasPendingChanges();
    };
    for (const auto until = Clock::now() + std::chrono::seconds(300); !isSettled();) {
        if (Clock::now() > until) throw std::runtime_error("The home never settled");
        engine.RunFrame();
    }
    for (const auto until = Clock::now() + std::chrono::seconds(2); Clock::now() < until;) engine.RunFrame();
    return std::to_string(CpuSeconds(RUSAGE_SELF));
}

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// The median of `Runs` first starts, each with nothing stored: the app's data and its own folder in the storage go
/// before each.
double FirstStartCpu(const test::TempFolder& folder) {
    std::vector<double> runs;
    for (int run = 0; run < Runs; ++run) {
        std::filesystem::remove_all(folder / "data");
        std::filesystem::remove_all(folder / "storage" / "ZORVIX");
        runs.push_back(std::stod(InChild(folder, CpuToSettledHome)));
    }
    return Median(runs);
}

void FirstScanToASettledHome(benchmark::State& state) {
    for (auto _ : state) {
        const test::VirtualDisplay display;
        const test::TempFolder empty;
        std::filesystem::create_directories(empty / "storage");
        const test::TempFolder full;
        bench::Populate(full / "storage", LibraryFiles);
        std::vector<double> references;
        for (int run = 0; run < Runs; ++run) {
            const test::TempFolder reference;
            const double childrenBefore = CpuSeconds(RUSAGE_CHILDREN);
            test::Shell(
                fmt::format("find {} -printf '%p|%s|%A@\\n' | sqlite3 {} 'CREATE TABLE f (path TEXT PRIMARY KEY, "
                            "size, time)' '.import /dev/stdin f'",
                            test::Quote((full / "storage").string()), test::Quote((reference / "db").string())));
            references.push_back(CpuSeconds(RUSAGE_CHILDREN) - childrenBefore);
        }
        const double findIntoSqlite = Median(references);

        // One run of each moves by a CPU-second from the next at the same load, mostly in the frames of the start.
        const double withNone = FirstStartCpu(empty);
        const double withFull = FirstStartCpu(full);
        state.counters["none cpu s"] = withNone;
        state.counters["20,000 cpu s"] = withFull;
        state.counters["find into sqlite3 cpu s"] = findIntoSqlite;
        bench::Verdict(state, "CPU from start to a settled home, 20,000 new files less none / find into sqlite3",
                       (withFull - withNone) / findIntoSqlite, 10);
    }
}
BENCHMARK(FirstScanToASettledHome)->Iterations(1);

// From a click to the first frame.

/// The seconds from asking the app to open the clip to its first frame on the screen, less the fade to black that
/// ends when the place is built. The fade back runs while the file opens, and so counts.
std::string ClickToFirstFrame(const LaunchOptions& options, const std::filesystem::path& clip) {
    Engine& engine = StartEngine(options);
    BuildFirstScene();
    while (!MainProcedure::Singleton()->IsStartedUp()) engine.RunFrame();
    // The user clicks on a home that has come out of the start's fade.
    const ScreenFadeScript& fade = *ScreenFadeScript::Singleton();
    for (int frame = 0; frame < 30 || fade.Alpha() > 0; ++frame) engine.RunFrame();

    const auto video = std::make_shared<LocalVideoFileInfo>(clip);
    video->UserSetType = 2;
    VideoFileManager::Singleton()->SetCurrentPlayList({video});
    const SceneManager& places = *SceneManager::Singleton();
    const std::int64_t drawnBefore = ZorvixPlayerGetFramesDrawn();
    const auto start = Clock::now();
    InterfaceAnimation::Singleton()->Load(video);
    // The fade has begun; the frame that leaves the home is the one in which it ended.
    const auto darkening = Clock::now();
    std::optional<Clock::time_point> dark;
    while (ZorvixPlayerGetFramesDrawn() == drawnBefore) {
        engine.RunFrame();
        if (!dark && places.ActiveScene() != SceneModelNames::Lobby) dark = Clock::now();
    }
    if (!dark) throw std::runtime_error("The frame came before the place");
    return std::to_string(SecondsSince(start) - std::chrono::duration<double>(*dark - darkening).count());
}

/// The same for libmpv alone, drawing in software as the app does without a GPU: from the load command to the first
/// frame rendered.
double BareLibmpvFirstFrame(const std::filesystem::path& clip) {
    mpv_handle* mpv = mpv_create();
    mpv_set_option_string(mpv, "vo", "libmpv");
    mpv_set_option_string(mpv, "ao", "null");
    mpv_set_option_string(mpv, "config", "no");
    mpv_set_option_string(mpv, "load-scripts", "no");
    if (mpv_initialize(mpv) < 0) throw std::runtime_error("libmpv did not start");
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context* render = nullptr;
    if (mpv_render_context_create(&render, mpv, params) < 0) throw std::runtime_error("libmpv has no renderer");

    int size[2] = {1280, 720};
    size_t stride = 1280 * 4;
    std::vector<std::uint8_t> pixels(stride * 720);
    mpv_render_param frame[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("rgb0")},
                                {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                {MPV_RENDER_PARAM_SW_POINTER, pixels.data()},
                                {MPV_RENDER_PARAM_INVALID, nullptr}};
    const std::string path = clip.string();
    const char* load[] = {"loadfile", path.c_str(), nullptr};
    const auto start = Clock::now();
    mpv_command(mpv, load);
    double seconds = -1;
    while (seconds < 0 && SecondsSince(start) < 60) {
        if (mpv_render_context_update(render) & MPV_RENDER_UPDATE_FRAME) {
            mpv_render_context_render(render, frame);
            seconds = SecondsSince(start);
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        while (mpv_wait_event(mpv, 0)->event_id != MPV_EVENT_NONE) {
        }
    }
    mpv_render_context_free(render);
    mpv_terminate_destroy(mpv);
    if (seconds < 0) throw std::runtime_error("libmpv showed no frame");
    return seconds;
}

void FirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const test::VirtualDisplay display;
        const test::TempFolder folder;
        std::filesystem::create_directories(folder / "storage");
        const auto clip = test::Ffmpeg("-f lavfi -i testsrc2=s=1920x1080:r=30 -f lavfi -i sine -t 20 -shortest",
                                       folder / "storage/clip.mp4");
        double ours = std::numeric_limits<double>::infinity();
        double bare = std::numeric_limits<double>::infinity();
        for (int run = 0; run < Runs; ++run) {
            ours = std::min(ours, std::stod(InChild(folder, [&](const LaunchOptions& options) {
                                return ClickToFirstFrame(options, clip);
                            })));
            bare = std::min(bare, std::stod(InChild(folder, [&](const LaunchOptions&) {
                                return std::to_string(BareLibmpvFirstFrame(clip));
                            })));
        }
        state.counters["ours s"] = ours;
        state.counters["libmpv s"] = bare;
        bench::Verdict(state, "click to first frame, without the fades / bare libmpv", ours / bare, 1.5);
    }
}
BENCHMARK(FirstFrame)->Iterations(1);

}  // namespace
