/*
 * Operates the settings panel of a running app by clicks and Back, and checks the effect where it
 * counts: in the headset's display settings, the singletons, the stored preferences, the database
 * and the files on disk. Tests on lasting effects run one rig twice, since the second start sees
 * only what the first one stored. OpenPage is the common way in and can be called with the panel
 * open or closed.
 */
#include "foundation/LogHelper.h"
#include "foundation/helpers/Paths.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "platform/system/Preferences.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/text/Localization.h"
#include "playback/environment/SceneManager.h"
#include "playback/environment/ScreenFadeScript.h"
#include "playback/layers/OverlayLayerManager.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/settings/FPSCounterScript.h"
#include "shell/widgets/AudioManager.h"
#include "shell/widgets/TipsManager.h"
#include "support/AppRig.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {
namespace {

using namespace test;
namespace fs = std::filesystem;

void OpenPage(App& app, const std::string& page) {
    // Clicked only when the panel is closed, so that moving from one page to another leaves it
    // open.
    if (!App::Shows("GlobalSetting")) app.Click("GlobalSettingButton");
    app.Click(page + "PageButton");
}

const DisplaySettings& Display() {
    return Headset::Current().Settings();
}

TEST(SettingsPanel, EverySettingTakesEffectAndIsStillSetAfterARestart) {
    using namespace PlayerPrefsSetting;
    // One setting: the page it is on, the buttons to click in order, and a test of its effect.
    // lasts is false for a setting that a restart is to turn off again.
    struct Case {
        std::string page;
        std::vector<std::string> clicks;
        std::function<bool()> isSet;
        bool lasts = true;
    };
    // Each condition has to be false on a fresh start, so it names a value other than the default;
    // switches that start out on are therefore checked for being off.
    const Case cases[] = {
        {"General", {"Language", "German"}, [] { return localization::CurrentLanguage() == "de"; }},
        {"General", {"LogLevel", "Info"}, [] { return LogHelper::IsWanted(LogLevel::Info); }},
        {"General", {"AudioEffect"}, [] { return !AudioManager::Singleton()->EnableAudio; }},
        {"General", {"ShowThumbnail"}, [] { return !GetIsAllowGetTumbnail(); }},
        {"Playback", {"ContinueWatch"}, [] { return !GetContinueWatch(); }},
        {"Playback", {"NetworkHistory"}, [] { return !GetShowNetWorkHistroy(); }},
        {"Playback", {"HttpMaxConn", "Three"}, [] { return GetHttpMaxConnLevel() == HttpMaxConn::Three; }},
        {"Playback", {"PictureDurationSub"}, [] { return VideoPlayerCtrl::Singleton()->PicturesDuration() == 9; }},
        {"Playback", {"BlueToothDelayAdd"}, [] { return GetBlueToothAudioDelay() == 100; }},
        {"Playback", {"Overlay"}, [] { return OverlayLayerManager::Singleton()->UseOverlay(); }},
        {"Playback", {"PresentationMode"}, [] { return GetPresentationMode(); }},
        {"Display", {"DisplayFrequency", "90HZ"}, [] { return GetDisplayFrequency() == 3; }},
        {"Display", {"ResolutionScale", "OneDotTwo"}, [] { return Display().eyeScale == 1.2f; }},
        {"Display", {"SharpenType", "Quality"}, [] { return Display().sharpening == LayerSharpening::Quality; }},
        {"Display", {"AntiAliasing", "Four"}, [] { return Display().multisampling == 4; }},
        {"Display", {"PassThrough"}, [] { return Display().passthrough; }, false},
        {"Display",
         {"ShowFPS"},
         [] { return App::Shows("DebugInfo(Clone)") && ZorvixEventTrackManager::IsDebugInfoShow; },
         false},
        {"Control",
         {"ThumbStick", "ZoomAndVolume"},
         [] { return GetThumbStickOperate() == ThumbStickOperate::ZoomAndVolume; }},
        {"Control", {"FastForwardAdd"}, [] { return GetFastFowardInterval() == 6; }},
        {"Control", {"HandTracking"}, [] { return !GetEnableHandTracking(); }},
    };
    AppRig rig;
    // The run ends in a kill, so a setting that was written only on an orderly quit would be
    // missing in the second run.
    rig.RunAndKill([&](App& app) {
        for (const Case& each : cases) {
            // Without this check, a setting that was already in effect would pass even if its
            // clicks did nothing.
            EXPECT_FALSE(each.isSet()) << each.clicks[0];
            OpenPage(app, each.page);
            for (const std::string& button : each.clicks) app.Click("GlobalSetting/" + button);
            EXPECT_TRUE(each.isSet()) << each.clicks[0];
        }
    });
    rig.Run([&](App&) {
        // Compares with lasts instead of expecting true, so passthrough and the frame rate display
        // must be off again.
        for (const Case& each : cases) EXPECT_EQ(each.isSet(), each.lasts) << each.clicks[0];
    });
}

TEST(SettingsPanel, BackClosesTheListThenThePanelThenWarnsThenQuits) {
    // RunToQuit fits here because the script's last Back is meant to end the app.
    AppRig().RunToQuit([](App& app) {
        OpenPage(app, "General");
        app.Click("LogLevel");
        app.Advance(0.3);
        // "Error" is an entry of the log level list and serves as the sign that the list is open.
        ASSERT_TRUE(App::Shows("GlobalSetting/Error"));
        app.PressBack();
        app.Advance(0.3);
        EXPECT_FALSE(App::Shows("GlobalSetting/Error"));
        ASSERT_TRUE(App::Shows("GlobalSetting"));
        app.PressBack();
        EXPECT_FALSE(App::Shows("GlobalSetting"));
        // With list and panel closed, the first Back only shows the warning. The second follows
        // with no time in between, while the warning still counts.
        app.PressBack();
        EXPECT_EQ(TipsManager::Singleton()->ShownText(), Translate("Tips ClickAgain to Exit"_term));
        app.PressBack();
    });
}

TEST(SettingsPanel, AClickOnTheListsBesideItOnlyClosesIt) {
    AppRig().Run([](App& app) {
        for (const char* column : {"Channels", "History"}) {
            OpenPage(app, "Control");
            // The tip and the controller map are opened and closed first, since anything they left
            // behind could catch the click meant for the column. Back closes just the map here;
            // the panel has to remain.
            app.Click("HandTrackingHelp");
            app.Click("HandTrackingTipOK");
            app.Click("SettingsControllerMap");
            app.PressBack();
            app.Advance(0.4);
            ASSERT_TRUE(App::Shows("GlobalSetting"));
            app.Click(app.Find(column), {0.5f, 0.7f});
            EXPECT_FALSE(App::Shows("GlobalSetting")) << column;
        }
    });
}

TEST(SettingsPanel, StoredValuesThatNoMenuHasShowAsTheDefaults) {
    AppRig rig;
    rig.beforeStart = [] {
        // No menu has an entry for 77. The values go in before the start, as if they had been
        // stored by an earlier run.
        for (const char* key :
             {"UserLogLevelFlag", "AntiAliasingLevel", "HttpMaxConnLevel", "DisplayFrequencyLevelFlag"}) {
            preferences::SetInt(key, 77);
        }
    };
    rig.Run([](App& app) {
        const auto shown = [&](const char* page, const char* menu) {
            OpenPage(app, page);
            // Reads the label of the closed menu, which shows the current choice.
            return app.Find(menu).GetInChildren<Text>()->GetText();
        };
        EXPECT_EQ(shown("General", "LogLevel"), Translate("Warn"_term));
        EXPECT_EQ(shown("Playback", "HttpMaxConn"), Translate("Auto"_term));
        EXPECT_EQ(shown("Display", "AntiAliasing"), "2");
        EXPECT_EQ(shown("Display", "DisplayFrequency"), Translate("AUTO"_term));
    });
}

TEST(SettingsPanel, TheFadeOfMirroringFinishesAlsoWhenThePanelCloses) {
    AppRig().Run([](App& app) {
        OpenPage(app, "Display");
        app.Click("ScreenMirroring");
        EXPECT_GT(ScreenFadeScript::Singleton()->Alpha(), 0);
        // Back comes while the fade is still running, so the panel that started it is gone before
        // it ends. The screen must clear all the same, and mirroring must be off both in the
        // headset and in the preferences.
        app.PressBack();
        app.Advance(3);
        EXPECT_EQ(ScreenFadeScript::Singleton()->Alpha(), 0);
        EXPECT_FALSE(Display().mirroring);
        EXPECT_FALSE(PlayerPrefsSetting::GetScreenMirroring());
    });
}

TEST(SettingsPanel, ClearingAndResettingTouchNothingOfTheUsers) {
    AppRig rig;
    const fs::path clip = rig.AddClip();
    const fs::path oldLog = rig.Data() / "Log/Dump/old.dmp";
    WriteFile(oldLog, "dump");
    // Each folder gets a link to the user's storage. A deletion that followed one would take the
    // clip with it, which the last line checks.
    for (const char* folder : {"Log", "private/tmp", "YouTubeUser"}) {
        fs::create_directories(rig.Data() / folder);
        fs::create_directory_symlink(rig.Storage(), rig.Data() / folder / "link");
    }
    const auto count = [&](const std::string& rows) {
        // Asks the database from a separate process while the app may be writing to it; the
        // timeout makes sqlite3 wait up to 9000 ms for a lock instead of failing at once.
        return std::stoi(Shell(fmt::format("sqlite3 -cmd '.timeout 9000' {} 'SELECT count(*) FROM {}'",
                                           Quote((rig.Data() / "DBTest").string()), rows)));
    };

    rig.RunToQuit([&](App& app) {
        // The table must have a row before the clearing, or the count of 0 afterwards would prove
        // nothing.
        ASSERT_TRUE(app.Until([&] { return count("VideoThumbnailTable") == 1; }));
        // Changes the time display so that the factory reset has something to undo.
        app.Click("TimeDisplayButton");
        OpenPage(app, "General");
        // With thumbnails off, no new row can appear between the clearing and the count.
        app.Click("ShowThumbnail");
        app.Click("ClearCache");
        app.Click("ClearCacheNo");
        EXPECT_TRUE(fs::exists(oldLog));

        app.Click("ClearCache");
        app.Click("ClearCacheYes");
        EXPECT_FALSE(fs::exists(oldLog));
        // The log in use survives the clearing, unlike the old dump.
        EXPECT_TRUE(fs::exists(LogHelper::LogPath()));
        EXPECT_EQ(count("VideoThumbnailTable"), 0);

        app.Click("FactoryReset");
        app.Click("FactoryResetYes");
    });

    // Marks the old database between the runs. If the next start did not replace it, the table
    // would still be there and the count would be 1.
    Shell(fmt::format("sqlite3 {} 'CREATE TABLE Witness (x)'", Quote((rig.Data() / "DBTest").string())));
    rig.Run([&](App&) {
        EXPECT_FALSE(PlayerPrefsSetting::GetIsShow24Hour());
        // The request to delete must be dropped once it is carried out, or each later start would
        // wipe the database again.
        EXPECT_FALSE(PlayerPrefsSetting::GetNeedDeleteDBWhenStart());
        EXPECT_EQ(count("sqlite_master WHERE name = \"Witness\""), 0);
    });
    EXPECT_FALSE(fs::exists(rig.Data() / "private/tmp/link"));
    EXPECT_TRUE(fs::exists(clip));
}

TEST(SettingsPanel, TheFrameRateGoesFromRedOverYellowToGreen) {
    // The colour follows the share of the target rate: 50 of 72 is about 0.69 and still red, 65 of
    // 72 about 0.90 and already green. 54 of 72 is 0.75, a little past red, so its green part is
    // only 3B, or 59 of 255.
    EXPECT_EQ(FPSCounterScript::RateColor(50, 72), "red");
    EXPECT_EQ(FPSCounterScript::RateColor(54, 72), "#FF3B01");
    EXPECT_EQ(FPSCounterScript::RateColor(65, 72), "green");
}

}  // namespace
}  // namespace RidizuZO
