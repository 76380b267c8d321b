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

}  // namespace
}  // namespace test
