#include "shell/MainProcedure.h"

#include <cstdlib>

#include "foundation/ConstValue.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/Paths.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "platform/core/Utf8.h"
#include "platform/native/crash/CrashHandler.h"
#include "platform/system/Folders.h"
#include "shell/settings/InterfaceLanguage.h"
#include "shell/startup/AppFiles.h"
#include "telemetry/UserStatManager.h"

namespace RidizuZO {
namespace {

/// Has the log mask the saved logins. A word too short to mask is left out, since it would refuse all the others.
void SetLogHelperRegexPattern() try {
    std::vector<std::string> keywords;
    for (const std::string& word : DataBaseManager::Singleton()->GetAllNetworkKeyWords()) {
        if (utf8::Length(word) >= LogHelper::MinKeywordLength) keywords.push_back(word);
    }
    LogHelper::SetKeywords(keywords);
} catch (const std::exception& error) {
    LogHelper::Info("GetAllNetworkKeyWords Error: {}", error.what());
}

Routine SafeRoutineWrapper(Routine routine) {
    try {
        co_await std::move(routine);
    } catch (const std::exception& error) {
        LogHelper::Error("{}", error.what());
    }
}

}  // namespace

void MainProcedure::SingletonAwake() {
    ConstValue::StreamingAssetsPath = folders::Assets();
    ConstValue::ApplicationIdentifier = "zorvix.player.ovr";
    ConstValue::ApplicationInternalDataPath = folders::Private();
    ConstValue::ApplicationCachePath = folders::Private() / "tmp";
    DirectorySafeCreate(ConstValue::ApplicationCachePath);
}

void MainProcedure::Start() {
    CrashHandlerStart(HelperScript::GetDumpFolderPath());
    Object().Add<LogHelper>();
    SetLogHelperRegexPattern();
    LogHelper::Info("StartProcedure begin");
    // The interface speaks the stored language from the first frame, and the start-up report names it.
    ApplyInterfaceLanguage(PlayerPrefsSetting::GetApplicationLanguage());
    Object().Add<UserStatManager>();
    StartRoutine(SafeRoutineWrapper(StartProcedure()));
}

void MainProcedure::Update() {
    ++_frames;
    const double now = Clock::Now();
    if (now - _lastMeasured <= 1) return;
    _currentFps = static_cast<float>(std::exchange(_frames, 0) / (now - _lastMeasured));
    _lastMeasured = now;
}

// Settings, library and log are safe after every write, so no thread needs to be waited for.
void MainProcedure::OnApplicationQuit() {
    LogHelper::Debug("MainProcedure Process.GetCurrentProcess.Kill");
    std::_Exit(EXIT_SUCCESS);
}

}  // namespace RidizuZO
