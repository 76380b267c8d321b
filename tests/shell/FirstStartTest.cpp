#include "browser/BrowserRig.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "shell/prompts/MainTutorialManager.h"

namespace test {
namespace {

/// A first start on a new data folder, its welcome walked through with the pointer as a newcomer does: the library's
/// group is open after it, with its VR videos and pictures, and "All files" lists the clips by their own dates, newest
/// first, from the first listing on.
TEST(FirstStart, AfterTheWelcomeTheLibraryIsOpenAndItsFilesGoByTheirOwnDates) {
    BrowserRig rig;
    rig.skipsPrompts = false;
    // Named and made in an order that is neither that of their dates nor its reverse.
    const Names clips = {"b.mp4", "d.mp4", "a.mp4", "c.mp4"};
    const Names dates = {"2021-03-01 10:00", "2023-07-15 18:30", "2019-11-20 08:15", "2022-01-05 12:00"};
    rig.AddFiles(clips);
    for (std::size_t i = 0; i < clips.size(); ++i)
        Shell("touch -d " + Quote(dates[i]) + " " + Quote((rig.Storage() / clips[i]).string()));
    const Names newestFirst = {"d", "c", "b", "a"};

    rig.Run([&](App& app) {
        for (int page = 0; page < 4; ++page) app.Click("StartUpNext");
        app.Click("NewFeatureOK");
        ASSERT_FALSE(MainTutorialManager::IsTutorialing());
        Settle(app);
        EXPECT_TRUE(ChannelScrollViewManager::Singleton()->ShowHomeChildChannel()) << "the library's group is folded";
        ASSERT_EQ(CurrentList().getScrollViewType(), ScrollViewType::AllFiles);
        EXPECT_TRUE(ComesToShow(app, newestFirst));
        app.Click("ChannelVrVideos");
        EXPECT_EQ(ChannelScrollViewManager::Singleton()->CurChannelType(), ChannelType::VrVideos);
    });
    EXPECT_EQ(TestLibrary::Sql("SELECT FileName FROM VideosDataTable ORDER BY SortTime DESC", rig.Data() / "DBTest"),
              "d.mp4\nc.mp4\nb.mp4\na.mp4");
}

}  // namespace
}  // namespace test
