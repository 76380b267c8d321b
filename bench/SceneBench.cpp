#include "platform/scene/Scene.h"

#include "Verdict.h"
#include "platform/scene/Tween.h"

namespace {

using namespace platform;

/// As the reticle does: a new tween of one value in every frame.
void TweenInEveryFrame(benchmark::State& state) {
    Clock::Drive();
    Scene scene;
    SceneObject& object = SceneObject::Create("Reticle");
    size_t most = 0;
    for (auto _ : state) {
        TweenScale(object, Vector3(2), 1000);
        most = std::max(most, scene.TweenCount());
        Clock::Advance(1.0 / 90);
        scene.Update();
        scene.EndFrame();
    }
    bench::Verdict(state, "Tweens alive when one starts in each of 100,000 frames (count)", double(most), 2);
}
BENCHMARK(TweenInEveryFrame)->Iterations(100'000);

}  // namespace
