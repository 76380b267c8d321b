/*
 * Changes the picture settings while a film plays and checks what each eye then sees at chosen
 * points. The tests draw on a plain and a stereo film made of coloured quarters, so that a colour
 * tells which part of which eye's picture has landed at a point. Flat screens are probed through
 * OnScreen, spheres through Towards. Most settings go straight to the screen's singleton, and some
 * through stored preferences, the database or scroll events. Where a change takes time to show,
 * the test advances the app before it looks.
 */
#include "controls/CurrentMedia.h"
#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "playback/screen/VideoTextureManager.h"
#include "playback/screen/Viewing.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {
namespace {

using namespace test;

// Layout classes for VideoAs: the whole sphere, the flat screen, a half sphere with the eyes side
// by side, and the flat screen with the eyes side by side.
constexpr int Whole = 1;
constexpr int Flat = 2;
constexpr int HalfSideBySide = 3;
constexpr int FlatSideBySide = 5;

VideoTextureManager& Screen() {
    return *VideoTextureManager::Singleton();
}

// A point 20 units from the world's origin. Elevation is negated because a positive pitch turns
// downwards; a negative yaw is to the left.
Vector3 Towards(float yaw, float elevation) {
    return Euler(-elevation, yaw, 0) * axis::Forward * 20.0f;
}

testing::Matcher<Color> IsBackdrop() {
    // The tolerance lets a dim background pass, while a full red, green or blue is still far
    // outside it.
    return IsNear(Color::Black(), 0.3f);
}

// GoogleTest builds a new fixture for each test, so the films are made afresh. The folder must
// stay declared before them, since their initialisers write into it.
class PictureSettings : public testing::Test {
protected:
    AppRig rig;
    TempFolder folder;
    const std::filesystem::path mono = StillVideo(Quarters(160, 90), folder / "mono.mkv");
    /// The right eye's picture is the left one's upside down.
    const std::filesystem::path stereo =
        StillVideo(Quarters(80, 90) + ",split[l][c];[c]vflip[r];[l][r]hstack", folder / "stereo.mkv");
};

TEST_F(PictureSettings, ShapeAndTurnTheFlatScreen) {
    rig.Run([&](App& app) {
        Watch(app, VideoAs(mono, Flat));
        EXPECT_THAT(app.ColorAt(OnScreen({-0.97, 0.97})), IsNear(Red));
        EXPECT_THAT(app.ColorAt(OnScreen({-0.97, 1.04})), IsBackdrop());

        Screen().SetCurVideoRatio(VideoRatio::TYPE_4_3);
        EXPECT_THAT(app.ColorAt(OnScreen({-0.96, 0.9}, {13.33, 10})), IsNear(Red));
        // 1.04 of the half width is 6.93, off a 4:3 screen but still on the 16:9 one.
        EXPECT_THAT(app.ColorAt(OnScreen({-1.04, 0.9}, {13.33, 10})), IsBackdrop());

        Screen().SetCurVideoRatio(VideoRatio::Default);
        Screen().SetScreenRotate(90, true);
        app.Advance(0.4);
        // A clockwise quarter turn brings the upper left to the upper right and the lower left to
        // the upper left. The screen is now 10 high and 10 * 9 / 16 = 5.625 wide.
        EXPECT_THAT(app.ColorAt(OnScreen({0.9, 0.9}, {5.625, 10})), IsNear(Red));
        EXPECT_THAT(app.ColorAt(OnScreen({-0.9, 0.9}, {5.625, 10})), IsNear(Blue));
        EXPECT_THAT(app.ColorAt(OnScreen({1.1, 0.9}, {5.625, 10})), IsBackdrop());
    });
}

TEST_F(PictureSettings, SwapTheEyesOrGiveBothOnePicture) {
    rig.Run([&](App& app) {
        const auto expectEyes = [&](Color left, Color right) {
            EXPECT_THAT(app.ColorAt(Towards(-15, 17), Eye::Left), IsNear(left));
            EXPECT_THAT(app.ColorAt(Towards(-15, 17), Eye::Right), IsNear(right));
        };
        // The curved screen being on must not keep the sphere from following.
        PlayerPrefsSetting::SetCurvedDisplay(true);
        for (const int layout : {FlatSideBySide, HalfSideBySide}) {
            SCOPED_TRACE(layout);
            Watch(app, VideoAs(stereo, layout));
            // The second layout must start here too, so the exchange made for the first may not
            // carry over to a new record.
            expectEyes(Red, Blue);
            Screen().SetExchangeEyeTexture(true);
            expectEyes(Blue, Red);
            Screen().SetForceMonoscopic(true);
            // The one picture for both is the one the left eye had after the exchange, not the
            // film's left half.
            expectEyes(Blue, Blue);
            Screen().SetForceMonoscopic(false);

            InterfaceAnimation::Singleton()->SetIsPlayUIShow(true);
            app.Advance(0.4);
            // With the play UI up both eyes get one picture, until the 3D effect is asked for.
            expectEyes(Blue, Blue);
            Screen().Offset3DWith3DEffect(true);
            expectEyes(Blue, Red);
            InterfaceAnimation::Singleton()->SetIsPlayUIShow(false);
            expectEyes(Blue, Red);
        }
    });
}

TEST_F(PictureSettings, MoveTheEyesPicturesApart) {
    rig.Run([&](App& app) {
        Watch(app, VideoAs(stereo, FlatSideBySide));
        Screen().SetOffset3D(2);  // 12% of a picture's width, which is 0.24 here.
        // The edge between red and green moves from 0 to -0.24 for the left eye and to 0.24 for
        // the right, so each pair of points straddles it. The right eye is probed below the middle
        // because its picture is upside down.
        EXPECT_THAT(app.ColorAt(OnScreen({-0.28, 0.5}), Eye::Left), IsNear(Red));
        EXPECT_THAT(app.ColorAt(OnScreen({-0.2, 0.5}), Eye::Left), IsNear(Green));
        EXPECT_THAT(app.ColorAt(OnScreen({0.2, -0.5}), Eye::Right), IsNear(Red));
        EXPECT_THAT(app.ColorAt(OnScreen({0.28, -0.5}), Eye::Right), IsNear(Green));
        // The left picture's right edge has moved from 1 to 0.76, so nothing may be drawn at 0.9.
        EXPECT_THAT(app.ColorAt(OnScreen({0.9, 0.5}), Eye::Left), IsNear(Color::Black()))
            << "the other eye's picture shows";

        Watch(app, VideoAs(stereo, HalfSideBySide));
        Screen().SetOffset3D(1);
        app.Advance(0.4);
        // Half of the offset above is 6% of the half sphere's 180°, or 10.8°, which lies between
        // 8.6° and 13°.
        EXPECT_THAT(app.ColorAt(Towards(-13, 10), Eye::Left), IsNear(Red));
        EXPECT_THAT(app.ColorAt(Towards(-8.6, 10), Eye::Left), IsNear(Green));
        EXPECT_THAT(app.ColorAt(Towards(8.6, -10), Eye::Right), IsNear(Red));
        EXPECT_THAT(app.ColorAt(Towards(13, -10), Eye::Right), IsNear(Green));
    });
}

TEST_F(PictureSettings, ZoomTiltAndRollTheSphere) {
    // Red up to 10° from straight ahead, and blue beyond.
    const auto spot = StillVideo(
        "nullsrc=s=360x180:r=1,format=gbrp,geq=r='255*lt(hypot(X-180,Y-90),10)':g=0:b='255*gte(hypot(X-180,Y-90),10)'",
        folder / "spot.mkv");
    rig.Run([&](App& app) {
        Watch(app, VideoAs(spot, Whole));
        EXPECT_THAT(app.ColorAt(Towards(0, 14)), IsNear(Blue));
        Screen().SetTextureZoom(7.6f);  // Halves the distance.
        app.Advance(0.4);
        // At one pixel a degree the spot's edge is 10° out. Seen from half the distance it is at
        // atan(sin 10° / (cos 10° - 0.5)), about 19.7°, between the two points.
        EXPECT_THAT(app.ColorAt(Towards(0, 16)), IsNear(Red));
        EXPECT_THAT(app.ColorAt(Towards(0, 23)), IsNear(Blue));

        for (const int layout : {0, Whole}) {
            SCOPED_TRACE(layout);
            Watch(app, VideoAs(mono, layout));
            Screen().SetScreenTilt(15, false);
            // The tilt lifts the edge between red and blue from the horizon to about 15°.
            EXPECT_THAT(app.ColorAt(Towards(-10, 19)), IsNear(Red));
            EXPECT_THAT(app.ColorAt(Towards(-10, 11)), IsNear(Blue));
            Screen().SetScreenTilt(0, false);
            Screen().SetScreenRotate(90, false);
            EXPECT_THAT(app.ColorAt(Towards(15, 15)), IsNear(Red));
        }
    });
}

TEST_F(PictureSettings, ReturnWithTheirFileAfterARestart) {
    rig.Run([&](App& app) {
        const VideoPtr video = VideoAs(stereo, Flat);
        // The second run looks the record up by its path, so it has to be in the database first.
        DataBaseManager::Singleton()->InsertVideoMeta(*video);
        Watch(app, video);
        Screen().SetCurTextureDirection(TextureDirection::SideBySide);
        ActionManager::OnUserChangeTextureType.Raise();
        CurrentMedia::Store(&MediaFields::AspectRatio, DBMediaTableColumn::AspectRatio, int(VideoRatio::TYPE_4_3));
        CurrentMedia::Store(&MediaFields::ScreenRotate, DBMediaTableColumn::ScreenRotate, 180.0f);
        CurrentMedia::Store(&MediaFields::ExchangeEye, DBMediaTableColumn::ExchangeEye, true);
    });
    rig.Run([&](App& app) {
        Watch(app, DataBaseManager::Singleton()->GetVideoMeta(stereo.string()));
        // Exchanged, the left eye gets the upside-down half, whose lower left is red, and the half
        // turn brings that corner to the upper right. The right eye gets the upright half, whose
        // lower left is blue.
        EXPECT_THAT(app.ColorAt(OnScreen({0.95, 0.9}, {13.33, 10}), Eye::Left), IsNear(Red));
        EXPECT_THAT(app.ColorAt(OnScreen({0.95, 0.9}, {13.33, 10}), Eye::Right), IsNear(Blue));
        EXPECT_THAT(app.ColorAt(OnScreen({1.05, 0.9}, {13.33, 10})), IsBackdrop());

        Watch(app, VideoAs(mono, Flat));
        EXPECT_THAT(app.ColorAt(OnScreen({-0.97, 0.97})), IsNear(Red)) << "another file took them over";
    });
}

TEST_F(PictureSettings, TheSizeOfOneVideoNeverReachesAnothersRecord) {
    WriteFile(folder / "broken.mkv", "no video");
    rig.Run([&](App& app) {
        const VideoPtr broken = VideoAs(folder / "broken.mkv", Flat);
        // Loaded without Watch, which would wait for a width that this file cannot give.
        InterfaceAnimation::Singleton()->Load(broken, false);
        const VideoPtr known = VideoAs(mono, Flat);
        known->Width = known->Height = 100;
        Watch(app, known);
        // The film is really 160 wide: a size the record already has is kept, and it is not
        // written to the file opened before.
        EXPECT_EQ(known->Width, 100);
        EXPECT_EQ(broken->Width, 0);
    });
}

TEST_F(PictureSettings, TheThumbstickZoomsWhereTheScreenCanMove) {
    rig.Run([&](App& app) {
        const auto pushUp = [&] {
            ActionManager::OnScroll.Raise(ScrollDirection::Up);
            app.Advance(0.7);
            ActionManager::OnScrollEnd.Raise();
            app.Advance(0.7);
        };
        Watch(app, VideoAs(mono, Flat), SceneModelNames::CinemaSceneModel_3Cam);
        pushUp();
        EXPECT_THAT(app.ColorAt(OnScreen({1.1, 0.5})), testing::Not(IsNear(Green)));

        Watch(app, VideoAs(mono, Flat));
        pushUp();
        // OnScreen keeps measuring the unscaled screen, so green beyond its right edge means that
        // the screen has grown.
        EXPECT_THAT(app.ColorAt(OnScreen({1.1, 0.5})), IsNear(Green));
        EXPECT_FLOAT_EQ(PlayerPrefsSetting::GetScreenScale(), Screen().CinemaMeshScale());

        Watch(app, VideoAs(mono, Whole));
        pushUp();
        EXPECT_NEAR(Screen().VRMesh().Position().z, -12.5, 2) << "at most 20 m/s for 0.7 s";
    });
}

TEST_F(PictureSettings, ALockedScreenFollowsTheHeadPastFiveDegrees) {
    rig.Run([&](App& app) {
        Watch(app, VideoAs(mono, Flat));
        Screen().SetFrameLock(true);
        app.Input().head.rotation = Euler(0, 4, 0);
        app.Advance(0.5);
        // Four degrees are within the slack, so the screen must not have turned at all.
        EXPECT_EQ(Angle(Screen().CinemaMesh().Rotation(), Quaternion()), 0);

        app.Input().head.rotation = Euler(0, 120, 0);
        app.Step();
        EXPECT_FALSE(Screen().CanSeeVideoPlane());
        app.Advance(4);
        EXPECT_TRUE(Screen().CanSeeVideoPlane());
        // Left of and above the new line of sight at 120°, where the red quarter belongs once the
        // screen has followed.
        EXPECT_THAT(app.ColorAt(Towards(110, 12)), IsNear(Red));
    });
}

}  // namespace
}  // namespace RidizuZO
