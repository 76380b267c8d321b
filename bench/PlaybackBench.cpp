#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include "Verdict.h"
#include "foundation/helpers/Device.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/VideoFileManager.h"
#include "media/records/LocalRecords.h"
#include "platform/core/FileIo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/OpenHeadset.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/FirstScene.h"
#include "shell/InterfaceAnimation.h"
#include "shell/MainProcedure.h"
#include "support/Process.h"

namespace {

using namespace RidizuZO;

constexpr int FrameRate = 30;
constexpr int WarmUpSeconds = 3;
constexpr int MeasuredSeconds = 10;
constexpr int MonoSphere = 1;
/// Frames of a still home counted under callgrind.
constexpr int CountedFrames = 600;

/// What a process has used so far.
struct Usage {
    double cpuSeconds = 0;
    double peakMegabytes = 0;

    static Usage Of(pid_t process) {
        const std::string stat = test::Shell(fmt::format("awk '{{print $14 + $15}}' /proc/{}/stat", process));
        const std::string peak = test::Shell(fmt::format("awk '/VmHWM/ {{print $2}}' /proc/{}/status", process));
        return {std::stod(stat) / static_cast<double>(sysconf(_SC_CLK_TCK)), std::stod(peak) / 1024};
    }

    /// Over the measured seconds, which begin now.
    static Usage Measure(pid_t process) {
        const Usage before = Of(process);
        std::this_thread::sleep_for(std::chrono::seconds(MeasuredSeconds));
        const Usage after = Of(process);
        return {after.cpuSeconds - before.cpuSeconds, after.peakMegabytes};
    }
};

/// A start as a user's after the first: the tutorials and the news of this version were seen, and stay off the film.
void SkipFirstPrompts() {
    PlayerPrefsSetting::SetControllerTutorialShow();
    PlayerPrefsSetting::SetMenuTutorialsHasShow(true);
    PlayerPrefsSetting::SetNewFeaturesFlag(HelperScript::GetVersion());
}

struct Comparison {
    Usage ours;
    Usage mpv;
    Usage decoding;
    double droppedPercent = 0;
    double mpvDroppedPercent = 0;
};

/// mpv, drawing its view with OpenGL as the app does, on the same software renderer. Its status line tells how far it
/// has played and how many frames it has dropped.
class Mpv {
public:
    explicit Mpv(const std::filesystem::path& clip)
        : _process(
              "mpv --no-config --msg-level=all=no,statusline=status --ao=null --vo=gpu --gpu-sw=yes "
              "--vf=v360=e:flat:w=1280:h=720:h_fov=91.5:v_fov=60 '--term-status-msg=played ${=time-pos} "
              "${frame-drop-count}' " +
              test::Quote(clip.string())) {}

    pid_t Id() const { return _process.Id(); }

    /// Seconds played and frames dropped, as the last status line has them.
    std::pair<double, double> Progress() const {
        const std::string status = _process.Errors();
        const std::size_t last = status.rfind("played ");
        double seconds = 0, drops = 0;
        if (last == std::string::npos || std::sscanf(status.c_str() + last, "played %lf %lf", &seconds, &drops) != 2) {
            throw std::runtime_error("mpv told nothing of its progress");
        }
        return {seconds, drops};
    }

    /// Measures it over the measured seconds, after the warm-up, and gives the share of frames that it dropped.
    double Measure(Usage& usage) const {
        std::this_thread::sleep_for(std::chrono::seconds(WarmUpSeconds));
        const auto [start, dropsAtStart] = Progress();
        usage = Usage::Measure(Id());
        const auto [end, dropsAtEnd] = Progress();
        return 100 * std::min(1.0, (dropsAtEnd - dropsAtStart) / ((end - start) * FrameRate));
    }

private:
    test::Process _process;
};

/// FFmpeg's own program decoding the clip at its pace and throwing the frames away: what playing it costs at the least.
Usage Decode(const std::filesystem::path& clip) {
    const test::Process ffmpeg("ffmpeg -nostdin -loglevel error -re -i " + test::Quote(clip.string()) + " -f null -");
    std::this_thread::sleep_for(std::chrono::seconds(WarmUpSeconds));
    return Usage::Measure(ffmpeg.Id());
}

/// The app as `main` starts it, in a window. It writes an empty file when the measured time begins, and at its end the
/// share of frames that never reached the screen.
[[noreturn]] void PlayInApp(const std::filesystem::path& clip, const test::TempFolder& folder) {
    std::filesystem::create_directory(folder / "storage");
    const LaunchOptions options{
        .folders = {folder / "storage", folder / "data"}, .headset = HeadsetKind::Window, .audio = "null"};
    folders::Open(options.folders);
    SkipFirstPrompts();
    Engine engine(OpenHeadset(options, "Zorvix"), options.audio);
    BuildFirstScene();
    while (!MainProcedure::Singleton()->IsStartedUp()) engine.RunFrame();

    const auto video = std::make_shared<LocalVideoFileInfo>(clip);
    video->UserSetType = MonoSphere;
    VideoFileManager::Singleton()->SetCurrentPlayList({video});
    InterfaceAnimation::Singleton()->Load(video);
    const VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
    const auto playTo = [&](double seconds) {
        while (player.CurrentPositionDouble() < seconds) engine.RunFrame();
        return std::pair(player.CurrentPositionDouble(), ZorvixPlayerGetFramesDrawn());
    };
    const auto [start, drawnAtStart] = playTo(WarmUpSeconds);
    test::WriteFile(folder / "begun", "");
    const auto [end, drawnAtEnd] = playTo(WarmUpSeconds + MeasuredSeconds);
    const double shown = static_cast<double>(drawnAtEnd - drawnAtStart) / ((end - start) * FrameRate);
    files::Replace(folder / "dropped", std::to_string(100 * std::max(0.0, 1 - shown)));
    for (;;) engine.RunFrame();
}

/// A minute of a 3840 by 1920 test picture at 30 frames a second, with sound.
std::filesystem::path MakeClip(const test::TempFolder& folder) {
    const auto second = test::Ffmpeg(
        fmt::format("-f lavfi -i testsrc2=s=3840x1920:r={}  -t 1 -preset veryfast", FrameRate), folder / "second.mp4");
    return test::Ffmpeg(
        "-stream_loop 59 -i " + test::Quote(second.string()) + " -f lavfi -i sine -map 0:v -map 1 -c:v copy -t 60",
        folder / "clip.mp4");
}

/// Plays the clip in the app, measuring it over the measured seconds, and gives the share of frames that it dropped.
double PlayAndMeasure(const std::filesystem::path& clip, const test::TempFolder& folder, Usage& usage) {
    const auto appears = [&](const char* file) { return test::Eventually([&] { return exists(folder / file); }); };
    const pid_t app = fork();
    if (app == 0) PlayInApp(clip, folder);
    const bool hasBegun = appears("begun");
    if (hasBegun) usage = Usage::Measure(app);
    const bool hasEnded = hasBegun && appears("dropped");
    kill(app, SIGKILL);
    waitpid(app, nullptr, 0);
    if (!hasEnded) throw std::runtime_error("The app did not play the clip");
    return std::stod(test::ReadFile(folder / "dropped"));
}

/// The app and then mpv on the same clip. With `load`, stress-ng keeps busy all but the few cores that a player's
/// threads need, while each plays.
Comparison Compare(bool load) {
    const test::TempFolder folder;
    const test::VirtualDisplay display;
    const auto clip = MakeClip(folder);
    constexpr int CoresLeft = 4;
    const int busy = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - CoresLeft);
    std::optional<test::Process> stress;
    if (load) stress.emplace(fmt::format("stress-ng --quiet --cpu {} --timeout 90", busy));

    Comparison result;
    result.droppedPercent = PlayAndMeasure(clip, folder, result.ours);
    result.mpvDroppedPercent = Mpv(clip).Measure(result.mpv);
    if (!load) result.decoding = Decode(clip);
    if (stress) {
        stress->Signal(SIGTERM);  // Its workers end with it, which they would not on SIGKILL.
        stress->Wait();
    }
    return result;
}

/// A 3840 by 1920 sphere at 30 frames a second, in a window of 1280 by 720.
void Play4K(benchmark::State& state, const char* what, double (*figure)(const Comparison&), double target) {
    for (auto _ : state) {
        static const Comparison result = Compare(false);
        state.counters["cpu s"] = result.ours.cpuSeconds;
        state.counters["mpv cpu s"] = result.mpv.cpuSeconds;
        state.counters["decoding cpu s"] = result.decoding.cpuSeconds;
        state.counters["MB"] = result.ours.peakMegabytes;
        state.counters["mpv MB"] = result.mpv.peakMegabytes;
        state.counters["mpv dropped %"] = result.mpvDroppedPercent;
        bench::Verdict(state, what, figure(result), target);
    }
}

double Dropped(const Comparison& result) {
    return result.droppedPercent;
}

double Cpu(const Comparison& result) {
    return result.ours.cpuSeconds / result.mpv.cpuSeconds;
}

double CpuOverDecoding(const Comparison& result) {
    return result.ours.cpuSeconds / result.decoding.cpuSeconds;
}

double Memory(const Comparison& result) {
    return result.ours.peakMegabytes / result.mpv.peakMegabytes;
}

/// The app left alone at its home, or the same window with no scene at all, from the time that it stands ready.
[[noreturn]] void StandStill(const test::TempFolder& folder, bool withHome) {
    std::filesystem::create_directories(folder / "storage");
    const LaunchOptions options{
        .folders = {folder / "storage", folder / "data"}, .headset = HeadsetKind::Window, .audio = "null"};
    folders::Open(options.folders);
    SkipFirstPrompts();
    Engine engine(OpenHeadset(options, "Zorvix"), options.audio);
    if (withHome) {
        BuildFirstScene();
        while (!MainProcedure::Singleton()->IsStartedUp()) engine.RunFrame();
    }
    test::WriteFile(folder / "begun", "");
    if (RUNNING_ON_VALGRIND) {
        // Under callgrind (`--instr-atstart=no`) a fixed number of frames is counted, in instructions, whatever the
        // load; the frames before them let the home settle as the warm-up does.
        for (int frame = 0; frame < WarmUpSeconds * 60; ++frame) engine.RunFrame();
        CALLGRIND_START_INSTRUMENTATION;
        for (int frame = 0; frame < CountedFrames; ++frame) engine.RunFrame();
        CALLGRIND_STOP_INSTRUMENTATION;
        std::_Exit(0);
    }
    for (;;) engine.RunFrame();
}

/// CPU seconds over the measured time, after the warm-up.
double StillCpu(bool withHome) {
    const test::TempFolder folder;
    const test::VirtualDisplay display;
    const pid_t process = fork();
    if (process == 0) StandStill(folder, withHome);
    const bool hasBegun = test::Eventually([&] { return exists(folder / "begun"); },
                                           std::chrono::seconds(RUNNING_ON_VALGRIND ? 1200 : 60));
    if (RUNNING_ON_VALGRIND) {
        waitpid(process, nullptr, 0);
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::seconds(WarmUpSeconds));
    double seconds = 0;
    if (hasBegun) {
        const double before = bench::ProcessClock(process);
        std::this_thread::sleep_for(std::chrono::seconds(MeasuredSeconds));
        seconds = bench::ProcessClock(process) - before;
    }
    kill(process, SIGKILL);
    waitpid(process, nullptr, 0);
    if (!hasBegun) throw std::runtime_error("The window did not open");
    return seconds;
}

/// A home that nothing moves draws nothing, so it costs about what its window costs.
void StillHome(benchmark::State& state) {
    for (auto _ : state) {
        const double home = StillCpu(true), empty = StillCpu(false);
        state.counters["cpu s"] = home;
        state.counters["window cpu s"] = empty;
        bench::Verdict(state, "CPU of a still home / of its window with nothing drawn", home / std::max(empty, 0.01),
                       1.5);
    }
}
BENCHMARK(StillHome)->Iterations(1);

BENCHMARK_CAPTURE(Play4K, Dropped, "percent of a 4K sphere's frames dropped", Dropped, 1)->Iterations(1);
BENCHMARK_CAPTURE(Play4K, Cpu, "CPU time for a 4K sphere / mpv's", Cpu, 1)->Iterations(1);
BENCHMARK_CAPTURE(Play4K, CpuOverDecoding, "CPU time for a 4K sphere / bare decoding's (ffmpeg -f null)",
                  CpuOverDecoding, 2)
    ->Iterations(1);
BENCHMARK_CAPTURE(Play4K, Memory, "memory for a 4K sphere / mpv's", Memory, 1)->Iterations(1);

/// The frames dropped while the other cores are busy, and mpv's beside them.
void Play4KUnderLoad(benchmark::State& state) {
    for (auto _ : state) {
        const Comparison result = Compare(true);
        state.counters["mpv dropped %"] = result.mpvDroppedPercent;
        bench::Verdict(state, "percent of a 4K sphere's frames dropped, with stress-ng on the other cores",
                       result.droppedPercent, 1);
    }
}
BENCHMARK(Play4KUnderLoad)->Iterations(1);

}  // namespace
