#include "controls/ControlsRig.h"
#include "controls/CurrentMedia.h"
#include "controls/transport/ProgressBarEvent.h"
#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "media/records/YoutubeRecords.h"
#include "rooms/MultiPlayerManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/widgets/SpriteButton.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO {
namespace {

using enum VideoplayerState;
using PlayPanel = ControlsRig;

TEST_F(PlayPanel, PausesSeeksAndTellsTheTime) {
    rig.Run([&](App& app) {
        Play(app, "first");
        ShowPanel(app);
        EXPECT_EQ(TextOf(app, "VideoName"), "first");
        app.Click("PlayPause");
        ASSERT_TRUE(Becomes(app, PAUSED));

        app.Click(app.Find("SeekBar/Background"), {0.255f, 0.5f});
        ASSERT_TRUE(Reaches(app, 25.5, 0.49));
        app.Step();
        EXPECT_EQ(TextOf(app, "CurrentTime"), "00:00:25");
        EXPECT_EQ(TextOf(app, "VideoLength"), "00:01:40");
        app.Click("VideoLength");
        EXPECT_EQ(TextOf(app, "VideoLength"), "00:01:15");

        app.Drag(app.Find("SeekBar/Background"), {0.25f, 0.5f}, {0.6f, 0.5f});
        EXPECT_TRUE(Reaches(app, 60)) << "Even a drag of under 0.2 s ends where it was let go";
        EXPECT_EQ(Player().CurrentState(), PAUSED);
    });
}

TEST_F(PlayPanel, ADragPausesUntilItEndsOrThePanelHides) {
    rig.Run([&](App& app) {
        Play(app, "first");
        for (bool hides : {false, true}) {
            ShowPanel(app);
            SceneObject& bar = app.Find("SeekBar/Background");
            app.PointAt(bar, {0.1f, 0.5f});
            app.Hold();
            app.SweepTo(App::PointOf(bar, {0.5f, 0.5f}));
            ASSERT_TRUE(Becomes(app, PAUSED));
            ASSERT_TRUE(Reaches(app, 50));

            hides ? InterfaceAnimation::Singleton()->SetIsPlayUIShow(false) : app.Release();
            EXPECT_FALSE(ProgressBarEvent::Singleton()->IsProgressBarDragging());
            EXPECT_TRUE(Becomes(app, PLAYING));
        }
    });
}

TEST_F(PlayPanel, ALoopRepeatsAndConfinesSeeking) {
    rig.Run([&](App& app) {
        Play(app, "first");
        const auto markAt = [&](float fraction, std::string_view button) {
            app.Click(app.Find("SeekBar/Background"), {fraction, 0.5f});
            ASSERT_TRUE(Reaches(app, fraction * 100));
            app.Click(Setting(app, button));
        };
        ShowPanel(app);
        app.Click("PlayPause");
        Setting(app, "LoopB");
        EXPECT_TRUE(IsDisabled(app, "LoopB"));
        markAt(0.4f, "LoopA");
        markAt(0.2f, "LoopB");

        app.Click(app.Find("SeekBar/Background"), {0.38f, 0.5f});
        ASSERT_TRUE(Reaches(app, 38));
        app.Click(app.Find("SeekBar/Background"), {0.8f, 0.5f});
        app.Click("PlayPause");
        EXPECT_TRUE(Reaches(app, 21));

        app.Click(Setting(app, "LoopClear"));
        app.Click(app.Find("SeekBar/Background"), {0.38f, 0.5f});
        EXPECT_TRUE(Reaches(app, 43));
    });
}

TEST_F(PlayPanel, GesturesWorkWithoutIt) {
    rig.Run([&](App& app) {
        Play(app, "first");
        app.PointAt({0, 1, 0.2f});
        app.Hold();
        app.Release();
        app.Click();
        ASSERT_TRUE(Becomes(app, PAUSED));

        const double start = std::floor(Player().CurrentPosition());
        app.Input().controllers.right.stick = {1, 0};
        ASSERT_TRUE(Reaches(app, start + 10, 0.3));
        EXPECT_TRUE(App::Shows("ForwardControlTip"));
        app.PushStick({}, 0.1);
        EXPECT_FALSE(App::Shows("ForwardControlTip"));
        app.PushStick({-1, 0}, 0.1);
        EXPECT_TRUE(Reaches(app, start + 5, 0.3));
    });
}

TEST_F(PlayPanel, NextAndPreviousStepThroughTheList) {
    rig.Run([&](App& app) {
        ASSERT_TRUE(app.Until([] { return App::Shows("FileItem(Clone)"); }));
        app.Advance(2);
        app.Click("FileItem(Clone)");
        ASSERT_TRUE(Becomes(app, PLAYING));
        app.Advance(1);
        ShowPanel(app);
        const std::string name = TextOf(app, "VideoName");
        app.Click("NextMedia");
        ASSERT_TRUE(app.Until(
            [&] { return Player().CurrentMediaFileInfo() && Player().CurrentMediaFileInfo()->FormatedName != name; }));
        ASSERT_TRUE(Becomes(app, PLAYING));
        ShowPanel(app);
        EXPECT_NE(TextOf(app, "VideoName"), name);
        app.Advance(1);
        app.Click("PreviousMedia");
        EXPECT_TRUE(app.Until(
            [&] { return Player().CurrentMediaFileInfo() && Player().CurrentMediaFileInfo()->FormatedName == name; }));
    });
}

TEST_F(PlayPanel, GoingHomeLeavesNoButtonSelected) {
    rig.Run([&](App& app) {
        Play(app, "first");
        ShowPanel(app);
        app.Click("HomeButton");
        ASSERT_TRUE(app.Until([] { return InterfaceAnimation::Singleton()->IsInHomeInterface(); }));
        Play(app, "second");
        ShowPanel(app);
        EXPECT_FALSE(app.Find("HomeButton").Require<SpriteButton>().IsSelected());
    });
}

TEST_F(PlayPanel, VolumeMuteAndBoostAreHeard) {
    rig.Run([&](App& app) {
        PlayerPrefsSetting::SetVolumeGainTipHadShow();
        Play(app, "first");
        ShowPanel(app);
        app.Click("Volume8");
        const double full = Loudness(app);
        EXPECT_GT(full, 0.03);
        ActionManager::OnScrollVolume.Raise(true);
        app.Step();
        EXPECT_EQ(TipsManager::Singleton()->ShownText(), Caption("Tips Max Volume"_term).Resolve());

        app.Click("Volume4");
        const double half = Loudness(app);
        EXPECT_LT(half, full * 0.7);
        app.Click("Mute");
        EXPECT_EQ(Loudness(app), 0);
        app.Click("Mute");
        EXPECT_NEAR(Loudness(app), half, half * 0.1);
        app.Click(Setting(app, "VolumeGain"));
        EXPECT_TRUE(app.Until([&] { return Loudness(app) > half * 1.3; }));
    });
}

TEST_F(PlayPanel, AGuestOfARoomCannotChangePlayback) {
    rig.Run([&](App& app) {
        Play(app, "first");
        MultiPlayerManager::Singleton()->SetEnterRoomStatus(PlayerEnterRoomStatus::InRoom);
        OpenAdvancedSettings(app);
        for (const char* button : {"PlayPause", "NextMedia", "LoopA", "LoopType", "NextType", "Speed/Add"}) {
            EXPECT_TRUE(IsDisabled(app, button)) << button;
        }
        app.Drag(app.Find("SeekBar/Background"), {0.7f, 0.5f}, {0.9f, 0.5f});
        Loudness(app);
        EXPECT_LT(Player().CurrentPosition(), 60);

        MultiPlayerManager::Singleton()->OnRoomVideoPlaybackSpeedChanged.Raise(5);
        EXPECT_EQ(TextOf(app, "Speed/Value"), "1.5");
        EXPECT_EQ(Player().CurrentVideoPlaybackSpeedIndex(), 5);
    });
}

TEST_F(PlayPanel, AGuestWhoPressesAControlOfPlaybackIsToldWhyAndTheOwnerUsesIt) {
    rig.Run([&](App& app) {
        Play(app, "first");
        MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
        rooms.SetEnterRoomStatus(PlayerEnterRoomStatus::InRoom);
        const int speed = Player().CurrentVideoPlaybackSpeedIndex();
        const std::string why = Caption("Tips Room Owner Controls Playback"_term).Resolve();
        const auto pressShowsWhy = [&](SceneObject& control) {
            // Another toast first, so that each press is seen to bring its own.
            TipsManager::Singleton()->ShowTips("Tips Max Volume"_term, TipLevel::Normal);
            app.Click(control);
            app.Step();
            return TipsManager::Singleton()->IsShowing() && TipsManager::Singleton()->ShownText() == why;
        };
        // A guest may pick the room's video where anyone may, but playback stays the owner's.
        for (const bool anyoneMayChangeTheVideo : {false, true}) {
            SCOPED_TRACE(anyoneMayChangeTheVideo);
            rooms.AnyoneMayChangeVideo = anyoneMayChangeTheVideo;
            ShowPanel(app);
            for (const char* control : {"PlayPause", "PreviousMedia", "NextMedia", "SeekBar/Background"}) {
                EXPECT_TRUE(pressShowsWhy(app.Find(control))) << control;
            }
            for (const char* control : {"LoopA", "LoopB", "LoopClear", "LoopType", "NextType", "Speed/Sub", "Speed/Add",
                                        "Speed/Slider/Background"}) {
                EXPECT_TRUE(pressShowsWhy(Setting(app, control))) << control;
            }
            app.ClickBeside();
            app.Advance(1);
        }
        EXPECT_EQ(Player().CurrentState(), PLAYING);
        EXPECT_EQ(Player().CurrentMediaFileInfo()->FormatedName, "first");
        EXPECT_EQ(Player().CurrentVideoPlaybackSpeedIndex(), speed);

        rooms.IsOwner = true;
        ShowPanel(app);
        TipsManager::Singleton()->ShowTips("Tips Max Volume"_term, TipLevel::Normal);
        app.Click("PlayPause");
        EXPECT_TRUE(Becomes(app, PAUSED));
        app.Click(app.Find("SeekBar/Background"), {0.6f, 0.5f});
        EXPECT_TRUE(Reaches(app, 60, 0.6));
        EXPECT_NE(TipsManager::Singleton()->ShownText(), why);
    });
}

TEST_F(PlayPanel, NoControlFailsWithoutAMedium) {
    rig.Run([&](App& app) {
        Play(app, "first", FlatSideBySide);
        Player().Stop();
        ASSERT_TRUE(Becomes(app, CLOSED));
        OpenAdvancedSettings(app);
        PlayerPrefsSetting::SetVolumeGainTipHadShow();

        console::SetSink([](console::Severity severity, std::string_view text) {
            if (severity == console::Severity::Error) ADD_FAILURE() << text;
        });
        app.Drag(app.Find("SeekBar/Background"), {0.2f, 0.5f}, {0.8f, 0.5f});
        const auto buttons = app.Find("ManipulatorRoot").GetAllInChildren<SpriteButton>();
        ASSERT_GT(buttons.size(), 80u);
        for (const Ref<SpriteButton>& button : std::vector<Ref<SpriteButton>>(buttons.begin(), buttons.end())) {
            if (!button || !button->IsEnabled()) continue;
            SCOPED_TRACE(button->Object().Path());
            button->OnPointerClick({});
            app.Step();
        }
        app.PointAt({0, 1, 0.2f});
        app.PushStick({1, 0}, 0.2);
        console::SetSink({});
    });
}

TEST_F(PlayPanel, APictureHasNoSpeedAndEndsALoop) {
    test::Ffmpeg("-f lavfi -i testsrc2=s=640x360 -frames:v 1", rig.Storage() / "still.png");
    rig.Run([&](App& app) {
        Play(app, "first");
        app.Click(Setting(app, "LoopA"));
        EXPECT_TRUE(App::Shows("LoopMarkerA"));

        const std::string path = rig.Storage() / "still.png";
        ASSERT_TRUE(app.Until([&] { return DataBaseManager::Singleton()->HasPicture(path); }));
        InterfaceAnimation::Singleton()->Load(DataBaseManager::Singleton()->GetPictureMeta(path), false);
        ASSERT_TRUE(app.Until([] { return CurrentMedia::IsPicture() && Player().CurrentState() == PAUSED; }));
        OpenAdvancedSettings(app);
        EXPECT_EQ(TextOf(app, "VideoLength"), "00:00:10");
        EXPECT_TRUE(IsDisabled(app, "Speed/Add") && IsDisabled(app, "LoopA"));
        EXPECT_FALSE(App::Shows("LoopMarkerA"));
    });
}

TEST_F(PlayPanel, ListsTheFiveBestQualitiesOfAStream) {
    rig.Run([&](App& app) {
        Play(app, "first");
        ShowPanel(app);
        EXPECT_FALSE(App::Shows("ResolutionButton"));

        YoutubeVideoFileInfo::Resolutions qualities;
        for (int lines : {240, 360, 480, 720, 1080, 2160}) {
            qualities[lines] = {
                .resolution = fmt::format("{}p60 HDR", lines), .type = lines, .priority = 1.0f / float(lines)};
        }
        const auto stream = std::make_shared<YoutubeVideoFileInfo>();
        stream->resolutionsDic = std::make_shared<YoutubeVideoFileInfo::Resolutions>(qualities);
        ActionManager::OnCurrentMediaFileChanged.Raise(stream);
        ActionManager::OnResolutionSet.Raise(stream, "1080p60 HDR");

        EXPECT_EQ(TextOf(app, "ResolutionButton/Text"), "1080p60");
        app.Click("ResolutionButton");
        EXPECT_EQ(TextOf(app, "Resolution2160"), "2160p60");
        EXPECT_TRUE(App::Shows("Resolution360"));
        EXPECT_FALSE(App::Shows("Resolution240"));
        app.Click("TextureMenuButton");
        EXPECT_FALSE(App::Shows("Resolution2160"));
    });
}

}  // namespace
}  // namespace RidizuZO
