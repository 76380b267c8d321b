// The casting switch and its name panel, with the real receivers: uxplay finds no mDNS responder here, as on a
// headset whose system has none.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "casting/CastNetwork.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "pcserver/cast/MediaRenderer.h"
#include "platform/native/dlna/Dorvane.h"
#include "platform/ui/text/Localization.h"
#include "shell/MainProcedure.h"
#include "shell/widgets/TipsManager.h"
#include "textentry/ZorVixKeyboardManager.h"
#include "textentry/field/ZorVixInputField.h"

namespace test {
namespace {

using namespace RidizuZO;

std::string FieldText(App& app) {
    return app.Find("CastingPannel").GetInChildren<ZorVixInputField>()->text();
}

/// Whether two objects' rectangles cover each other where a user looks.
bool Cover(platform::SceneObject& one, platform::SceneObject& other) {
    const auto low = App::PointOf(one, {0, 0}), high = App::PointOf(one, {1, 1});
    const auto otherLow = App::PointOf(other, {0, 0}), otherHigh = App::PointOf(other, {1, 1});
    return low.x < otherHigh.x && otherLow.x < high.x && low.y < otherHigh.y && otherLow.y < high.y;
}

TEST(CastingSwitch, OnlyANamedStartTurnsItOnAndItSaysWhatCouldNotStart) {
    CastNetwork network;  // uxplay listens on fixed ports.
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    ASSERT_TRUE(network.EnterHeadset());
    AppRig rig;
    rig.beforeStart = [] { setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zorvix-bus", 1); };
    rig.Run([&](App& app) {
        MainProcedure::Singleton()->IsSubAccount = false;
        app.Click("GlobalSettingButton");
        app.Click("GeneralPageButton");

        // Cancelled, the panel changes nothing.
        app.Click("GlobalSetting/Casting");
        EXPECT_EQ(FieldText(app), "");
        for (const char* language : {"de", "ru", "fr", "es", "ja", "ko", "zh-Hans", "en"}) {
            platform::localization::SetLanguage(language);
            app.Step(2);
            EXPECT_THAT(App::SqueezedTexts(app.Find("CastingPannel")), testing::IsEmpty()) << language;
        }
        app.Click("CastingNameCancel");
        EXPECT_FALSE(PlayerPrefsSetting::GetIsAllowDlnaCasting());
        EXPECT_EQ(PlayerPrefsSetting::GetDlnaCastDeviceName(), "");

        // An empty name is the default one. The renderer starts, and AirPlay says why it cannot.
        app.Click("GlobalSetting/Casting");
        app.Click("CastingNameSure");
        EXPECT_TRUE(PlayerPrefsSetting::GetIsAllowDlnaCasting());
        EXPECT_EQ(PlayerPrefsSetting::GetDlnaCastDeviceName(), MediaRenderer::DeviceName);
        EXPECT_EQ(TipsManager::Singleton()->ShownText(), Translate("Tips Casting AirPlay Unavailable"_term));
        app.Advance(0.5);  // Faded in, the tip leaves the switch that it speaks of in sight.
        if (const char* picture = std::getenv("ZORVIX_TEST_PICTURE")) app.SavePicture(picture);
        EXPECT_FALSE(Cover(app.Find("TipsRoot/Tips"), app.Find("GlobalSetting/Casting")));

        // Off stops the renderer; on again shows the name last given.
        app.Click("GlobalSetting/Casting");
        EXPECT_FALSE(PlayerPrefsSetting::GetIsAllowDlnaCasting());
        EXPECT_NE(DisableMediaRenderer(), 0) << "the renderer still ran";
        app.Click("GlobalSetting/Casting");
        EXPECT_EQ(FieldText(app), MediaRenderer::DeviceName);

        // With neither receiver able to start, casting stays off.
        std::filesystem::remove(MediaRenderer::DescriptionFile());
        ZorVixKeyboardManager::Singleton()->OnVRKeyboardButtonClick.Raise(u"!");
        app.Click("CastingNameSure");
        EXPECT_FALSE(PlayerPrefsSetting::GetIsAllowDlnaCasting());
        EXPECT_EQ(PlayerPrefsSetting::GetDlnaCastDeviceName(), MediaRenderer::DeviceName);
        EXPECT_EQ(TipsManager::Singleton()->ShownText(), Translate("Tips Casting Failed No Description"_term));
        // The name just typed stays in the open panel, for another try.
        EXPECT_TRUE(App::Shows("CastingPannel"));
        EXPECT_EQ(FieldText(app), "!");
    });
}

TEST(CastingSwitch, InRestrictedModeItIsDisabledAndSaysSo) {
    AppRig rig;
    rig.Run([&](App& app) {
        MainProcedure::Singleton()->IsSubAccount = true;
        app.Click("GlobalSettingButton");
        app.Click("GeneralPageButton");
        EXPECT_TRUE(App::Shows("CastingRow/DisableTip"));
        app.Click("GlobalSetting/Casting");
        app.Step(10);
        EXPECT_FALSE(App::Shows("CastingPannel"));
        EXPECT_FALSE(PlayerPrefsSetting::GetIsAllowDlnaCasting());
    });
}

}  // namespace
}  // namespace test
