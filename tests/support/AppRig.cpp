/*
 * Runs the app in a forked child and judges in the parent how it ended. The child writes its
 * failed assertions to one file and marks the script's end with another; after waiting for it, the
 * parent repeats the failures as its own and compares the way the process ended with the one
 * expected. The exit code does not carry failed assertions, so both files matter.
 */
#include "support/AppRig.h"

#include <csignal>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/helpers/Device.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/render/GlContext.h"
#include "platform/system/Folders.h"
#include "shell/FirstScene.h"
#include "shell/MainProcedure.h"

using namespace platform;

namespace test {
namespace {

/// A child leaves these files for its parent.
constexpr char FailuresFile[] = "failures.jsonl";
constexpr char ScriptEndedFile[] = "script-ended";

/// Writes each failure at once, since the child may end at any moment.
class FailureWriter final : public testing::EmptyTestEventListener {
public:
    explicit FailureWriter(const std::filesystem::path& file) : _file(file) {}

    void OnTestPartResult(const testing::TestPartResult& result) override {
        if (!result.failed()) return;
        const nlohmann::json failure{result.file_name() ? result.file_name() : "", result.line_number(),
                                     result.message()};
        // Each failure takes one line, as JSON escapes the line breaks in a message, and the
        // reader relies on that. Invalid UTF-8 is replaced, where the default handler would throw.
        _file << failure.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
    }

private:
    std::ofstream _file;
};

void RepeatFailures(const std::filesystem::path& file) {
    std::ifstream lines(file);
    for (std::string line; std::getline(lines, line);) {
        const auto [source, number, message] =
            nlohmann::json::parse(line).get<std::tuple<std::string, int, std::string>>();
        ADD_FAILURE_AT(source.c_str(), number) << message;
    }
}

void MarkPromptsAsShown() {
    using namespace RidizuZO::PlayerPrefsSetting;
    SetNewFeaturesFlag(RidizuZO::HelperScript::GetVersion());
    SetControllerTutorialShow();
    SetHandTutorialShow();
}

}  // namespace

App::App(const Options& options) : Stage(options) {
    RidizuZO::BuildFirstScene();
}

void App::WaitUntilStarted() {
    if (!Until([] { return RidizuZO::MainProcedure::Singleton()->IsStartedUp(); })) {
        throw std::runtime_error("The app did not start");
    }
    Step();  // What the last step added starts in the next frame.
}

void App::Quit() {
    Scene::RequestQuit();
    GetEngine().Run();
    // Ends the process without running destructors or exit handlers, so the child never returns
    // into the test runner it was forked from.
    std::_Exit(EXIT_SUCCESS);
}

void App::RunFrame() {
    Stage::RunFrame();
    // When the app itself asks to quit, the process ends inside the script's current step. The
    // script-ended file is then never written, which is what `RunToQuit` expects.
    if (Scene::IsQuitRequested()) Quit();
}

AppRig::AppRig() {
    std::filesystem::create_directories(Storage());
    std::filesystem::create_directories(Data());
}

void AppRig::Fork(const Script& script, Ending ending) {
    const pid_t child = Start(script, ending);
    if (child >= 0) Reap(child, ending);
}

void AppRig::RunBeside(AppRig& other, const Script& script, const Script& otherScript) {
    const pid_t child = Start(script, Ending::Quit);
    // Both children are started before either is waited for. If the second cannot start, the first
    // is still reaped.
    const pid_t otherChild = child >= 0 ? other.Start(otherScript, Ending::Quit) : -1;
    if (child >= 0) Reap(child, Ending::Quit);
    if (otherChild >= 0) other.Reap(otherChild, Ending::Quit);
}

pid_t AppRig::Start(const Script& script, Ending ending) {
    if (GlContext::Current()) {
        ADD_FAILURE() << "A process that has drawn cannot fork: run this test alone, as CTest does";
        return -1;
    }
    // Files left by an earlier run in the same folder would be taken for this run's.
    std::filesystem::remove(_folder / FailuresFile);
    std::filesystem::remove(_folder / ScriptEndedFile);
    // Output still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(nullptr);

    const pid_t child = fork();
    if (child < 0) ADD_FAILURE() << std::strerror(errno);
    if (child == 0) RunChild(script, ending);
    return child;
}

void AppRig::Reap(pid_t child, Ending ending) {
    int status = 0;
    waitpid(child, &status, 0);
    RepeatFailures(_folder / FailuresFile);
    const bool scriptEnded = std::filesystem::exists(_folder / ScriptEndedFile);
    if (ending == Ending::Crash && scriptEnded) {
        // AddressSanitizer reports the signal after the crash handler, and exits instead of dying of it.
        const bool crashed = WIFSIGNALED(status) ? WTERMSIG(status) == SIGSEGV : WEXITSTATUS(status) != EXIT_SUCCESS;
        if (crashed) return;
    }
    if (WIFSIGNALED(status)) {
        // A signal counts as expected only after the script has ended, so an earlier crash fails
        // even a run that is to be killed.
        if (ending == Ending::Kill && scriptEnded) return;
        FAIL() << "The app died: " << strsignal(WTERMSIG(status));
    }
    ASSERT_EQ(WEXITSTATUS(status), EXIT_SUCCESS) << "The app failed";
    if (scriptEnded && ending == Ending::QuitsItself) FAIL() << "The app did not quit";
    if (!scriptEnded && ending != Ending::QuitsItself) FAIL() << "The app quit before the script had ended";
}

void AppRig::RunChild(const Script& script, Ending ending) {
    // Lets the kernel kill the child when its parent dies, so an aborted test leaves no app
    // running.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::signal(SIGPIPE, SIG_IGN);
    // Buffered output would be lost, as neither `_Exit` nor a fatal signal flushes it.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
    // Without its printer the child reports nothing itself; the parent repeats each failure once.
    const std::unique_ptr<testing::TestEventListener> printer(listeners.Release(listeners.default_result_printer()));
    listeners.Append(std::make_unique<FailureWriter>(_folder / FailuresFile).release());

    std::optional<App> app;  // Outlives an exception, since the app's threads would not survive its destruction.
    try {
        folders::Open({.storage = Storage(), .data = Data()});
        if (skipsPrompts) MarkPromptsAsShown();
        // Runs side by side start no YouTube server, unless a test gives it a port of its own.
        RidizuZO::PlayerPrefsSetting::SetYoutubeServerPort(0);
        // Nor do they search the local network for SMB hosts and media servers.
        RidizuZO::PlayerPrefsSetting::SetSmbDiscoveryPort(0);
        RidizuZO::PlayerPrefsSetting::SetIsDlnaDiscovery(false);
        // Comes after the defaults above, so a test can override them, and before the app is
        // built.
        if (beforeStart) beforeStart();
        app.emplace(stage);
        if (waitsUntilStarted) app->WaitUntilStarted();
        script(*app);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "Exception: " << error.what();
    }
    // Written after an exception too, so that the parent reports the exception alone and not also
    // an early quit. It must precede the signals below, which end the process.
    WriteFile(_folder / ScriptEndedFile, "");
    if (ending == Ending::Kill) std::raise(SIGKILL);
    if (ending == Ending::Crash) std::raise(SIGSEGV);
    if (app) app->Quit();
    std::_Exit(EXIT_SUCCESS);
}

}  // namespace test
