/*
 * Starts the whole app through a test rig and checks what start-up does to stored settings, the
 * log, the data folder and saved credentials. Tests lay out files under rig.Data() or set
 * preferences in beforeStart, then Run hands the live App to a lambda that holds the checks. Some
 * files are checked only after Run has returned. Where a test calls Run twice on one rig, the
 * second start sees what the first one left on disk.
 */
#include <gmock/gmock.h>

#include "foundation/LogHelper.h"
#include "foundation/helpers/Device.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "platform/ui/text/Localization.h"
#include "shell/MainProcedure.h"
#include "support/AppRig.h"

namespace RidizuZO {
namespace {

namespace fs = std::filesystem;
using namespace test;
using testing::HasSubstr;

TEST(StartUp, AppliesTheStoredSettingsAndReportsTheBuild) {
    AppRig rig;
    rig.beforeStart = [] {
        PlayerPrefsSetting::SetResolutionScale(ResolutionScale::OldOneDotEight);
        PlayerPrefsSetting::SetAntiAliasingLevel(4);
        PlayerPrefsSetting::SetApplicationLanguage(Language::German);
    };
    rig.Run([](App& app) {
        EXPECT_FALSE(App::Shows("LogoImage"));
        EXPECT_TRUE(App::Shows("InterfaceDirRoot"));
        // The stored OldOneDotEight must read back as Auto, while the level 4 and German are kept
        // and reach the headset and the localization.
        EXPECT_EQ(PlayerPrefsSetting::GetResolutionScale({}), ResolutionScale::Auto);
        EXPECT_EQ(app.Headset().Settings().multisampling, 4);
        EXPECT_EQ(localization::CurrentLanguage(), "de");
        EXPECT_THAT(ReadFile(LogHelper::LogPath()),
                    AllOf(HasSubstr("GetDeviceInfo() : Quest 3"),
                          HasSubstr("Application.version : " + HelperScript::GetVersion()),
                          HasSubstr("Application.bundleVersion : " + HelperScript::GetVersionCode())));

        app.Advance(61);
        // Polls instead of checking once, because the value may be written some frames after the
        // advance.
        EXPECT_TRUE(app.Until([] { return PlayerPrefsSetting::GetDurationTime() == 1; }));
        EXPECT_NEAR(MainProcedure::Singleton()->CurrentFPS(), 72, 0.5);
    });
    // The csv writer of ffprobe puts a section name before the numbers, hence the substring match.
    // The tool must be on the path.
    EXPECT_THAT(Shell("ffprobe -v error -show_entries stream=width,height -of csv " +
                      Quote((rig.Data() / "default_image.png").string())),
                HasSubstr("1280,720"));
}

TEST(StartUp, ClearsWhatAResetLeftOnceAndLogsAfterAWeek) {
    AppRig rig;
    const fs::path cached = rig.Data() / "private/tmp/cached";
    for (const char* file : {"private/tmp/cached", "private/airplay/a.sdp", "YouTubeUser/token"}) {
        WriteFile(rig.Data() / file, "");
    }
    // The two ages lie on either side of the limit: the file of 7 days must go, even from a nested
    // folder, and the one of 6 days must stay.
    for (const auto& [file, days] : {std::pair{"Log/Dump/old.dmp", 7}, {"Log/young.log", 6}}) {
        WriteFile(rig.Data() / file, "");
        fs::last_write_time(rig.Data() / file, fs::file_time_type::clock::now() - std::chrono::days(days));
    }
    rig.beforeStart = [] {
        PlayerPrefsSetting::SetClearInternalStorage(true);
        PlayerPrefsSetting::SetClearYouTubUserMessage(true);
    };
    // Waits for the old dump to vanish, so that the check on young.log afterwards comes when the
    // clean-up has really run.
    rig.Run([&](App& app) { EXPECT_TRUE(app.Until([&] { return !fs::exists(rig.Data() / "Log/Dump/old.dmp"); })); });
    EXPECT_TRUE(fs::exists(rig.Data() / "Log/young.log"));
    // is_empty throws for a path that does not exist, so these two lines also prove that the
    // folders themselves are kept. YouTubeUser is removed as a whole.
    EXPECT_TRUE(fs::is_empty(cached.parent_path()));
    EXPECT_TRUE(fs::is_empty(rig.Data() / "private/airplay"));
    EXPECT_FALSE(fs::exists(rig.Data() / "YouTubeUser"));

    WriteFile(cached, "");
    // With no beforeStart, nothing sets the clear flags again. The file survives the second start
    // only if the first one reset them.
    rig.beforeStart = {};
    rig.Run([](App&) { EXPECT_EQ(PlayerPrefsSetting::GetStartUpTime(), 2); });
    EXPECT_TRUE(fs::exists(cached));
}

TEST(StartUp, AShortUserNameDoesNotUnmaskThePasswords) {
    AppRig rig;
    rig.Run([](App&) {
        auto& library = *DataBaseManager::Singleton();
        library.AddOrUpdateDevice("10.0.0.5", "nas", "SMB");
        library.SetDialectAndCredential("10.0.0.5", 0, "al", "hunter2", true);
    });
    // A second start, so the password to mask has to come from the stored library and not from the
    // call above.
    rig.Run([](App&) {
        LogHelper::Warning("al tried hunter2");
        // The two-letter name stays readable while the password is replaced. The newline in the
        // expected text pins the end of the replacement.
        EXPECT_THAT(ReadFile(LogHelper::LogPath()), HasSubstr("al tried 2ab9639\n"));
    });
}

TEST(StartUp, SaysSoAndQuitsWhenTheStorageCannotBeRead) {
    AppRig rig;
    rig.beforeStart = [&] { fs::remove(rig.Storage()); };
    // Start-up never completes here, so the rig must not wait for it before it calls the lambda.
    rig.waitsUntilStarted = false;
    rig.RunToQuit([](App& app) {
        app.Find("MessageTip");
        EXPECT_FALSE(MainProcedure::Singleton()->IsStartedUp());
        app.Advance(3.1);
    });
}

}  // namespace
}  // namespace RidizuZO
