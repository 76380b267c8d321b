/*
 * Drives the advanced settings panel through a running app and judges the controls by rendered
 * pixels, player state or the text in their rows. Tests play one of the rig's two clips, move a
 * slider or press a button, then look at the screen, where the red half shows the picture's size
 * and place. Looking closes the panel, so a step that needs a control opens it again first. A
 * second rig.Run within one test starts the app anew and checks which settings were kept.
 */
#include "controls/ControlsRig.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/records/MediaFileInfo.h"
#include "platform/audio/Mixer.h"
#include "platform/ui/layout/RectTransform.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {
namespace {

using test::IsNear;
using AdvancedSettings = ControlsRig;

// Each corner may lie up to 1.5 pixels off, so a shift of one pixel on both axes (about 1.41)
// passes and two pixels on one axis fail.
MATCHER_P(IsAbout, expected, "") {
    return glm::distance(arg.Min(), expected.Min()) <= 1.5f && glm::distance(arg.Max(), expected.Max()) <= 1.5f;
}

TEST_F(AdvancedSettings, EachControlOfTheScreenIsSeenAndResetUndoesIt) {
    rig.Run([&](App& app) {
        Play(app, "first");
        const Rect plain = See(app).red;
        ASSERT_GT(plain.width, 20);

        // See leaves the panel hidden, so it has to come back before the first button is pressed.
        const auto click = [&](std::vector<std::string> buttons) {
            ShowPanel(app);
            for (const std::string& button : buttons) app.Click(button);
        };
        // Red fills the left half of the clip, so the whole picture is twice as wide as red: at
        // 4:3, width * 2 / height is near 1.33. Half a turn puts red where blue was, starting at
        // red's old right edge.
        const std::tuple<const char*, Action, std::function<bool(Rect)>> cases[] = {
            {"scale", [&] { Slide(app, "Scale", 0); }, [&](Rect r) { return std::abs(r.width * 2 - plain.width) < 4; }},
            {"height", [&] { Slide(app, "Height", 0.6f); }, [&](Rect r) { return r.y < plain.y - 3; }},
            {"tilt", [&] { Slide(app, "Tilt", 0.56f); }, [&](Rect r) { return r.y > plain.y + 15; }},
            {"half a turn", [&] { Slide(app, "Rotate", 5 / 6.0f); }, [&](Rect r) { return r.x >= plain.Max().x - 2; }},
            {"ratio", [&] { click({"TextureMenuButton", "RatioTYPE_4_3"}); },
             [&](Rect r) { return std::abs(r.width * 2 / r.height - 4 / 3.0f) < 0.08f; }},
            {"curve", [&] { click({"CurveScreen"}); }, [&](Rect r) { return r != plain; }},
        };
        for (const auto& [name, change, isSeen] : cases) {
            SCOPED_TRACE(name);
            change();
            const Rect changed = See(app).red;
            EXPECT_TRUE(changed.width > 0 && isSeen(changed)) << changed << " was " << plain;
            // The reset must undo each change before the next case, as all of them are compared
            // with the same plain rectangle.
            OpenAdvancedSettings(app);
            app.Click("ResetAdvancedSetting");
            EXPECT_THAT(See(app).red, IsAbout(plain));
        }

        // With the frame locked the picture follows the head: after a turn of 80 degrees, red's
        // right edge is still within 20 pixels of its old place.
        click({"FrameLock"});
        app.Input().head.rotation = Euler(0, 80, 0);
        app.Advance(3);
        EXPECT_NEAR(See(app).red.Max().x, plain.Max().x, 20);
    });
}

TEST_F(AdvancedSettings, ToneSlidersChangeThePixels) {
    rig.Run([&](App& app) {
        Play(app, "first");
        // The spot is found once, while red is still red. At zero saturation r and b are nearly
        // equal, so See could no longer find the area.
        const Vector2Int spot = See(app).red.Center();
        // Takes a fresh picture on each poll, so a tone that settles late still passes within the
        // wait.
        const auto becomes = [&](const std::function<bool(Color)>& isExpected) {
            return app.Until([&] { return isExpected(LookAtScreen(app).At(spot.x, spot.y)); });
        };
        const Color plain = LookAtScreen(app).At(spot.x, spot.y);
        const std::tuple<const char*, float, std::function<bool(Color)>> cases[] = {
            {"Saturation", 0, [](Color c) { return c.r > 0.2f && std::abs(c.r - c.b) < 0.02f; }},
            {"Luminance", 0, [&](Color c) { return c.r < plain.r - 0.2f; }},
            {"Contrast", 1, [&](Color c) { return c.r - c.b > plain.r - plain.b + 0.1f; }},
        };
        for (const auto& [row, position, isExpected] : cases) {
            Slide(app, row, position);
            EXPECT_TRUE(becomes(isExpected)) << row;
            OpenAdvancedSettings(app);
            app.Click("ResetAdvancedSetting");
            EXPECT_TRUE(becomes([&](Color c) { return IsNear(plain).Matches(c); })) << row;
        }
    });
}

TEST_F(AdvancedSettings, SpeedTwoDoublesTheRate) {
    rig.Run([&](App& app) {
        Play(app, "first");
        Slide(app, "Speed", 1);
        // Only the wait matters here: 0.8 seconds of sound pass at the new speed before measuring
        // starts.
        Loudness(app);
        const AudioTap heard;
        const double start = Player().CurrentPosition();
        ASSERT_TRUE(app.Until([&] { return heard.Seconds() > 3; }));
        // Position gained per second of sound heard: at double speed, 3 seconds of sound move the
        // position by about 6.
        EXPECT_NEAR((Player().CurrentPosition() - start) / heard.Seconds(), 2, 0.3);
    });
}

TEST_F(AdvancedSettings, StereoSettingsAreSeenAndStayWithTheirFile) {
    const auto sees = [&](App& app, Eye eye) { return See(app, eye).red.width > 0 ? "red" : "blue"; };
    const auto eyes = [&](App& app) { return fmt::format("{} {}", sees(app, Eye::Left), sees(app, Eye::Right)); };
    rig.Run([&](App& app) {
        Play(app, "first", FlatSideBySide);
        ASSERT_EQ(eyes(app), "red blue");
        app.Click(Setting(app, "Monoscopic"));
        EXPECT_TRUE(IsDisabled(app, "ExchangeEye"));
        EXPECT_EQ(eyes(app), "red red");
        // The second click brings stereo back, without which ExchangeEye would stay disabled.
        app.Click(Setting(app, "Monoscopic"));

        const Rect plain = See(app).red;
        Slide(app, "Offset3D", 1);
        EXPECT_NE(See(app).red, plain);
        app.Click(Setting(app, "FullScreenSBS"));
        const Rect full = See(app).red;
        // Each eye's half keeps the shape of its own 80x90 pixels, so width to height is near
        // 0.89.
        EXPECT_NEAR(full.width / full.height, 80 / 90.0f, 0.1f);
        app.Click(Setting(app, "ExchangeEye"));
        EXPECT_EQ(eyes(app), "blue red");
        // Left in place for the next run, which reads it back as 180.
        Slide(app, "Rotate", 5 / 6.0f);
    });
    rig.Run([&](App& app) {
        // Leaves the panel open, so the reset button can be clicked right after it.
        const auto shown = [&] {
            OpenAdvancedSettings(app);
            return fmt::format("{} {} {}", TextOf(app, "Rotate/Value"), TextOf(app, "Offset3D/Value"),
                               Screen().PlaneVideoFullScreenSbs());
        };
        Play(app, "first", FlatSideBySide);
        EXPECT_EQ(eyes(app), "blue red");
        EXPECT_EQ(shown(), "180 1 true");

        // This clip is a copy of the first, so its default values show that settings belong to a
        // file and not to the last change.
        Play(app, "second", FlatSideBySide);
        EXPECT_EQ(eyes(app), "red blue");
        EXPECT_EQ(shown(), "0 0 false");

        Play(app, "first", FlatSideBySide);
        EXPECT_EQ(shown(), "180 1 true");
        app.Click("ResetAdvancedSetting");
        // Playing the file again shows that the reset itself was stored.
        Play(app, "first", FlatSideBySide);
        EXPECT_EQ(eyes(app), "red blue");
        EXPECT_EQ(shown(), "0 0 false");
    });
}

TEST_F(AdvancedSettings, ASphereZoomsAndRisesAndKeepsThat) {
    rig.Run([&](App& app) {
        Play(app, "first", Mono360);
        app.Input().head.rotation = Euler(0, 120, 0);
        OpenAdvancedSettings(app);
        // The panel has to open in front of the turned head, not in the direction the app started
        // with.
        EXPECT_LT(Angle(app.Find("ManipulatorRoot").Position(), app.Input().head.Forward()), 30);
        EXPECT_FALSE(App::Shows("Scale") || App::Shows("FullScreenSBS") || App::Shows("FrameLock"));
        EXPECT_TRUE(IsDisabled(app, "ExchangeEye") && IsDisabled(app, "Offset3D/Add"));

        const Vector3 centre = Screen().VRMesh().Position();
        app.Click(Setting(app, "Zoom/Add"));
        app.Click(Setting(app, "Height/Sub"));
        const Vector3 moved = Screen().VRMesh().Position() - centre;
        EXPECT_LT(moved.z, -0.1f);
        EXPECT_GT(moved.y, 0.1f);

        app.Input().head.rotation = {};
        app.Step();
        // Another file in between means the offset has to be restored, not merely left on the
        // mesh.
        Play(app, "second");
        Play(app, "first", Mono360);
        app.Advance(0.4);
        EXPECT_LT(glm::distance(Screen().VRMesh().Position() - centre, moved), 0.01f);
    });
}

TEST_F(AdvancedSettings, TheEnvironmentLimitsScaleAndTilt) {
    rig.Run([&](App& app) {
        Play(app, "first");
        Slide(app, "Scale", 0);
        // The slider runs from -90 to 90 here, so 0.25 gives 0.25 * 180 - 90 = -45.
        Slide(app, "Tilt", 0.25f);
        EXPECT_EQ(TextOf(app, "Tilt/Value"), "-45");

        PlayerPrefsSetting::SetSceneIndex(SceneModelNames::SpaceScene);
        Play(app, "first");
        OpenAdvancedSettings(app);
        // The stored -45 lies below this scene's limit and is shown as -10.
        EXPECT_EQ(TextOf(app, "Tilt/Value"), "-10");
        // Once 220° is the fisheye's last angle, a switch from the flat screen keeps its range; 180° frees it.
        Play(app, "second", Layout(20));
        // The order of the layouts is part of the check, since the range depends on what was
        // played before.
        for (const auto [layout, lowest] : {std::pair{Flat, "-10"}, {Layout(20), "-10"}, {Layout(11), "-90"}}) {
            Play(app, layout == Flat ? "first" : "second", layout);
            Slide(app, "Tilt", 0);
            EXPECT_EQ(TextOf(app, "Tilt/Value"), lowest) << int(layout);
        }

        PlayerPrefsSetting::SetSceneIndex(SceneModelNames::IMAXCinemaScene);
        Play(app, "first");
        OpenAdvancedSettings(app);
        EXPECT_TRUE(IsDisabled(app, "Scale/Add") && IsDisabled(app, "Tilt/Add"));
        EXPECT_EQ(TextOf(app, "Scale/Value") + " " + TextOf(app, "Tilt/Value"), "1 0");
        // The scene shows a fixed scale of 1, yet the 0.5 chosen with the slider's left end stays
        // stored.
        EXPECT_EQ(PlayerPrefsSetting::GetScreenScale(), 0.5f);
    });
}

TEST_F(AdvancedSettings, OnlyADraggedRowShowsAndGoingHomeRestoresThePanel) {
    rig.Run([&](App& app) {
        Play(app, "first");
        SceneObject& slider = Setting(app, "Height/Slider/Background");
        const Vector3 playButton = App::PointOf(app.Find("PlayPause"), {0.15f, 0.5f});
        const Vector3 ownButton = App::PointOf(app.Find("Height/Add"), {0.5f, 0.15f});
        // Colours of the panel at rest, taken before the drag as the reference for the later
        // checks.
        const Color play = app.ColorAt(playButton), own = app.ColorAt(ownButton);

        app.PointAt(slider);
        app.Hold();
        app.SweepTo(App::PointOf(slider, {0.6f, 0.5f}));
        app.Advance(0.2);
        EXPECT_THAT(app.ColorAt(playButton), Not(IsNear(play, 0.1f)));
        EXPECT_THAT(app.ColorAt(ownButton), IsNear(own, 0.05f));

        // Leaving in mid-drag, with the release only afterwards, must not leave the panel faded or
        // deaf to clicks.
        InterfaceAnimation::Singleton()->BackToHome(false);
        app.Advance(0.5);
        app.Release();
        Play(app, "first");
        ShowPanel(app);
        EXPECT_THAT(app.ColorAt(App::PointOf(app.Find("PlayPause"), {0.15f, 0.5f})), IsNear(play, 0.05f));
        app.Click("PlayPause");
        EXPECT_TRUE(Becomes(app, VideoplayerState::PAUSED));
    });
}

TEST_F(AdvancedSettings, OptionsAndFoldedGroupsOutlastARestart) {
    rig.Run([&](App& app) {
        Play(app, "first");
        app.Click(Setting(app, "LoopType"));
        app.Click(Setting(app, "NextType"));
        app.Click(Setting(app, "SeekStepAdd"));
        // Held, not clicked: after 0.9 seconds the value is still 0s, and after 2.9 seconds in all
        // it ends at -2s.
        app.PointAt(Setting(app, "BluetoothDelaySub"));
        app.Hold();
        app.Advance(0.9);
        EXPECT_EQ(TextOf(app, "BluetoothDelayReset"), "0s");
        app.Advance(2);
        app.Release();
        for (const char* group : {"ScreenAdjust", "ThreeDAdjust", "ImageAdjust"}) app.Click(Setting(app, group));
    });
    rig.Run([&](App& app) {
        Play(app, "first");
        OpenAdvancedSettings(app);
        EXPECT_EQ(Player().CurrentVideoLoopType(), VideoLoopType::SingleLoop);
        EXPECT_EQ(Player().CurrentVideoNextType(), VideoNextType::DisorderNext);
        EXPECT_EQ(TextOf(app, "SeekStepReset") + " " + TextOf(app, "BluetoothDelayReset"), "6s -2s");

        // Folds one more group; the exact height below also depends on the three folded in the
        // first run.
        app.Click("PlayAdjust");
        EXPECT_EQ(RectOf(app.Find("AdvancedSetting")).Height(), 515);
        app.PressBack();
        EXPECT_TRUE(App::Shows("PlayPause") && !App::Shows("AdvancedSetting"));
    });
}

}  // namespace
}  // namespace RidizuZO
