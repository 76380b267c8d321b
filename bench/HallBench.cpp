/*
 * Compares the time of a drawn frame in two cinema halls with one in the void, all showing the
 * same still video. Each scene gets its own run of the app, which leaves its seconds in a file for
 * the benchmark to read.
 */
#include "Verdict.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "playback/screen/Viewing.h"

namespace {

using namespace RidizuZO;

/// Both eyes, from the back row, where most chairs are in view. The picture is tiny, so that it hides no cost.
void HallAgainstVoid(benchmark::State& state) {
    const test::TempFolder folder;
    const auto video = test::StillVideo(test::Quarters(160, 90), folder / "still.mkv");
    test::AppRig rig;
    rig.stage.headset.eyeSize = {1280, 720};
    rig.beforeStart = [] { PlayerPrefsSetting::SetSeatType(SeatType::Back); };

    const auto secondsIn = [&](SceneModelNames scene) {
        rig.Run([&](test::App& app) {
            test::Watch(app, test::VideoAs(video, 2), scene);
            // The time covers drawing alone, as the video is already being watched when it starts.
            test::WriteFile(folder / "seconds", std::to_string(bench::Seconds([&] { app.Look(); }, 100)));
        });
        const double seconds = std::stod(test::ReadFile(folder / "seconds"));
        state.counters[EnumName(scene) + " ms"] = seconds * 1000;
        return seconds;
    };
    for (auto _ : state) {
        // The slower of the two halls is judged, so neither can hide behind the other.
        const double hall =
            std::max(secondsIn(SceneModelNames::CinemaSceneModel_3Cam), secondsIn(SceneModelNames::IMAXCinemaScene));
        bench::Verdict(state, "a frame in the fullest hall / one in the void",
                       hall / secondsIn(SceneModelNames::VoidBackground), 2);
    }
}
BENCHMARK(HallAgainstVoid)->Iterations(1);

}  // namespace
