#include "browser/BrowserRig.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "shell/prompts/MainTutorialManager.h"

namespace test {
namespace {

/// A first start on a new data folder, its welcome walked through with the pointer as a newcomer does: the library's
/// group is open after it, with its VR videos and pictures.
TEST(FirstStart, AfterTheWelcomeTheLibraryIsOpen) {
    BrowserRig rig;
    rig.skipsPrompts = false;
    rig.AddFiles({"a.mp4"});
    rig.Run([&](App& app) {
        for (int page = 0; page < 4; ++page) app.Click("StartUpNext");
        app.Click("NewFeatureOK");
        ASSERT_FALSE(MainTutorialManager::IsTutorialing());
        Settle(app);
        EXPECT_TRUE(ChannelScrollViewManager::Singleton()->ShowHomeChildChannel()) << "the library's group is folded";
        app.Click("ChannelVrVideos");
        EXPECT_EQ(ChannelScrollViewManager::Singleton()->CurChannelType(), ChannelType::VrVideos);
    });
}

}  // namespace
}  // namespace test
