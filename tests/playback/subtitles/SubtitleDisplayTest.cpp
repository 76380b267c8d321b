/*
 * Plays a grey film with a subtitle file beside it and checks when cues show, on which kinds of
 * screen, and how the tracks panel changes them. A test opens the film, waits until the player has
 * listed the subtitle file, chooses it and then seeks into or between cues. Cues are judged both
 * by the scene object that carries them and by counting bright pixels in the rendered view. Text
 * cues and bitmap cues have the same times, so one set of checks serves both.
 */
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/VideoFileManager.h"
#include "platform/render/Camera.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/VideoTextureManager.h"
#include "playback/screen/Viewing.h"
#include "playback/subtitles/SubtitleUpdateScript.h"
#include "shell/InterfaceAnimation.h"
#include "support/MediaBytes.h"

namespace RidizuZO {
namespace {

using namespace test;

/// Two cues on a grey film, whose frame has neither white nor yellow.
class SubtitleDisplay : public testing::Test {
protected:
    SubtitleDisplay() {
        rig.stage.headset.eyeSize = {960, 540};
        // The settings must be in place before the app starts. WhitePixels has to find exactly
        // none without a cue, so no reflected light may brighten the view.
        rig.beforeStart = [] {
            PlayerPrefsSetting::SetReflectedLights(0);
            PlayerPrefsSetting::SetContinueWatch(false);
        };
        film = StillVideo("color=0x808080:s=320x180:r=1", folder / "film.mkv");
        WriteFile(folder / "film.srt",
                  "1\n00:00:02,000 --> 00:00:20,000\nGood evening\n\n2\n00:00:40,000 --> 00:00:50,000\nGood night\n");
    }

    static VideoPlayerCtrl& Player() { return *VideoPlayerCtrl::Singleton(); }

    /// Once the player has found the subtitle file.
    static void ChooseTheFile(App& app) {
        // With one subtitle file the list comes to two entries, so this count tells that the file
        // has been found.
        ASSERT_TRUE(app.Until(
            [] { return VideoFileManager::Singleton()->GetCorrespondList(ScrollViewType::Subtitles)->size() == 2; }));
        Player().SetCurSubtitleId(1);
    }

    /// Whether the cue of that moment shows once the player is there.
    static bool ShowsAt(App& app, double seconds, bool shows) {
        // The result tells whether the expectation came true, not whether a cue shows: with false
        // it is true once the cue is gone. Position and cue are tested together, so a cue left
        // from before the seek does not count. The film has one frame a second, hence the wide
        // tolerance.
        Player().Seek(seconds);
        return app.Until([&] {
            return std::abs(Player().CurrentPositionDouble() - seconds) < 1.5 && App::Shows("SubtitleLeft") == shows;
        });
    }

    /// How many pixels of the lower half of the left eye's view, below the stars, are the subtitles' white or
    /// yellow.
    static int WhitePixels(App& app) {
        const platform::Snapshot view = app.Look();
        int count = 0;
        // Rows of this view count from the bottom, so the first half of them is the lower half.
        for (int y = 0; y < view.size.y / 2; ++y) {
            for (int x = 0; x < view.size.x; ++x) {
                const Color pixel = view.At(x, y);
                // White and yellow are both high in red and green, so blue is not looked at. The
                // film's grey is about 0.5.
                count += std::min(pixel.r, pixel.g) > 0.8f;
            }
        }
        return count;
    }

    static void OpenTracksPanel(App& app) {
        // Each click is made only if its panel is not up yet, so this can be called again with the
        // panel open.
        if (!App::Shows("ManipulatorRoot")) app.ClickBeside();
        app.Step();
        if (!App::Shows("SubtitlesAndAudioTracks")) app.Click("SubtitlesAndTracks");
    }

    /// Lets the subtitle be seen by both eyes without the panels in the way.
    static void HidePanels(App& app) {
        InterfaceAnimation::Singleton()->SetIsPlayUIShow(false);
        app.Advance(1);
    }

    AppRig rig;
    TempFolder folder;
    std::filesystem::path film;
};

TEST_F(SubtitleDisplay, ACueShowsOnlyInItsTimeOnFlatCurvedAndSurroundingScreens) {
    struct Screen {
        const char* name;
        int layoutClass;
        bool isCurved;
        bool isBitmap = false;
    };
    // The bitmap cases must stay last, because they delete the text file that the others read.
    for (const auto& [name, layoutClass, isCurved, isBitmap] :
         {Screen{"flat", 2, false}, Screen{"curved", 2, true}, Screen{"360", 1, false},
          Screen{"flat with bitmaps", 2, false, true}, Screen{"360 with bitmaps", 1, false, true}}) {
        SCOPED_TRACE(name);
        if (isBitmap) {
            // Removing a file that is already gone is no error, so the second bitmap case passes
            // here as well.
            std::filesystem::remove(folder / "film.srt");
            WriteFile(folder / "film.sup", BitmapSubtitles(std::to_array<BitmapCue>({{2, 20}, {40, 50}})));
        }
        rig.Run([&](App& app) {
            Watch(app, VideoAs(film, layoutClass));
            VideoTextureManager::Singleton()->SetIsCurveScreen(isCurved);
            // A file beside the video is no default track: the panel chooses it, as below.
            ChooseTheFile(app);
            HidePanels(app);

            ASSERT_TRUE(ShowsAt(app, 5, true));
            app.Advance(0.5);
            EXPECT_GT(WhitePixels(app), 60);
            // Below the middle of the picture, and in front of it.
            const SceneObject& subtitle = app.Find("SubtitleLeft");
            const SceneObject& head = Camera::Main()->Object();
            EXPECT_LT(subtitle.Position().y, head.Position().y);
            EXPECT_GT(glm::dot(subtitle.Position() - head.Position(), head.Forward()), 0);

            // 30 s lies between the cues, which end at 20 s and start at 40 s.
            ASSERT_TRUE(ShowsAt(app, 30, false));
            EXPECT_EQ(WhitePixels(app), 0);
            ASSERT_TRUE(ShowsAt(app, 45, true));
        });
    }
}

TEST_F(SubtitleDisplay, TheTracksPanelChoosesTheTrackSizeAndDelay) {
    rig.Run([&](App& app) {
        Watch(app, VideoAs(film, 2));
        // A cue is due at 4 s, but no track has been chosen yet.
        EXPECT_TRUE(ShowsAt(app, 4, false));
        ASSERT_TRUE(app.Until(
            [] { return VideoFileManager::Singleton()->GetCorrespondList(ScrollViewType::Subtitles)->size() == 2; }));
        OpenTracksPanel(app);
        app.Click("SubtitleTrack1");
        EXPECT_TRUE(ShowsAt(app, 5, true));

        app.Click("SubtitleOff");
        EXPECT_TRUE(ShowsAt(app, 6, false));
        const int track = Player().CurSubtitleId();
        EXPECT_LT(track, 0);
        app.Click("SubtitleTrack1");
        EXPECT_TRUE(ShowsAt(app, 7, true));

        const auto height = [&] {
            app.Advance(0.5);
            // The cue has to stay up while its height is read; from 7 s it has 13 seconds left.
            return std::abs(app.Find("SubtitleLeft").WorldScale().y);
        };
        const float normal = height();
        OpenTracksPanel(app);
        app.Click("TrackSettings");
        app.Click("SubtitleSizeMax");
        EXPECT_EQ(SubtitleUpdateScript::Singleton()->TextSizeType(), SubtitleSizeItem::Max);
        // Both sizes are compared with the normal height, not with each other.
        ASSERT_TRUE(app.Until([&] { return height() > normal * 1.15f; }));
        app.Click("SubtitleSizeMini");
        ASSERT_TRUE(app.Until([&] { return height() < normal * 0.8f; }));

        // The second cue has ended at 50 s; a delay of two seconds shows it then.
        EXPECT_TRUE(ShowsAt(app, 51, false));
        app.Click("SubtitleMuchLater");
        app.Click("SubtitleMuchLater");
        // Two clicks make two seconds, so the second cue now runs from 42 s to 52 s and covers 51
        // s.
        EXPECT_FLOAT_EQ(Player().SubtitleOffsetTime(), 2);
        EXPECT_TRUE(ShowsAt(app, 51, true));
        app.Click("SubtitleDelayReset");
        EXPECT_TRUE(ShowsAt(app, 51.2, false));
    });
}

TEST_F(SubtitleDisplay, ABrokenSubtitleFileNeverStopsTheFilm) {
    // This replaces the good file from the constructor before the app starts. The byte 0xFE never
    // occurs in UTF-8, and the time line after it is cut short.
    WriteFile(folder / "film.srt", std::string(2000, '\xfe') + "\n00:00:0x --> \n\n\x01\x02");
    rig.Run([&](App& app) {
        Watch(app, VideoAs(film, 2));
        Player().Seek(5);
        // Getting from 5 s past 7 s shows that the film really runs on, which the state alone
        // would not prove.
        EXPECT_TRUE(app.Until([&] { return Player().CurrentPositionDouble() > 7; }));
        EXPECT_EQ(Player().CurrentState(), VideoplayerState::PLAYING);
        EXPECT_EQ(WhitePixels(app), 0);
    });
}

}  // namespace
}  // namespace RidizuZO
