/*
 * Walks the app through the network channel, its add menu and both login panels, and expects no
 * squeezed text in the listed languages. Each panel stays open while the languages are switched.
 */
#include <gmock/gmock.h>

#include "platform/ui/text/Localization.h"
#include "support/AppRig.h"

namespace test {
namespace {

// The last entry stays set when the loop over the languages ends, so the clicks between two panels
// run in "en".
constexpr const char* Languages[] = {"de", "ru", "fr", "es", "ja", "ko", "zh-Hans", "zh-Hant", "en"};

/// What a panel squeezes in each language, "language: name: text".
std::vector<std::string> SqueezedInEveryLanguage(App& app, std::string_view panel) {
    std::vector<std::string> squeezed;
    for (const char* language : Languages) {
        platform::localization::SetLanguage(language);
        // The texts are collected after the app has stepped with the new language, not straight
        // after the switch.
        app.Step(2);
        for (const std::string& text : App::SqueezedTexts(app.Find(panel)))
            squeezed.push_back(language + (": " + text));
    }
    return squeezed;
}

TEST(NetworkScreens, TheChannelItsAddMenuAndBothLoginPanelsFitEveryLanguage) {
    AppRig rig;
    rig.Run([](App& app) {
        app.Click("ChannelNetwork");
        EXPECT_THAT(SqueezedInEveryLanguage(app, "InterfaceDir/Lists"), testing::IsEmpty());
        app.Click("AddServer");
        EXPECT_THAT(SqueezedInEveryLanguage(app, "AddServerMenu"), testing::IsEmpty());
        app.Click("AddServerMenu/AddSMBServer");
        ASSERT_TRUE(app.Until([] { return App::Shows("SMBLoginUI"); }));
        EXPECT_THAT(SqueezedInEveryLanguage(app, "SMBLoginUI"), testing::IsEmpty());
        app.Click("SMBLoginCancel");
        // The first login panel has to be gone before the add menu is opened again.
        ASSERT_TRUE(app.Until([] { return !App::Shows("SMBLoginUI"); }));
        app.Click("AddServer");
        app.Click("AddServerMenu/AddWebDAVServer");
        ASSERT_TRUE(app.Until([] { return App::Shows("WebDavLoginUI"); }));
        EXPECT_THAT(SqueezedInEveryLanguage(app, "WebDavLoginUI"), testing::IsEmpty());
    });
}

}  // namespace
}  // namespace test
