#include <future>

#include "browser/Burst.h"
#include "browser/channels/ChannelScrollViewManager.h"
#include "browser/history/FavOrRecentMananger.h"
#include "media/records/ShareRecords.h"
#include "media/thumbnails/VideoInfoToolManager.h"
#include "playback/player/VideoPlayerCtrl.h"

namespace test {
namespace {

TEST(LiveUpdates, OfADeleteAndAnInsertTheLaterWins) {
    BrowserRig rig;
    rig.AddFiles({"back.mp4", "gone.mp4"});
    rig.Run([&](App& app) {
        app.Click("HomeDirectoryTab");
        // A probe of a file that ends after its row is deleted stores it again, as it is still on the disk.
        const auto isProbed = [&](const char* name) {
            const VideoPtr video = Library().GetVideoMeta((rig.Storage() / name).string());
            return video && video->Duration > 0;
        };
        ASSERT_TRUE(app.Until([&] { return isProbed("back.mp4") && isProbed("gone.mp4"); }));
        Settle(app);
        const VideoPtr back = Library().GetVideoMeta((rig.Storage() / "back.mp4").string());
        const VideoPtr gone = Library().GetVideoMeta((rig.Storage() / "gone.mp4").string());
        const RecordPtr shared = Lists().GetFileInfo(ScrollViewType::Directory, back->PathOrUrl);

        back->LastProgressTime = 77;
        Library().DeleteVideo(back->PathOrUrl);
        Library().InsertVideoMeta(*back);
        Library().InsertVideoMeta(*gone);
        Library().DeleteVideo(gone->PathOrUrl);
        Settle(app);
        for (const auto list : {ScrollViewType::AllFiles, ScrollViewType::Directory}) {
            EXPECT_TRUE(Lists().GetFileInfo(list, back->PathOrUrl)) << EnumName(list);
            EXPECT_FALSE(Lists().GetFileInfo(list, gone->PathOrUrl)) << EnumName(list);
        }
        EXPECT_EQ(shared->As<MediaFileInfo>()->LastProgressTime, 77) << "whoever holds the record sees the change";
    });
}

TEST(LiveUpdates, BringNothingOutFromBehindThePin) {
    AppRig rig;
    rig.Run([](App& app) {
        ChannelScrollViewManager::Singleton()->SetShowHiddenFile(false);
        Settle(app);
        for (const bool isHidden : {false, true}) {
            const auto video = MakeRecord(fmt::format("/nowhere/{}.mp4", isHidden));
            const auto picture = MakeRecord<LocalPictureFileInfo>(fmt::format("/nowhere/{}.png", isHidden));
            video->UserSetType = 0;
            video->VideoFavouritedTime = 1;
            video->HiddenVideo = picture->HiddenVideo = isHidden;
            Library().InsertVideoMeta(*video);
            Library().InsertPictureMeta(*picture);
        }
        Settle(app);

        using testing::ElementsAre;
        EXPECT_THAT(AddressesOf(Lists().GetNeedShowList(ScrollViewType::AllFiles)), ElementsAre("/nowhere/false.mp4"));
        EXPECT_THAT(AddressesOf(Lists().GetNeedShowList(ScrollViewType::VrVideos)), ElementsAre("/nowhere/false.mp4"));
        EXPECT_THAT(AddressesOf(Lists().GetNeedShowList(ScrollViewType::LocalImage)),
                    ElementsAre("/nowhere/false.png"));
        EXPECT_THAT(AddressesOf(FavOrRecentMananger::Singleton()->GetFavInfoList()), ElementsAre("/nowhere/false.mp4"));
    });
}

TEST(LiveUpdates, ARowOfAServersFileStaysOutOfTheLocalViews) {
    AppRig rig;
    rig.Run([](App& app) {
        Settle(app);
        // As a media server's listing stores them, in a write whose rows are reported.
        const auto picture = MakeRecord<DLNAPictureFileInfo>("http://127.0.0.1:9/MediaItems/7.jpg");
        const auto video = MakeRecord<DLNAVideoFileInfo>("http://127.0.0.1:9/MediaItems/8.mp4");
        video->UserSetType = 0;
        Library().InsertPictureMeta(*picture);
        Library().InsertVideoMeta(*video);
        Library().InsertPictureMeta(*MakeRecord<LocalPictureFileInfo>("/nowhere/own.png"));
        Settle(app);

        using testing::ElementsAre;
        EXPECT_THAT(AddressesOf(Lists().GetNeedShowList(ScrollViewType::LocalImage)), ElementsAre("/nowhere/own.png"));
        EXPECT_THAT(AddressesOf(Lists().GetNeedShowList(ScrollViewType::AllFiles)), testing::IsEmpty());
        EXPECT_THAT(AddressesOf(Lists().GetNeedShowList(ScrollViewType::VrVideos)), testing::IsEmpty());
    });
}

TEST(LiveUpdates, AThumbnailThatCannotBeDecodedIsNotAskedForInEveryFrame) {
    BrowserRig rig;
    rig.AddFiles({"picture.png"});
    rig.Run([&](App& app) {
        Settle(app);
        const std::string url = (rig.Storage() / "picture.png").string();
        const std::vector<std::uint8_t> rubbish(100, 7);
        Library().InsertOrReplacePictureThumbnail(url, rubbish, ThumbnailType::PNG);
        Library().UpdatePictureMeta(url, DBPictureTableColumn::VideoPlayedTime, 1);
        FavOrRecentMananger::Singleton()->SetFavOrRecListFromDataBase();
        app.Click("ChannelLocalImages");
        Settle(app);

        // Every answer fills the tile, which would put its name back.
        for (const SceneObject* list : {&CurrentList().Object(), &app.Find("RecentlyScrollView")}) {
            Text& name = *Tile(app, "picture.png", *list).Slots().NameText;
            int fills = 0;
            int frames = 0;
            ASSERT_TRUE(app.Until([&] {
                fills += !name.GetText().empty();
                name.SetText({});
                return ++frames == 100;
            }));
            EXPECT_LE(fills, 3) << list->Name();
        }
    });
}

// Worth running under ThreadSanitizer.
TEST(LiveUpdates, ABurstArrivesWholeWhileTheUserScrollsAndClicks) {
    static constexpr int Changes = 20'000;
    AppRig rig;
    rig.Run([](App& app) {
        VideoInfoToolManager::Singleton()->IsAllowGetTumbnail = false;
        Settle(app);
        auto writer = std::async(std::launch::async, WriteBurst, Changes);
        do {
            app.PointAt(CurrentList().Object());
            app.PushStick({0, -1}, 0.5);
            app.Click("ListView");
            app.Click("Sort");
            app.Click(CurrentList().CurrentFileSortType() == FileSortType::Name ? "SortByDate" : "SortByName");
            app.Click("Sort");
            app.Click("GridView");
        } while (writer.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready ||
                 Lists().HasPendingChanges());
        writer.get();

        const RecordList shown = CurrentList().GetNeedShowList();
        EXPECT_EQ(shown.size(), Changes / 4);
        EXPECT_TRUE(std::ranges::all_of(
            shown, [](const RecordPtr& video) { return video->As<MediaFileInfo>()->LastProgressTime == 40; }));
    });
}

// A press and its release belong to the tile that was pressed, though the list changes in between and puts another
// under the pointer: the pressed record opens, or nothing where it has left the list.
TEST(LiveUpdates, ATileClickedWhileItsListChangesOpensWhatWasPressed) {
    BrowserRig rig;
    rig.AddFiles({"a.mp4", "m.mp4", "n.mp4"});
    rig.Run([&](App& app) {
        VideoInfoToolManager::Singleton()->IsAllowGetTumbnail = false;
        SortByName(app);
        ASSERT_TRUE(ComesToShow(app, {"a", "m", "n"}));
        const VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();

        app.PointAt(Tile(app, "n").Object());
        app.Hold();
        Library().DeleteVideo((rig.Storage() / "n.mp4").string());
        ASSERT_TRUE(ComesToShow(app, {"a", "m"}));
        app.Release();
        app.Advance(1);
        EXPECT_FALSE(player.CurrentMediaFileInfo()) << "the click has gone with its record";

        // While the trigger is down, a burst of rows comes, which sort before it by name, and the tile before goes, so
        // that the pressed tile moves away from under the pointer and another takes its place.
        app.PointAt(Tile(app, "m").Object());
        app.Hold();
        auto writer = std::async(std::launch::async, WriteBurst, 2000);
        Library().DeleteVideo((rig.Storage() / "a.mp4").string());
        ASSERT_TRUE(app.Until([&] {
            return writer.wait_for(std::chrono::seconds(0)) == std::future_status::ready &&
                   !Lists().HasPendingChanges() && NamesOn().size() > 2 && NamesOn().front() != "m";
        })) << testing::PrintToString(NamesOn());
        writer.get();
        app.Release();
        const std::string clicked = (rig.Storage() / "m.mp4").string();
        EXPECT_TRUE(app.Until(
            [&] { return player.CurrentMediaFileInfo() && player.CurrentMediaFileInfo()->PathOrUrl == clicked; }));
    });
}

}  // namespace
}  // namespace test
