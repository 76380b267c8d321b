#include <atomic>
#include <thread>

#include "browser/BrowserRig.h"
#include "browser/history/FavOrRecentScrollView.h"
#include "foundation/jobs/CoroutineManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/InterfaceAnimation.h"

namespace test {
namespace {

void WaitUntilPlaying(App& app, const std::string& name) {
    ASSERT_TRUE(app.Until([&] {
        const VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
        return player.CurrentMediaFileInfo() && player.CurrentMediaFileInfo()->FormatedName == name &&
               player.CurrentState() == VideoplayerState::PLAYING;
    }));
    app.Advance(1);
}

void ClickOnPlayPanel(App& app, std::string_view button) {
    if (!App::Shows(button)) app.ClickBeside();
    app.Click(button);
}

Job<> Nothing() {
    co_return;
}

void GoHome(App& app) {
    app.PressBack();
    ASSERT_TRUE(app.Until([] { return InterfaceAnimation::Singleton()->IsInHomeInterface(); }));
}

class History : public testing::Test {
protected:
    History() {
        rig.AddFiles({"a.mp4", "b.mp4", "c.mp4"});
        rig.beforeStart = [] { PlayerPrefsSetting::SetControllerTutorialShow(); };
    }

    BrowserRig rig;
};

TEST_F(History, WhatWasPlayedLastHeadsTheRecents) {
    rig.Run([](App& app) {
        const SceneObject& recents = app.Find("RecentlyScrollView");
        ClickTile(app, "b");
        WaitUntilPlaying(app, "b");
        GoHome(app);
        EXPECT_TRUE(ComesToShow(app, {"b"}, recents));

        app.Click(Tile(app, "b", recents).Object(), {0.2f, 0.5f});
        WaitUntilPlaying(app, "b");
        ClickOnPlayPanel(app, "DirButton");
        ClickTile(app, "c");
        WaitUntilPlaying(app, "c");
        GoHome(app);
        EXPECT_TRUE(ComesToShow(app, {"c", "b"}, recents));

        app.Click("RecentlyCleanUp");
        app.PressBack();
        EXPECT_FALSE(App::Shows("RecentlyClearUp"));
        EXPECT_EQ(Library().GetHistoryVideoNum(), 2);
        app.Click("RecentlyCleanUp");
        app.Click("RecentlyClearUpConfirm");
        EXPECT_TRUE(ComesToShow(app, {}, recents));
        EXPECT_EQ(Library().GetHistoryVideoNum(), 0);
    });
}

// The list is read from the library each time it is shown, and the worker calls back the newest of the jobs that are
// done first. Here a read finishes, a film is played, the list is read again, and another job stands between the two,
// so that the first read is called back after the second, with what the library held before.
TEST_F(History, AReadOfTheRecentsThatIsCalledBackLateDoesNotUndoALaterOne) {
    rig.Run([&](App& app) {
        Settle(app);
        const SceneObject& list = app.Find("RecentlyScrollView");
        RecentlyScrollView& recents = list.Require<RecentlyScrollView>();
        const std::string played = (rig.Storage() / "b.mp4").string();
        std::atomic<bool> isDone = false;

        const auto firstRead = [&]() -> Job<> {
            recents.SetListFromDataBase();
            co_return;
        };
        // Called back by the worker right after the first read, which was queued after it and so went first.
        const auto playAndReadAgain = [&] {
            Library().UpdateVideoMeta(played, DBVideoTableColumn::VideoPlayedTime, ticks::LocalNow());
            CoroutineManager::StartCoroutine(
                Nothing(), {.onSucceed = [&] { isDone = true; }, .priority = CoroutinePriority::ReadDB});
            recents.SetListFromDataBase();
        };
        CoroutineManager::StartCoroutine(firstRead(),
                                         {.onSucceed = playAndReadAgain, .priority = CoroutinePriority::ReadDB});
        // The main thread stays out of the way meanwhile: the lists are its own.
        ASSERT_TRUE(Eventually([&] { return isDone.load(); }));

        EXPECT_TRUE(ComesToShow(app, {"b"}, list));
    });
}

// A new thumbnail comes with the film's record as it was read with the picture. Read before the film was played, and
// taken only after History has been read again, that record must not take the film out of it.
TEST_F(History, AThumbnailReadBeforeAFilmWasPlayedLeavesItInTheRecents) {
    rig.Run([&](App& app) {
        Settle(app);
        const SceneObject& list = app.Find("RecentlyScrollView");
        const std::string film = (rig.Storage() / "b.mp4").string();
        const TempFolder folder;
        const std::string file = ReadFile(Ffmpeg("-f lavfi -i color=green:64x36 -frames:v 1", folder / "b.png"));
        const std::vector<uint8_t> png(file.begin(), file.end());

        // No frame runs meanwhile, so each change is read back soon after it is written and then waits to be taken.
        Library().InsertOrReplaceVideoThumbnail(film, png, ThumbnailType::PNG);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Library().UpdateVideoMeta(film, DBVideoTableColumn::VideoPlayedTime, ticks::LocalNow());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // The worker reads History, and calls it back before this job, which comes last of all.
        std::atomic<bool> isRead = false;
        list.Require<RecentlyScrollView>().SetListFromDataBase();
        CoroutineManager::StartCoroutine(
            Nothing(), {.onSucceed = [&] { isRead = true; }, .priority = CoroutinePriority::DownLoadThumbnail});
        ASSERT_TRUE(Eventually([&] { return isRead.load(); }));

        EXPECT_TRUE(ComesToShow(app, {"b"}, list));
        Settle(app);
        EXPECT_EQ(NamesOn(list), Names{"b"});
    });
}

TEST_F(History, FavouritesAreSetRemovedAndCleared) {
    rig.Run([](App& app) {
        app.Click("FavoriteTab");
        for (const char* name : {"a", "b", "c"}) {
            ClickTile(app, name);
            WaitUntilPlaying(app, name);
            ClickOnPlayPanel(app, "FavoriteButton");
            GoHome(app);
        }
    });
    rig.Run([](App& app) {
        const SceneObject& favourites = app.Find("FavoriteScrollView");
        EXPECT_TRUE(ComesToShow(app, {"c", "b", "a"}, favourites));

        app.PointAt(Tile(app, "b", favourites).Object());
        app.Click("HistoryItemRemove");
        EXPECT_TRUE(ComesToShow(app, {"c", "a"}, favourites));

        app.Click("RecentlyCleanUp");
        app.Click("RecentlyClearUpConfirm");
        app.Find("FavoriteScrollView/ImageBackGround");
        EXPECT_EQ(Library().GetFavoriteVideoNum(), 0);
        EXPECT_EQ(Library().GetHistoryVideoNum(), 3);
    });
}

}  // namespace
}  // namespace test
