/*
 * Plays real clips in the app to check which one comes next or before: at the ends of the list,
 * when shuffled, and when the list is empty or lacks the playing video. The fixture's Run makes
 * the clips, starts the app, clicks the second one listed and calls the test's script only when it
 * plays. Scripts name videos by their place in order, which is read from the list itself, so they
 * do not rely on how it is sorted.
 */
#include "Browsing.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/VideoFileManager.h"
#include "media/records/MediaFileInfo.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO {
namespace {

using namespace test;

/// Three videos beside a folder, of which the second in the list is playing when the script starts.
class PlayList : public testing::Test {
protected:
    void Run(const AppRig::Script& script) {
        const auto clip = Ffmpeg("-f lavfi -i color=s=64x36:r=5:d=600", rig.Storage() / "a.mkv");
        // The scan passes over videos below 131,072 bytes, so a smaller clip is padded to that
        // size and a larger one keeps its own. This comes before the copying so that the copies
        // are large enough too.
        std::filesystem::resize_file(clip, std::max<uintmax_t>(std::filesystem::file_size(clip), 1 << 17));
        for (const char* name : {"b.mkv", "c.mkv"}) std::filesystem::copy(clip, rig.Storage() / name);
        rig.beforeStart = [] { PlayerPrefsSetting::SetControllerTutorialShow(); };

        rig.Run([&](App& app) {
            app.Click("HomeDirectoryTab");
            ASSERT_TRUE(Lists(app, {"ZORVIX", "a.mkv", "b.mkv", "c.mkv"}));
            order = ListedNames();
            std::erase(order, "ZORVIX");
            ClickTile(app, order[1]);
            ASSERT_TRUE(Plays(app, order[1]));
            script(app);
        });
    }

    static VideoFileManager& List() { return *VideoFileManager::Singleton(); }
    static VideoPlayerCtrl& Player() { return *VideoPlayerCtrl::Singleton(); }

    // A file that is current but not yet in the PLAYING state does not count.
    static bool Plays(App& app, const std::string& name) {
        return app.Until([&] {
            const MediaPtr& playing = Player().CurrentMediaFileInfo();
            return playing && playing->FileName() == name && Player().CurrentState() == VideoplayerState::PLAYING;
        });
    }

    AppRig rig;
    std::vector<std::string> order;
};

TEST_F(PlayList, WrapsRoundUnlessLoopingIsOff) {
    Run([&](App& app) {
        EXPECT_EQ(List().CurrentPlayList().size(), 3u);
        Player().SetCurrentVideoLoopType(VideoLoopType::NoLoop);
        List().PlayNextVideoFile();
        ASSERT_TRUE(Plays(app, order[2]));
        List().PlayNextVideoFile();
        EXPECT_EQ(TipsManager::Singleton()->ShownText(), "This is the last one");

        Player().SetCurrentVideoLoopType(VideoLoopType::ListLoop);
        List().PlayNextVideoFile();
        ASSERT_TRUE(Plays(app, order[0]));
        List().PlayPreviousVideoFile();
        EXPECT_TRUE(Plays(app, order[2]));
    });
}

TEST_F(PlayList, PreviousStartsAgainWhatHasPlayedForAWhile) {
    Run([&](App& app) {
        // The clip lasts 600 seconds. Being well into it, Previous goes back to its start instead
        // of moving on to order[0].
        Player().Seek(300);
        ASSERT_TRUE(app.Until([] { return Player().CurrentPosition() > 200; }));
        List().PlayPreviousVideoFile();
        ASSERT_TRUE(app.Until([] { return Player().CurrentPosition() < 200; }));
        EXPECT_TRUE(Plays(app, order[1]));
    });
}

TEST_F(PlayList, ShufflingGoesOnFromWhatIsPlayingAndPlaysEachOnce) {
    Run([&](App& app) {
        Player().SetCurrentVideoNextType(VideoNextType::DisorderNext);
        RecordList shuffled = List().CurrentPlayList();
        // Turns a copy of the shuffled list until the playing video is first, so the next ones
        // must be 1, 2 and then 0 again. With b playing in c, b, a, the copy becomes b, a, c.
        std::ranges::rotate(shuffled, std::ranges::find(shuffled, order[1], &BaseFileInfo::FileName));
        for (const int index : {1, 2, 0}) {
            List().PlayNextVideoFile();
            ASSERT_TRUE(Plays(app, shuffled[index]->FileName()));
        }
    });
}

TEST_F(PlayList, APositionOutsideTheListCountsAsTheFirstAndAnEmptyListPlaysNothing) {
    Run([&](App& app) {
        const RecordPtr last = List().CurrentPlayList().back();
        List().SetCurrentPlayList({});
        List().PlayNextVideoFile();
        List().PlayPreviousVideoFile();
        // Lets the app go on before looking, so that a video started by mistake could show itself.
        app.Advance(1);
        ASSERT_TRUE(Plays(app, order[1]));

        // The playing video is not in this list. Its position then counts as the first, which in a
        // list of one is also the last.
        List().SetCurrentPlayList({last});
        EXPECT_TRUE(List().IsLastVideoFile());
        List().PlayNextVideoFile();
        EXPECT_TRUE(Plays(app, order[2]));
    });
}

}  // namespace
}  // namespace RidizuZO
