#include <csignal>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "Verdict.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "playback/layers/OverlayLayerManager.h"
#include "playback/screen/Viewing.h"
#include "support/Process.h"

namespace {

using namespace RidizuZO;

constexpr double CountedSeconds = 4;

/// Frames drawn and handed to the headset in a second, with frames offered at the stage's own rate.
double FramesPerSecond(test::App& app) {
    app.Headset().SetDrawing(true);
    int frames = 0;
    const auto start = std::chrono::steady_clock::now();
    (void)app.Until([&] {
        ++frames;
        return std::chrono::steady_clock::now() - start > std::chrono::duration<double>(CountedSeconds);
    });
    app.Headset().SetDrawing(false);
    return frames / CountedSeconds;
}

/// A film of 24 frames a second must not bring the headset's frames down towards its own rate, on the meshes or on a
/// layer. The scripted headset has no compositor, so the engine draws the layer into each eye, as in a window.
void FilmAgainstHome(benchmark::State& state) {
    const test::TempFolder folder;
    const auto film = test::Ffmpeg("-f lavfi -i testsrc2=s=320x180:r=24:d=30 -c:v libx264 -g 24", folder / "film.mkv");
    test::AppRig rig;
    const auto measure = [&](bool useLayers) {
        rig.Run([&](test::App& app) {
            const double home = FramesPerSecond(app);
            PlayerPrefsSetting::SetOverlaySwitcher(useLayers);
            OverlayLayerManager::Singleton()->SetUseOverlay(useLayers);
            test::Watch(app, test::VideoAs(film, 2));
            const double playing = FramesPerSecond(app);
            test::WriteFile(folder / "ratio", fmt::format("{} {}", home, playing));
        });
        std::istringstream rates(test::ReadFile(folder / "ratio"));
        double home = 0, playing = 0;
        rates >> home >> playing;
        state.counters[useLayers ? "home, layer mode" : "home"] = home;
        state.counters[useLayers ? "film on a layer" : "film on meshes"] = playing;
        return home / playing;
    };
    for (auto _ : state) {
        const double meshes = measure(false), layers = measure(true);
        bench::Verdict(state, "frames a second at home / while a 24 fps film plays", std::max(meshes, layers), 1.25);
    }
}
BENCHMARK(FilmAgainstHome)->Iterations(1);

// ---- The real program in a real OpenXR runtime ----

constexpr int WarmUpSeconds = 4;
constexpr int MeasuredSeconds = 10;

const std::filesystem::path WithHeadset = std::filesystem::path(ZORVIX_SCRIPTS) / "with-headset";

bool HasRuntime() {
    return std::system((test::Quote(WithHeadset.string()) + " --is-set-up").c_str()) == 0;
}

/// What the program is doing while it is measured.
struct Scene {
    enum class Where { Headset, Window } where = Where::Headset;
    /// The runtime's simulated head sways, or stands still.
    bool headMoves = false;
    bool useLayers = false;
    /// A film in the library to play, or the home.
    std::string film;
};

/// Starts the program as a user would, in the runtime that with-headset makes on a display of its own, or in a plain
/// window, and gives the CPU seconds that it takes over the measured time once the scene stands.
double ProgramCpu(const std::filesystem::path& folder, const Scene& scene) {
    const test::VirtualDisplay display;
    const std::uint16_t port = test::FreePort();
    const std::string version = test::Shell(test::Quote(ZORVIX_PROGRAM) + " --version");
    test::WriteFile(folder / "data/settings.json",
                    fmt::format(R"({{"OverlaySwitcher":{},"NewFeaturesFlag":"{}","ControllerTutorialHasShowFlag":1,)"
                                R"("DlnaDiscovery":0}})",
                                scene.useLayers ? 1 : 0, version.substr(0, version.size() - 1)));
    const bool inHeadset = scene.where == Scene::Where::Headset;
    const std::string program =
        fmt::format("{} --headset {} --storage {} --data {} --audio null --size 640x360 --automation {}",
                    test::Quote(ZORVIX_PROGRAM), inHeadset ? "openxr" : "window",
                    test::Quote((folder / "storage").string()), test::Quote((folder / "data").string()), port);
    test::Process process(
        inHeadset ? fmt::format("{} {} {}", test::Quote(WithHeadset.string()), scene.headMoves ? "" : "--keys", program)
                  : program);
    const auto ask = [&](const std::string& command, std::string_view expected) {
        return test::Eventually(
            [&] {
                const std::string answer = test::Shell(fmt::format("/usr/bin/python3 {} {} {} 2>&1 || true",
                                                                   test::Quote(AUTOMATION_CLIENT), port, command));
                return answer.find(expected) != std::string::npos;
            },
            std::chrono::seconds(120));
    };
    const auto fail = [&](const std::string& what) {
        process.Signal(SIGTERM);
        process.Wait();
        throw std::runtime_error(what + ": " + process.Errors());
    };
    if (!ask("checkUI button GlobalSettingButton", "True")) fail("The program did not come up");
    if (!scene.film.empty()) {
        if (!ask(fmt::format("playVideo video '{}'", scene.film), R"("result":"True")")) fail("The film did not play");
        if (!ask("ShowPlayUI show hide", "True")) fail("The play panel did not go");
    }
    // Under with-headset the program is the loader's process beside the runtime's.
    const std::string found = inHeadset
                                  ? test::Shell(fmt::format("pgrep -P {} -f {} || true", process.Id(),
                                                            test::Quote(std::string(ZORVIX_PROGRAM) + " --headset")))
                                  : std::to_string(process.Id());
    if (found.empty()) fail("The program's process was not found");
    const pid_t app = std::stoi(found);
    std::this_thread::sleep_for(std::chrono::seconds(WarmUpSeconds));
    const double before = bench::ProcessClock(app);
    std::this_thread::sleep_for(std::chrono::seconds(MeasuredSeconds));
    const double used = bench::ProcessClock(app) - before;
    process.Signal(SIGTERM);
    process.Wait();
    return used;
}

/// A folder with the program's storage and data, and a minute of a 3840 by 1920 sphere at 30 frames a second in it.
struct Library {
    test::TempFolder folder;

    Library() {
        std::filesystem::create_directories(folder / "storage/Films");
        std::filesystem::create_directories(folder / "data");
        const auto second =
            test::Ffmpeg("-f lavfi -i testsrc2=s=3840x1920:r=30 -t 1 -preset veryfast", folder / "second.mp4");
        test::Ffmpeg(
            "-stream_loop 59 -i " + test::Quote(second.string()) + " -f lavfi -i sine -map 0:v -map 1 -c:v copy -t 60",
            folder / "storage/Films/Sphere 2D_360.mp4");
    }
};

/// The film travels on the runtime's equirect layer, which the runtime composes itself, and the eyes draw the room and
/// the panels; on the meshes they draw the sphere too. With the head still, the eyes are not drawn at all.
void SphereInHeadset(benchmark::State& state) {
    if (!HasRuntime()) return state.SkipWithError("No OpenXR runtime is set up here: scripts/with-headset --set-up");
    const Library library;
    for (auto _ : state) {
        const std::string film = "Sphere 2D 360";
        const double meshes = ProgramCpu(library.folder.Path(), {.headMoves = true, .film = film});
        const double layer = ProgramCpu(library.folder.Path(), {.headMoves = true, .useLayers = true, .film = film});
        const double still = ProgramCpu(library.folder.Path(), {.useLayers = true, .film = film});
        state.counters["meshes cpu s"] = meshes;
        state.counters["layer cpu s"] = layer;
        state.counters["layer, head still cpu s"] = still;
        bench::Verdict(state, "CPU of a 4K sphere in a headset on a layer / on the meshes", layer / meshes, 1);
    }
}
BENCHMARK(SphereInHeadset)->Iterations(1)->Unit(benchmark::kSecond);

/// The runtime asks for every frame; a home that nothing moves shows its last pictures again, and so costs about what a
/// still home costs in a window, which draws nothing.
void StillHomeInHeadset(benchmark::State& state) {
    if (!HasRuntime()) return state.SkipWithError("No OpenXR runtime is set up here: scripts/with-headset --set-up");
    const Library library;
    for (auto _ : state) {
        const double headset = ProgramCpu(library.folder.Path(), {});
        const double window = ProgramCpu(library.folder.Path(), {.where = Scene::Where::Window});
        state.counters["headset cpu s"] = headset;
        state.counters["window cpu s"] = window;
        bench::Verdict(state, "CPU of a still home in a headset / in a window", headset / std::max(window, 0.01), 1.5);
    }
}
BENCHMARK(StillHomeInHeadset)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
