#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "media/records/RecordFwd.h"
#include "support/Files.h"
#include "support/Stage.h"

namespace test {

/// The real app on a stage. `AppRig` makes it.
class App final : public Stage {
public:
    explicit App(const Options& options);

    /// Runs frames until the start-up procedure has brought up the home interface and the input. Throws if it never
    /// does.
    void WaitUntilStarted();

    /// Opens a video or a picture of the storage in a layout class, flat by default, and waits until it plays.
    void Play(const std::filesystem::path& file, int layout = 2);
    /// Only begins to open it, as a click on its tile does.
    RidizuZO::MediaPtr Open(const std::filesystem::path& file, int layout = 2);

    // What a user does, with the right controller held at the eye as a mouse is. Each runs the frames that it takes.

    /// The active object of this name, or at this path below one, once there is one. Throws when none comes.
    platform::SceneObject& Find(std::string_view path);
    /// Whether such an object is active now.
    static bool Shows(std::string_view path);

    void PointAt(platform::Vector3 world);
    /// Aims at a point of an object's rectangle, from (0, 0) at its bottom left to (1, 1), and waits until the ray
    /// really reaches the object. Throws when something else stays in the way.
    void PointAt(platform::SceneObject& object, platform::Vector2 at = {0.5f, 0.5f});

    void Hold(platform::ControllerButton button = platform::ControllerButton::Trigger);
    void Release(platform::ControllerButton button = platform::ControllerButton::Trigger);

    /// Clicks where the ray is, and lets so much time pass that the next click is not taken for a double one.
    void Click();
    void Click(platform::SceneObject& object, platform::Vector2 at = {0.5f, 0.5f});
    void Click(std::string_view path) { Click(Find(path)); }
    /// Clicks where there is no interface, which shows or hides the play panel.
    void ClickBeside();

    /// Moves the ray there little by little. Between `Hold` and `Release` this is a drag.
    void SweepTo(platform::Vector3 world);
    /// Presses at one point of an object's rectangle, and releases at another.
    void Drag(platform::SceneObject& object, platform::Vector2 from, platform::Vector2 to);

    void PressBack();
    void PushStick(platform::Vector2 direction, double seconds);

    /// "name: text" of each text shown below `root` that had to shrink or be cut to fit its box, or that runs out of
    /// it, in the language now set: none, where a screen fits every language. A text that its masks hide wholly, as in
    /// a folded group, is not shown.
    static std::vector<std::string> SqueezedTexts(platform::SceneObject& root);

    /// The world position of a point of an object's rectangle.
    static platform::Vector3 PointOf(platform::SceneObject& object, platform::Vector2 at = {0.5f, 0.5f});

    /// Quits as closing the window does.
    [[noreturn]] void Quit();

private:
    void RunFrame() override;
};

/// Runs the real app in temporary folders, as often as a test likes.
///
///     AppRig rig;
///     Ffmpeg("-f lavfi -i testsrc2=d=5", rig.Storage() / "clip.mp4");
///     rig.Run([](App& app) { ...change a setting... });
///     rig.Run([](App& app) { EXPECT_TRUE(...it is still set...); });
///
/// The app lives in singletons and quits by ending its process, so each run is a forked child. Its failed assertions,
/// exceptions and crashes fail the test, but what it writes to variables stays in the child. Threads do not survive a
/// fork: outside its runs such a test starts none, and uses neither the app's singletons nor a `Stage`.
class AppRig {
public:
    using Script = std::function<void(App&)>;

    AppRig();

    std::filesystem::path Storage() const { return _folder / "storage"; }
    std::filesystem::path Data() const { return _folder / "data"; }

    /// Puts a small, silent video of five minutes into the storage.
    std::filesystem::path AddClip(const std::string& name = "clip.mp4") const;

    /// Starts the app, runs the script, and quits.
    void Run(const Script& script) { Fork(script, Ending::Quit); }
    /// The same, but the process then dies without warning, as by SIGKILL.
    void RunAndKill(const Script& script) { Fork(script, Ending::Kill); }
    /// The same, but the process then dies of SIGSEGV, which the crash handler sees.
    void RunAndCrash(const Script& script) { Fork(script, Ending::Crash); }
    /// For a script that makes the app quit by itself: it fails if the script gets to its end.
    void RunToQuit(const Script& script) { Fork(script, Ending::QuitsItself); }
    /// Runs this rig's app and another rig's at once, each in a child of its own, and waits for both to quit: for
    /// scripts that take turns, so that a shared machine's changes of pace weigh on both alike.
    void RunBeside(AppRig& other, const Script& script, const Script& otherScript);

    /// These hold for the runs that follow.
    Stage::Options stage{.addsCameraRig = false};
    /// Runs in the child once the folders and the settings are open, before the app starts.
    std::function<void()> beforeStart;
    /// False leaves the tutorials and the news to be shown, as at a first start.
    bool skipsPrompts = true;
    /// False hands the script an app that has not run a frame.
    bool waitsUntilStarted = true;

private:
    enum class Ending { Quit, Kill, Crash, QuitsItself };

    void Fork(const Script& script, Ending ending);
    /// The child running the script, or -1.
    pid_t Start(const Script& script, Ending ending);
    /// Waits for the child, and fails as its ending tells.
    void Reap(pid_t child, Ending ending);
    [[noreturn]] void RunChild(const Script& script, Ending ending);

    TempFolder _folder;
};

}  // namespace test
