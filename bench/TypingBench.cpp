#include "Verdict.h"
#include "platform/render/Camera.h"
#include "platform/system/Folders.h"
#include "textentry/RimePlugin.h"
#include "textentry/TypingPanel.h"
#include "textentry/keyboard/ZorVixKeyboardItem.h"

namespace test {
namespace {

using bench::ThreadSeconds;

using namespace RidizuZO;

constexpr double FrameAt90Hz = 1.0 / 90;
constexpr int Keystrokes = 60;

/// Runs a measurement in a fresh app, which is another process, and gives back its figure.
double InApp(const std::function<double(App&)>& measure) {
    AppRig rig;
    const auto result = rig.Data() / "result";
    rig.Run([&](App& app) { WriteFile(result, fmt::to_string(measure(app))); });
    return std::stod(ReadFile(result));
}

/// A frame as the interface makes it, short of rasterising.
void Frame(App& app) {
    app.Step();
    platform::Camera::PrepareFrame();
}

/// The frames of keys that each go through the input method into a field of 200 characters, with the candidate row
/// shown, less as many frames without a key: what a keystroke adds, in 90 Hz frames.
double KeystrokeShare(App& app) {
    std::vector<std::u16string> keys;
    TypingPanel& panel = OpenTypingPanel(app, keys);
    panel.TheField().SetText(std::string(200, 'w'));
    panel.TheField().MoveTextEnd(false);
    ZorVixKeyboardItem& keyboard = *ZorVixKeyboardManager::Singleton()->TextKeyboard();
    keyboard.SetCurrentKeyboardLanguage(Language::ChineseSimplified);
    keyboard.RefreshKeyBoardPannel();
    for (int i = 0; i < 10; ++i) Frame(app);
    const double idle = ThreadSeconds([&] {
        for (int i = 0; i < Keystrokes; ++i) Frame(app);
    });
    const double typing = ThreadSeconds([&] {
        for (int i = 0; i < Keystrokes; ++i) {
            // A syllable, then its first candidate: the row changes with every key, and every fourth adds to the text.
            if (i % 4 == 3) {
                RimePlugin::RimePluginProcessKey('1');
                RimePlugin::RimeGetCommit();
            } else {
                RimePlugin::RimePluginProcessKey("shi"[i % 4]);
            }
            Frame(app);
        }
    });
    if (panel.TheField().Text16().size() < 200 + Keystrokes / 4) std::abort();
    return (typing - idle) / Keystrokes / FrameAt90Hz;
}

void KeystrokeToDrawnCharacter(benchmark::State& state) {
    for (auto _ : state) {
        const double share = std::min({InApp(KeystrokeShare), InApp(KeystrokeShare), InApp(KeystrokeShare)});
        bench::Verdict(state, "a keystroke through the input method into 200 characters, in 90 Hz frames", share, 1);
    }
}
BENCHMARK(KeystrokeToDrawnCharacter)->Iterations(1);

void EngineStart(benchmark::State& state) {
    AppRig rig;
    rig.Run([](App&) {});
    const auto folder = rig.Data() / "private/rime";
    // The app ran in a process of its own: this one opens the same folders, so that the engine writes its user data
    // beside the app's and not into the folder that the benchmark was started in.
    platform::folders::Open({.storage = rig.Storage(), .data = rig.Data()});
    for (auto _ : state) {
        // In this process, which has not started it: the engine, its session, the first schema and a first key,
        // which opens the dictionary.
        const double seconds = bench::Seconds([&] {
            if (!RimePlugin::RimeStartUp(folder)) std::abort();
            RimePlugin::RimePluginSelectSchema("rime_ice");
            RimePlugin::RimePluginProcessKey('z');
        });
        bench::Verdict(state, "seconds to start the input method on its unpacked data", seconds, 0.1);
    }
}
BENCHMARK(EngineStart)->Iterations(1);

}  // namespace
}  // namespace test
