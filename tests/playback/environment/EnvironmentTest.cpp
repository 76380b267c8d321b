/*
 * Opens small generated clips in the app's scenes and checks how a scene is lit, moves, hides and
 * is chosen. The fixture's rig runs the app, and a test drives it from inside the function given
 * to Run: a film is opened in a scene, a manager call or a click changes something, and stepped
 * frames let the change show. The light tests read the mean colour at the bottom of the view;
 * others sample single points, compare whole views or look up objects by name. Preferences outlive
 * a Run, which the seat test uses by running the rig twice.
 */
#include <gmock/gmock.h>

#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/scene/Scene.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/text/Localization.h"
#include "playback/environment/SceneManager.h"
#include "playback/environment/menu/CinemaSceneSelect.h"
#include "playback/screen/VideoTextureManager.h"
#include "playback/screen/Viewing.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {
namespace {

using namespace test;
using enum SceneModelNames;

/// The mean colour of the lower quarter of the view, which the screen does not reach.
Vector3 Surroundings(App& app) {
    const platform::Snapshot view = app.Look();
    // Row 0 is the bottom row. At the fixture's eye of 160 by 90 this gives 22 rows, or 3520
    // points; a view less than four rows high would leave nothing to divide by.
    const int rows = view.size.y / 4;
    Vector3 sum;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < view.size.x; ++x) sum += Vector3(view.At(x, y).r, view.At(x, y).g, view.At(x, y).b);
    }
    return sum / float(rows * view.size.x);
}

// Averages over the whole rgba data. Both snapshots must have the same size, since the index runs
// over the first one alone.
double MeanDifference(const platform::Snapshot& a, const platform::Snapshot& b) {
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(a.rgba[i] - b.rgba[i]);
    return sum / double(a.rgba.size());
}

class Environment : public testing::Test {
protected:
    // Set before any Run, so that the headset starts with it; 160 by 90 has the 16:9 shape of the
    // clips.
    Environment() { rig.stage.headset.eyeSize = {160, 90}; }

    // The colour goes to FFmpeg and also names the file, so two colours do not share a clip; a
    // value such as 0x101010 serves for both as well. Layout 2 is a flat picture, 1 a sphere.
    VideoPtr Plain(const std::string& color, int layoutClass = 2) const {
        return VideoAs(StillVideo(fmt::format("color={}:s=64x36:r=1", color), folder / (color + ".mkv")), layoutClass);
    }

    AppRig rig;
    TempFolder folder;
};

TEST_F(Environment, TakesOnTheColourOfThePicture) {
    rig.Run([&](App& app) {
        const VideoPtr red = Plain("red");
        for (const SceneModelNames scene :
             {CinemaSceneModel_3Cam, IMAXCinemaScene, VoidBackground, LunarCinemaMesh, SpaceScene}) {
            SCOPED_TRACE(EnumName(scene));
            // A positive first angle lowers the gaze, so the space scene is viewed 15 degrees
            // downwards and the other scenes straight ahead.
            app.Input().head.rotation = Euler(scene == SpaceScene ? 15 : 0, 0, 0);
            Watch(app, red, scene);
            const Vector3 lit = Surroundings(app);
            // Level 0 takes the reflected light away, so the second reading is the same place
            // without it, and the difference is the film's share alone.
            ActionManager::OnReflectedlightChanged.Raise(0);
            const Vector3 unlit = Surroundings(app);
            EXPECT_GT(lit.r, unlit.r + 0.015f);
            // A red picture may add red only. If blue rose too, the place would merely be brighter
            // and not coloured by the film.
            EXPECT_NEAR(lit.b, unlit.b, 0.003f);
        }
    });
}

// The room's light is worked out again only for a new frame of the film, and then follows it.
TEST_F(Environment, FollowsTheFilmFromFrameToFrame) {
    // Three seconds of red, then a minute of blue, with a key frame at least once a second. The
    // red has to last until the first reading, and the blue for as long as the wait after it.
    const auto film = Ffmpeg(
        "-f lavfi -i color=red:s=64x36:r=24:d=3 -f lavfi -i color=blue:s=64x36:r=24:d=60 -filter_complex [0][1]concat "
        "-c:v libx264 -g 24",
        folder / "red then blue.mkv");
    rig.Run([&](App& app) {
        Watch(app, VideoAs(film, 2));
        const Vector3 red = Surroundings(app);
        EXPECT_GT(red.r, red.b + 0.01f);
        EXPECT_TRUE(app.Until([&] {
            const Vector3 lit = Surroundings(app);
            return lit.b > lit.r + 0.01f;
        }));
    });
}

TEST_F(Environment, GetsBrighterWithEachLevel) {
    rig.Run([&](App& app) {
        // 16 of 255 in each channel: a picture this dark adds little light of its own, so the
        // steps come from the scene's level.
        const VideoPtr dim = Plain("0x101010");
        for (const SceneModelNames scene :
             {CinemaSceneModel_3Cam, VoidBackground, SpaceScene, LunarCinemaMesh, IMAXCinemaScene}) {
            Watch(app, dim, scene);
            // Lies below any brightness, so level 0 passes whatever it shows. From level 1 on, a
            // level must beat the one before it by more than 0.003.
            float before = -1;
            for (int level = 0; level < 5; ++level) {
                ActionManager::OnBrightnessChanged.Raise(level);
                const float brightness = glm::length(Surroundings(app));
                EXPECT_GT(brightness, before + 0.003f) << EnumName(scene) << " at level " << level;
                before = brightness;
            }
        }
    });
}

TEST_F(Environment, ChangesTheSeatInTheDarkAndRemembersSeatAndScene) {
    rig.Run([&](App& app) {
        Watch(app, Plain("white"), IMAXCinemaScene);
        const SceneObject& screen = VideoTextureManager::Singleton()->PlaneMeshTrs();
        // Where the hall's screen stands before a seat is chosen; the back seat then puts it
        // beyond z = 24.
        EXPECT_LT(glm::distance(screen.Position(), Vector3(0, 3.83, 23.01)), 0.01);

        // The seat changes behind a fade. Frames are stepped until the screen has moved, and at
        // that moment the white picture must be black, so that the jump is not seen; 1.1 seconds
        // later the picture is back.
        SceneManager::Singleton()->SetCurrentSeatType(SeatType::Back);
        while (screen.Position().z < 24) app.Step();
        EXPECT_THAT(app.ColorAt(OnScreen({0.7, 0.7})), IsNear(Color::Black()));
        app.Advance(1.1);
        EXPECT_THAT(app.ColorAt(OnScreen({0.7, 0.7})), IsNear(Color::White()));
    });
    // A second start of the app. Neither scene nor seat is named here, so the hall can stand at
    // the expected place only if the first run stored both.
    rig.Run([&](App& app) {
        // Set before the film loads, so that the hall is placed with this height already in force.
        PlayerPrefsSetting::SetSeatHeight(4);
        InterfaceAnimation::Singleton()->Load(Plain("white"), false);
        app.Step(2);
        const SceneObject* hall = Scene::Current().Find("IMAXTheater_V2_2");
        ASSERT_TRUE(hall);
        EXPECT_LT(glm::distance(hall->Position(), Vector3(0, -2.9, 6.4)), 0.01);
    });
}

TEST_F(Environment, LooksTheSameFromAFrontSeatAfterARecentre) {
    rig.beforeStart = [] { PlayerPrefsSetting::SetSeatType(SeatType::Front); };
    rig.Run([&](App& app) {
        Watch(app, Plain("white"), CinemaSceneModel_3Cam);
        const platform::Snapshot before = app.Look();
        app.Input().head.rotation = Euler(0, 90, 0);
        app.Step();
        // Shows first that turning the head changes the view; otherwise the match at the end would
        // prove nothing.
        EXPECT_GT(MeanDifference(app.Look(), before), 10);

        VideoTextureManager::Singleton()->SetFrameLock(true);
        VideoTextureManager::Singleton()->SetFrameLock(false);  // Turns the world to the head.
        // The head is still turned by 90 degrees, so the view can match the first one only if the
        // hall and the screen were turned together, with the front seat's place kept.
        EXPECT_LT(MeanDifference(app.Look(), before), 1);
    });
}

TEST_F(Environment, GivesWayToASphereToPassthroughAndToTheNextOne) {
    rig.Run([&](App& app) {
        const auto isShown = [] { return Scene::Current().Find("CinemaScene") != nullptr; };
        SceneManager& scenes = *SceneManager::Singleton();
        Watch(app, Plain("white", 1), CinemaSceneModel_3Cam);
        // A sphere surrounds the viewer, so the hall stays hidden although it is the chosen scene.
        // Passthrough going on and off again must not bring it back.
        EXPECT_FALSE(isShown());
        scenes.SetPassthrough(true);
        scenes.SetPassthrough(false);
        EXPECT_FALSE(isShown());

        VideoTextureManager::Singleton()->SetCurTextureTypeByIndex(2);
        EXPECT_TRUE(isShown());
        // While the hall is shown its screen is fixed; passthrough takes the hall away and so
        // frees the screen.
        EXPECT_FALSE(scenes.ScreenCanChange());
        scenes.SetPassthrough(true);
        EXPECT_FALSE(isShown());
        EXPECT_TRUE(scenes.ScreenCanChange());
        scenes.SetPassthrough(false);

        scenes.LoadScene(SpaceScene, nullptr, true, false);
        // Two frames for the scenes to change over. The old one must be unloaded, not merely
        // hidden.
        app.Step(2);
        EXPECT_FALSE(Scene::Current().IsLoaded("CinemaScene"));
        EXPECT_TRUE(Scene::Current().Find("SpaceScene"));
    });
}

// The bodies of a sky are painted beside the frames, so that the place opens without waiting for them; they then show.
TEST_F(Environment, ShowsTheBodiesOfItsSkyOnceTheyArePainted) {
    rig.Run([&](App& app) {
        Watch(app, Plain("gray"), SpaceScene);
        // A colour can be read only where the eye looks, so the head turns up by 15 degrees and
        // right by 38, towards the planet.
        app.Input().head.rotation = Euler(-15, 38, 0);
        EXPECT_TRUE(app.Until([&] { return app.ColorAt(app.Find("Planet").Position()).r > 0.1f; }));
    });
}

TEST_F(Environment, IsChosenFromTheMenuWhoseSeatsAreOnlyForHalls) {
    rig.Run([&](App& app) {
        const SceneManager& scenes = *SceneManager::Singleton();
        Watch(app, Plain("white"), VoidBackground);
        app.ClickBeside();
        app.Click(Scene::Current().Find("PlayRoot")->GetInChildren<CinemaSceneSelect>()->Object());
        // The scenes' names fit their cards on one line, at full size, in every language.
        SceneObject& menu = *app.Find("Scenes").Parent();
        // English comes last, so the rest of the test runs in it. The two frames let the texts be
        // laid out anew before they are measured.
        for (const char* language : {"de", "ru", "fr", "es", "ja", "ko", "zh-Hans", "zh-Hant", "en"}) {
            platform::localization::SetLanguage(language);
            app.Step(2);
            EXPECT_THAT(App::SqueezedTexts(menu), testing::IsEmpty()) << language;
        }
        // The void has no seats, so this click must leave the seat as it was; in the cinema below,
        // the same click takes the front seat.
        app.Click("SeatFront");
        app.Advance(0.6);
        EXPECT_EQ(scenes.CurrentSeatType(), SeatType::Middle);

        app.Click("SceneCinema");
        app.Advance(0.6);
        EXPECT_EQ(scenes.ActiveScene(), CinemaSceneModel_3Cam);
        app.Click("SeatFront");
        app.Advance(0.6);
        EXPECT_EQ(scenes.CurrentSeatType(), SeatType::Front);

        app.Click("SceneBrightness/Add");
        EXPECT_EQ(PlayerPrefsSetting::GetSceneBrightness(), 3);
        EXPECT_TRUE(app.Find("SceneMoon/Frame/Picture").Require<Image>().HasSprite());
    });
}

}  // namespace
}  // namespace RidizuZO
