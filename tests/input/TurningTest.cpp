/*
 * Plays a clip in a chosen scene, drags or recentres the picture, and measures how far its mesh
 * has turned. WhilePlayingIn brings the program to a playing film with no panel in the way, and
 * DragTo then grabs the picture and leaves it held, so that a test can look at it both before and
 * after the release. The last test turns the home scene instead and needs no film.
 */
#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "input/Context.h"
#include "platform/scene/Scene.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/InterfaceAnimation.h"
#include "support/AppRig.h"

namespace RidizuZO {
namespace {

using namespace test;

// These serve both as the index for SetCurTextureTypeByIndex and as the layout given to Play.
constexpr int Dome = 0, Sphere = 1;

VideoTextureManager& Screen() {
    return *VideoTextureManager::Singleton();
}

Vector3 Towards(float pitch, float yaw) {
    return Euler(pitch, yaw, 0) * axis::Forward * 20.0f;
}

float YawOf(const SceneObject& object) {
    // Brings the angle into the range around zero: 359.99 reads as -0.01, which passes as near 0,
    // and 290 as -70.
    return DeltaAngle(0, object.EulerAngles().y);
}

class Turning : public testing::Test {
protected:
    void WhilePlayingIn(SceneModelNames scene, const AppRig::Script& script, int layout = 2) {
        const auto clip = rig.AddClip();
        // Has to be set before Run, so that the program already starts with this scene.
        rig.beforeStart = [scene] { PlayerPrefsSetting::SetSceneIndex(scene); };
        rig.Run([&](App& app) {
            app.Play(clip, layout);
            // The screen takes the record's layout again once the video's size is known, which on a loaded machine can
            // be after a test has chosen another.
            const VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
            // If the size never comes, the assertion leaves the lambda and the script isn't run.
            ASSERT_TRUE(app.Until([&] { return player.Width() > 0 && player.Height() > 0; }));
            input::HidePanels();
            app.Advance(1);
            script(app);
        });
    }

    /// Grabs the picture ahead, and holds it there until it has followed.
    static void DragTo(App& app, float pitch, float yaw) {
        app.PointAt(Towards(0, 0));
        app.Hold();
        // A twentieth of the way first, 4 degrees of 80, so that the drag begins with a small move
        // before the large one.
        app.SweepTo(Towards(pitch / 20, yaw / 20));
        app.SweepTo(Towards(pitch, yaw));
        // The picture lags behind the pointer. The button stays down afterwards, and the caller
        // has to release it.
        app.Advance(1.5);
    }

    AppRig rig;
};

TEST_F(Turning, OnTheMoonTheScreenStopsBeyondItsLimitAndSpringsBack) {
    WhilePlayingIn(SceneModelNames::LunarCinemaMesh, [](App& app) {
        DragTo(app, 0, 80);
        // Pulled towards 80, the screen gets no further than 65, which is 15 beyond the 50 that it
        // returns to after the release. Until it is back there, the play interface may not show.
        EXPECT_NEAR(YawOf(Screen().CinemaMesh()), 65, 0.1);

        app.Release();
        EXPECT_FALSE(InterfaceAnimation::Singleton()->CanShowPlayUI);
        app.Advance(0.6);
        EXPECT_NEAR(YawOf(Screen().CinemaMesh()), 50, 0.1);
        EXPECT_TRUE(InterfaceAnimation::Singleton()->CanShowPlayUI);
    });
}

TEST_F(Turning, InAHallTheScreenStaysWhereItIs) {
    WhilePlayingIn(SceneModelNames::CinemaSceneModel_3Cam, [](App& app) {
        DragTo(app, 0, 50);
        // The drag itself is recognised in a hall too; it just doesn't move the screen.
        EXPECT_TRUE(input::IsCustomDragging());
        app.Release();
        EXPECT_NEAR(YawOf(Screen().CinemaMesh()), 0, 0.01);
        EXPECT_FALSE(input::IsCustomDragging());
    });
}

TEST_F(Turning, AScreenThatIsDroppedEndsTheDrag) {
    WhilePlayingIn(SceneModelNames::VoidBackground, [](App& app) {
        // The change to a sphere comes last, as it leaves another kind of picture for any drag
        // after it. Lock and focus aren't given back between the rounds, so the next round also
        // shows that a new drag can begin.
        const Action causes[] = {
            [] { ActionManager::OnHandLock.Raise(true); },
            [] { Scene::Current().NotifyFocus(false); },
            [] { Screen().SetCurTextureTypeByIndex(Sphere); },
        };
        for (const Action& drop : causes) {
            Screen().ResetCinemaMeshAndVRMeshRotation();
            DragTo(app, 0, 50);
            ASSERT_TRUE(input::IsCustomDragging());
            drop();
            EXPECT_FALSE(input::IsCustomDragging());
            // The drag has ended with the button still down, which must come up before the next
            // DragTo can press it.
            app.Release();
        }
    });
}

TEST_F(Turning, ASphereTurnsSidewaysOnlyAndADomeAlsoTilts) {
    WhilePlayingIn(
        SceneModelNames::VoidBackground,
        [](App& app) {
            DragTo(app, -20, 50);
            app.Release();
            EXPECT_NEAR(YawOf(Screen().VRMesh()), 48, 4);
            // The drag also went 20 degrees in pitch, and a sphere must take none of it, so this
            // is compared exactly.
            EXPECT_EQ(Screen().VRMesh().EulerAngles().x, 0);

            Screen().SetCurTextureTypeByIndex(Dome);
            Screen().ResetCinemaMeshAndVRMeshRotation();
            app.Advance(1);
            input::HidePanels();
            app.Advance(1);  // A panel that is still fading out takes the press.
            DragTo(app, -50, 0);
            app.Release();
            EXPECT_NEAR(VideoTextureManager::Tilt2DValue, 48, 2);
        },
        Sphere);
}

TEST_F(Turning, ALongBackOrThePromptBringsTheScreenToTheHead) {
    WhilePlayingIn(SceneModelNames::VoidBackground, [](App& app) {
        app.Input().head.rotation = Euler(20, 30, 0);
        app.Hold(ControllerButton::Back);
        app.Advance(1.1);
        app.Release(ControllerButton::Back);
        EXPECT_LT(Angle(Screen().CinemaMesh().Rotation(), app.Input().head.rotation), 0.1);
        // The tilt has the opposite sign of the head's pitch.
        EXPECT_NEAR(VideoTextureManager::Tilt2DValue, -20, 0.1);
        EXPECT_FALSE(input::IsAtHome());
        EXPECT_FALSE(App::Shows("RecenterRoot/Text"));

        // The screen is at a yaw of 30, so the head now looks 140 degrees away from it, which
        // brings up the prompt.
        app.Input().head.rotation = Euler(0, 170, 0);
        app.Advance(0.6);
        EXPECT_TRUE(App::Shows("RecenterRoot/Text"));
        app.ClickBeside();
        EXPECT_NEAR(YawOf(Screen().CinemaMesh()), 170, 0.1);
        EXPECT_FALSE(App::Shows("RecenterRoot/Text"));
    });
}

TEST_F(Turning, TheCountdownTurnsHomeToWhereTheUserLooksAtItsEnd) {
    rig.Run([](App& app) {
        app.Click("HomeRecenter");
        // The head turns after the click, so a direction taken at the click would leave home at 0.
        // Of the new direction the yaw of -70 counts and the pitch of 10 doesn't.
        app.Input().head.rotation = Euler(10, -70, 0);
        app.Advance(1);
        EXPECT_NEAR(YawOf(app.Find("SceneRoot")), 0, 0.01);
        app.Advance(1);
        EXPECT_LT(Angle(app.Find("SceneRoot").Rotation(), Euler(0, -70, 0)), 0.1);
        app.Click("GlobalSettingButton");
        EXPECT_TRUE(App::Shows("GlobalSetting"));
    });
}

}  // namespace
}  // namespace RidizuZO
