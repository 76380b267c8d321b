#include <sstream>

#include "Verdict.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "playback/layers/OverlayLayerManager.h"
#include "playback/screen/Viewing.h"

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

}  // namespace
