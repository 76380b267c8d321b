/*
 * Takes a player through loads, stops, pauses and failures and checks the exact series of reports
 * that comes out. The eof-reached reports carry most of it: 0 says that a file has begun to play,
 * and other values say how a load ended. Lists are compared whole, so a report too many fails a
 * test as surely as one that is missing.
 */
#include <gmock/gmock.h>

#include "platform/native/player/PlayerRig.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Values of eof-reached. A load that fails before it plays reports its end without a Playing
// before it.
constexpr int Playing = 0, Ended = 1, Stopped = 3, Failed = 5;

class PlayerSession : public testing::Test {
protected:
    bool HasEnds(std::size_t count) {
        // Ends are all reports but Playing, counted since the rig was made and not since the last
        // load: 0, 1, 0, 1 holds two.
        return player.Until([&] {
            const auto reports = player.Reported("eof-reached");
            return reports.size() - std::ranges::count(reports, Playing) >= count;
        });
    }

    test::PlayerRig player;
};

TEST_F(PlayerSession, EveryFileIsReportedInFullEvenWhenItIsLikeTheLast) {
    EXPECT_EQ(player.Reported("texture").size(), 2);  // Made at start, and made again in the linear format.
    // There is no file yet, so neither call may leave a report; the full lists below would show
    // it.
    player->Stop();
    player->CyclePause();
    const std::string clip = player.MakePlain("clip.mp4", 1);
    for (int round = 1; round <= 2; ++round) {
        player.Open(clip);
        ASSERT_TRUE(HasEnds(round));
    }
    EXPECT_THAT(player.Reported("eof-reached"), ElementsAre(Playing, Ended, Playing, Ended));
    // The second round brings the same values again. They must be reported all the same, or an app
    // could not tell that a new file has come.
    EXPECT_THAT(player.Reported("width"), ElementsAre(160, 160));
    EXPECT_THAT(player.Reported("duration"), ElementsAre(1, 1));
    EXPECT_THAT(player.Reported("pause"), ElementsAre(0, 0));
    EXPECT_EQ(player.Reported().trackLists.size(), 2);
    EXPECT_THAT(player.Reported().errors, IsEmpty());
    EXPECT_GT(player->FramesDrawn(), 4);
}

TEST_F(PlayerSession, AHundredLoadsAndStopsEachEndOnceAndTheLastFilePlays) {
    const std::string first = player.MakePlain("first.mp4", 20);
    const std::string last = player.MakePlain("last.mp4", 30);
    for (int round = 0; round < 100; ++round) {
        player->LoadFile(first);
        std::this_thread::sleep_for(std::chrono::microseconds(round * round * 3));  // To meet it at every stage.
        // Every fourth round leaves its file for the next load to replace, and that counts as a
        // stop too, so 100 loads give 100 Stopped. The last round, 99, does stop.
        if (round % 4 != 0) player->Stop();
    }
    player->LoadFile(last, 25);
    // The position has to move beyond the start at 25, which shows that the file really plays.
    ASSERT_TRUE(player.Until([&] { return player.Reported().position > 25.2; }));

    const auto reports = player.Reported("eof-reached");
    EXPECT_EQ(std::ranges::count(reports, Stopped), 100);
    // How many loads got as far as playing depends on timing, but whatever is not a stop must be a
    // start, never an Ended or Failed.
    EXPECT_EQ(std::ranges::count(reports, Playing), reports.size() - 100);
    EXPECT_EQ(reports.back(), Playing);
    // The length tells the two files apart: 30 seconds is the last one, 20 the first.
    EXPECT_EQ(player.Reported("duration").back(), 30);
}

TEST_F(PlayerSession, AFileThatCannotPlayFailsOnce) {
    test::WriteFile(player.Path("empty.mp4"), "");
    test::WriteFile(player.Path("noise.mp4"), std::string(5000, '\x9c'));
    std::size_t loads = 0;
    for (const char* name : {"empty.mp4", "noise.mp4", "gone.mp4"}) {
        player->LoadFile(player.Path(name));
        // Waits for one more end per file. The full list at the end would show a second report for
        // the same failure.
        ASSERT_TRUE(HasEnds(++loads)) << name;
    }
    player.Open(player.MakePlain("good.mp4", 9));
    EXPECT_THAT(player.Reported("eof-reached"), ElementsAre(Failed, Failed, Failed, Playing));
}

TEST_F(PlayerSession, APauseEndsWithItsFileButLoopPointsAndThePositionOutlastAStop) {
    const std::string clip = player.MakePlain("clip.mp4", 20);
    player.Open(clip);
    player->CyclePause();
    player.SeekTo(7);
    // Sets the first loop point at the current position, about 7 seconds, which is looked up again
    // after the reload.
    player->CommandAsync({"ab-loop"});
    player->Stop();
    ASSERT_TRUE(HasEnds(1));
    EXPECT_NEAR(player.Reported().position, 7, 0.15);

    player.Open(clip);
    // The three reports are the first opening, the pause, and the second opening, which plays
    // again without being told to.
    ASSERT_TRUE(player.Until([&] { return player.Reported("pause").size() == 3; }));
    EXPECT_THAT(player.Reported("pause"), ElementsAre(0, 1, 0));
    EXPECT_THAT(player->GetPropertyString("ab-loop-a").value_or(""), testing::StartsWith("7."));
}

TEST_F(PlayerSession, AnAddedTrackWaitsForItsFileAndChoosingItReportsNoNewList) {
    test::WriteFile(player.Path("far.srt"), "1\n00:00:00,000 --> 00:00:09,000\nHello\n");
    // Loaded without waiting, so that the subtitle is added while the file may still be opening.
    player->LoadFile(player.MakePlain("clip.mp4", 9));
    player->CommandAsync({"sub-add", player.Path("far.srt"), "auto"});
    // One list comes with the file and a second with the added track; choosing the track later
    // must not bring a third.
    ASSERT_TRUE(player.Until([&] { return player.Reported().trackLists.size() == 2; }));
    const Track added = player.Reported().trackLists.back().back();
    EXPECT_EQ(added.type, "sub");
    EXPECT_TRUE(added.external);

    EXPECT_TRUE(player->SetOptionString("sub", "1"));
    ASSERT_TRUE(player.Until([&] { return player.Reported().subtitleText == "Hello"; }));
    EXPECT_EQ(player->GetPropertyInt("sid"), 1);
    EXPECT_EQ(player.Reported().trackLists.size(), 2);
}

TEST_F(PlayerSession, SoundThatCannotBeDecodedIsAnErrorWhileThePicturePlaysOn) {
    std::string bytes =
        test::ReadFile(player.Make("clip.mkv", "-f lavfi -i color=s=64x64:d=9 -f lavfi -i sine=d=9 -c:a flac"));
    // Both names have six letters, so every size and offset in the file still holds and only the
    // codec becomes unknown.
    test::WriteFile(player.Path("clip.mkv"), bytes.replace(bytes.find("A_FLAC"), 6, "A_NONE"));
    player.Open(player.Path("clip.mkv"));
    ASSERT_TRUE(player.Until([&] { return player.Reported().position > 0.3; }));
    EXPECT_THAT(player.Reported().errors, ElementsAre(MpvPlayErrorEvent::AudioError));
}

}  // namespace
}  // namespace platform
