#include "browser/BrowserRig.h"
#include "library/TableNames.h"
#include "pcserver/PcChannelSteps.h"
#include "pcserver/PcPeer.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/text/Localization.h"
#include "shell/widgets/TipsManager.h"
#include "textentry/ZorVixKeyboardManager.h"
#include "textentry/field/ZorVixInputField.h"

namespace test {
namespace {

/// Two PCs added in the network channel, each under the name typed for it: the name field starts empty for the second,
/// and a refresh, which takes every server off line, brings both back once they answer again.
TEST(PcChannel, EachPcAddedTakesItsOwnNameAndBothComeBackAfterARefresh) {
    TempFolder empty;
    const PcPeer study({.shares = {{"/v", empty.Path()}}});
    const PcPeer den({.shares = {{"/v", empty.Path()}}});
    BrowserRig rig;
    rig.Run([&](App& app) {
        app.Click("ChannelNetwork");
        for (const auto& [peer, name] : {std::pair{&study, "Study"}, std::pair{&den, "Den"}}) {
            SCOPED_TRACE(name);
            app.Click("AddServer");
            app.Click("AddQuillcastServer");
            ASSERT_TRUE(app.Until([] { return App::Shows("QuillcastLoginUI/Card"); }));
            EXPECT_EQ(LoginField(app, "SeverName").text(), "");
            TypeTheAddress(app, peer->Host());
            ZorVixKeyboardManager::Singleton()->OnEnterKeyClick.Raise();  // On to the name.
            TypeOnTheKeyboard(name);
            app.Click("QuillcastLoginSure");
            ASSERT_TRUE(app.Until([] {
                return CurrentList().getScrollViewType() == ScrollViewType::NetworkDirectory &&
                       !App::Shows("QuillcastLoginUI");
            }));
            EXPECT_TRUE(ComesToShow(app, {"v"}));
            app.PressBack();
            ASSERT_TRUE(app.Until([] { return CurrentList().getScrollViewType() == ScrollViewType::NetworkDevices; }));
        }
        ASSERT_TRUE(ComesToShow(app, {"Den", "Study"}));

        const std::size_t probes[] = {study.CountTo("/scan_subtitle"), den.CountTo("/scan_subtitle")};
        app.Click("NetWorkDeviceRefreshButton");
        ASSERT_TRUE(app.Until([&] {
            return study.CountTo("/scan_subtitle") > probes[0] && den.CountTo("/scan_subtitle") > probes[1];
        })) << "a refresh asked no PC whether it is there";
        ASSERT_TRUE(app.Until([&] {
            return Library().IsDeviceOnline(study.Host() + "&&zorvix&&dir_node&&") &&
                   Library().IsDeviceOnline(den.Host() + "&&zorvix&&dir_node&&") && !Lists().HasPendingChanges();
        }));
        EXPECT_TRUE(ComesToShow(app, {"Den", "Study"}));
    });
}

/// A PC's page shows its picture for what it will do with this headset, and shows it again on the way back from its
/// files; one whose program cannot share its screen says so at the desktop button, whichever request it refused.
TEST(PcChannel, APcsPageKeepsItsPictureAfterItsFilesAndSaysWhenItCannotShareItsScreen) {
    TempFolder files;
    WriteFile(files / "v" / "notes.txt", "");
    const PcPeer unpaired({.shares = {{"/v", files / "v"}}});  // It asks for a PIN, and then refuses to give one.
    const PcPeer mac({.shares = {{"/v", files / "v"}}});       // It refuses at once.
    mac.Control({{"pairing_status", 404}});
    BrowserRig rig;
    rig.Run([&](App& app) {
        const TipsManager& tips = *TipsManager::Singleton();
        for (const auto& [peer, icon, locked, shot] :
             {std::tuple{&unpaired, "computer", true, "unpaired"}, std::tuple{&mac, "laptop_mac", false, "mac"}}) {
            SCOPED_TRACE(shot);
            AddPc(app, peer->Host());
            const auto expectPicture = [&, icon, locked](const char* when) {
                ASSERT_TRUE(app.Until([] {
                    return App::Shows("QuillcastSelect") && !App::Shows("Badge/DesktopLoading");
                })) << when;
                const platform::Image& picture =
                    app.Find("QuillcastSelect").FindBelow("Badge")->Find("Icon")->Require<platform::Image>();
                EXPECT_EQ(picture.GetSprite(), platform::Sprite(platform::IconName{icon})) << when;
                EXPECT_EQ(App::Shows("Badge/Lock"), locked) << when;
            };
            expectPicture("first");
            ASSERT_TRUE(app.Until([&] { return !tips.IsShowing(); }));
            app.Click("QuillcastDesktopButton");
            ASSERT_TRUE(app.Until([&] { return tips.IsShowing(); }));
            EXPECT_EQ(tips.ShownText(), platform::Translate("Not Support Mac Now"_term));

            app.Click("QuillcastFilesButton");
            ASSERT_TRUE(app.Until([] {
                return CurrentList().getScrollViewType() == ScrollViewType::QuillcastAllFiles &&
                       !CurrentList().IsLoading();
            }));
            app.PressBack();
            expectPicture("back from the files");
            app.PressBack();
            ASSERT_TRUE(app.Until([] { return App::Shows("AddQuillcastServer"); }));
        }
    });
}

/// A PC that answers its root with no list of nodes has failed to list it, as one that does not answer: the folder
/// says so and offers to try again, which lists it once the PC answers.
TEST(PcChannel, ARootAnsweredWithNoListFailsAndCanBeTriedAgain) {
    TempFolder files;
    WriteFile(files / "v" / "notes.txt", "");
    const PcPeer peer({.shares = {{"/v", files / "v"}}});
    BrowserRig rig;
    rig.Run([&](App& app) {
        AddPc(app, peer.Host());
        app.Click("QuillcastFilesButton");
        peer.Control({{"fail",
                       {{{"path", "/node_info"},
                         {"match", "children"},
                         {"status", 200},
                         {"body", {{"child_nodes", nullptr}}}}}}});
        app.Click("QuillcastDirectoryTab");
        ASSERT_TRUE(app.Until([] {
            return App::Shows("QuillcastDirectoryScrollView/ListingFailed") ||
                   App::Shows("QuillcastDirectoryScrollView/ImageBackGround");
        }));
        EXPECT_FALSE(App::Shows("QuillcastDirectoryScrollView/ImageBackGround")) << "it says the PC has nothing";
        ASSERT_TRUE(App::Shows("QuillcastDirectoryScrollView/ListingFailed"));
        app.Click("QuillcastDirectoryTryAgain");
        EXPECT_TRUE(ComesToShow(app, {"v"}));
    });
}

}  // namespace
}  // namespace test
