/*
 * Drives the running app through its changes between the home interface and the play interface.
 * The fixture makes a clip, opens it through the interface, waits until the player reports
 * playing, and only then hands over to a test's script. Scripts act by pointer, Back button or
 * direct calls, let app time pass, and then compare named scene objects with the state of the
 * player, scene and fade singletons. What a start should find in the preferences has to be set in
 * beforeStart, ahead of Run.
 */
#include <gmock/gmock.h>

#include "foundation/helpers/Device.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/records/LocalRecords.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/layout/RectTransform.h"
#include "playback/environment/SceneManager.h"
#include "playback/environment/ScreenFadeScript.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "rooms/MultiPlayerManager.h"
#include "shell/InterfaceAnimation.h"
#include "support/AppRig.h"

namespace RidizuZO {
namespace {

using namespace test;

InterfaceAnimation& Interface() {
    return *InterfaceAnimation::Singleton();
}

bool IsPlaying() {
    return VideoPlayerCtrl::Singleton()->CurrentState() == VideoplayerState::PLAYING;
}

class InterfaceSwitch : public testing::Test {
protected:
    /// Runs the script while a long clip plays, with the play panel up.
    void WhilePlaying(const AppRig::Script& script) {
        // 300 seconds at 2 frames a second come to just 600 small frames, yet the clip outlasts
        // all the app time that a script lets pass.
        Ffmpeg("-f lavfi -i testsrc2=s=320x180:r=2:d=300 -q:v 8 -c:v mpeg4", _clip);
        rig.beforeStart = [] {
            // Both flags must be stored before the app starts, since Open expects the film to play
            // with no prompt or tutorial in front of it.
            PlayerPrefsSetting::SetNewFeaturesFlag(HelperScript::GetVersion());
            PlayerPrefsSetting::SetControllerTutorialShow();
        };
        rig.Run([&](App& app) {
            Open(app);
            script(app);
        });
    }

    // Returns void because a failing ASSERT_TRUE returns from the function it stands in.
    void Open(App& app) const {
        BeginToOpen();
        ASSERT_TRUE(app.Until(IsPlaying));
        Interface().SetIsPlayUIShow(true);
    }

    // Only starts the loading and does not wait for playback, so a test can let an opening overlap
    // with a way home. Open is the variant that waits.
    void BeginToOpen(bool needFade = false) const {
        auto video = std::make_shared<LocalVideoFileInfo>();
        video->PathOrUrl = _clip;
        video->SetFileName(_clip.filename());
        video->UserSetType = 2;
        Interface().Load(video, needFade);
    }

    AppRig rig;

private:
    // Must stay below rig: members are initialised in the order of their declaration, and this
    // path is built from the rig's storage folder.
    const std::filesystem::path _clip = rig.Storage() / "clip.mp4";
};

TEST_F(InterfaceSwitch, BackClosesThePanelsInTurnAndThenGoesHome) {
    WhilePlaying([](App& app) {
        EXPECT_FALSE(App::Shows("HomeModel"));
        EXPECT_TRUE(App::Shows("InterfacePlay/Global Settings Bar"));

        app.Click("DirButton");
        EXPECT_TRUE(Interface().IsInterfaceDirShow());
        // The two panels exclude each other: opening the scene choice closes the browser, so a
        // single Back is enough to leave no side panel open.
        app.Click("CinemaButton");
        EXPECT_TRUE(App::Shows("SceneSelect"));
        EXPECT_FALSE(Interface().IsInterfaceDirShow());

        app.PressBack();
        app.Advance(0.5);
        EXPECT_FALSE(App::Shows("SceneSelect"));
        EXPECT_EQ(RectOf(*Interface().InterfacePlayTrans).AnchoredPosition().y, -100);
        EXPECT_TRUE(IsPlaying());

        // With no side panel left, this second Back leaves the film: the lobby replaces the cinema
        // and the player no longer holds a media file.
        app.PressBack();
        app.Find("HomeModel");
        EXPECT_EQ(SceneManager::Singleton()->ActiveScene(), SceneModelNames::Lobby);
        EXPECT_FALSE(App::Shows("CinemaScene"));
        EXPECT_FALSE(VideoPlayerCtrl::Singleton()->CurrentMediaFileInfo());
        EXPECT_TRUE(App::Shows("InterfaceDir/Global Settings Bar"));
    });
}

TEST_F(InterfaceSwitch, ThePlayPanelHidesWhenIgnoredUnlessItIsHeld) {
    WhilePlaying([](App& app) {
        // Six seconds are more than the five after which an unwatched panel hides, so it is the
        // pointer resting on it that keeps it up.
        app.PointAt(*Interface().ManipulatorRoot);
        app.Advance(6);
        EXPECT_TRUE(App::Shows("PlayRoot"));

        // The point is far above the panel. The idle time starts here, and 4.5 seconds are still
        // too few to hide it.
        app.PointAt({0, 10, 1});
        app.Advance(4.5);
        EXPECT_TRUE(App::Shows("PlayRoot"));
        // The hold carries the panel past its limit, to 4.5 + 2 = 6.5 seconds. Idle time goes on
        // counting meanwhile, which is why one step after the release is enough to hide it.
        Interface().CannotHideUI = true;
        app.Advance(2);
        EXPECT_TRUE(App::Shows("PlayRoot"));
        Interface().CannotHideUI = false;
        app.Step();
        EXPECT_FALSE(App::Shows("PlayRoot"));

        app.ClickBeside();
        EXPECT_TRUE(App::Shows("PlayRoot"));
    });
}

/// A press belongs to what the user aimed at while the panel showed: Home, clicked just as the panel hides itself
/// after five seconds unwatched, goes home, and does not bring the panel back over the film.
TEST_F(InterfaceSwitch, HomeClickedAsThePanelHidesItselfGoesHome) {
    WhilePlaying([](App& app) {
        // Taken while the panel still shows, because the click has to land where the button was.
        const Vector3 home = App::PointOf(app.Find("HomeButton"));
        app.PointAt({0, 10, 1});
        // Just past the five seconds, so that the click falls into the hiding.
        app.Advance(5.02);
        app.PointAt(home);
        app.Click();
        EXPECT_TRUE(app.Until([] { return Interface().IsInHomeInterface(); }));
    });
}

TEST_F(InterfaceSwitch, HomeIsWholeWhateverWasUnderWay) {
    WhilePlaying([this](App& app) {
        Interface().ShowOrHideDirInPlay();
        app.Advance(0.5);
        Interface().ShowOrHideDirInPlay();
        // Three steps into closing the browser its animation is still under way, and then the
        // error panel and the way home come on top of it.
        app.Step(3);
        Interface().ShowOrHideSettingRoot(true, SettingRootType::VideoError);
        Interface().BackToHome(false);
        Interface().SetIsPlayUIShow(true);
        // An animation that the way home had failed to stop would use this second to move or fade
        // the browser away from the values checked below.
        app.Advance(1);

        SceneObject& browser = app.Find("InterfaceDirRoot");
        EXPECT_EQ(browser.LocalPosition(), Vector3(0, 240, 0));
        EXPECT_EQ(browser.Require<CanvasGroup>().Alpha(), 1);
        Open(app);
        EXPECT_TRUE(App::Shows("PlayRoot"));
    });
}

/// A cast, or a tile clicked, while the screen darkens on the way home: the way home gives way to it.
TEST_F(InterfaceSwitch, AFilmOpenedWhileTheWayHomeFadesPlaysOnInThePlayInterface) {
    WhilePlaying([this](App& app) {
        // Each pass ends with a film playing, which gives the next BackToHome something to leave.
        for (const bool needFade : {false, true}) {
            Interface().BackToHome(true);
            // Far enough for the screen to have begun darkening, but not for the home interface to
            // be there; the new film has to arrive in between.
            app.Advance(0.2);
            ASSERT_GT(ScreenFadeScript::Singleton()->Alpha(), 0) << needFade;
            BeginToOpen(needFade);
            // One second is enough to complete an undisturbed way home, as the last block shows,
            // so still being in the play interface means that it was given up.
            app.Advance(1);
            ASSERT_FALSE(Interface().IsInHomeInterface()) << needFade;
            EXPECT_TRUE(app.Until(IsPlaying)) << needFade;
            // Leaves time for a late step of the abandoned way home to stop the film or darken the
            // screen.
            app.Advance(2);
            EXPECT_TRUE(IsPlaying()) << needFade;
            EXPECT_FALSE(Interface().IsInHomeInterface()) << needFade;
            EXPECT_TRUE(App::Shows("TextureMesh")) << needFade;
            EXPECT_FALSE(App::Shows("HomeModel")) << needFade;
            EXPECT_TRUE(App::Shows("CinemaScene")) << needFade;
            EXPECT_EQ(ScreenFadeScript::Singleton()->Alpha(), 0) << needFade;
        }
        // A film opened before the way home began is still left behind.
        BeginToOpen();
        Interface().BackToHome(true);
        app.Advance(1);
        EXPECT_TRUE(Interface().IsInHomeInterface());
        EXPECT_FALSE(VideoPlayerCtrl::Singleton()->CurrentMediaFileInfo());
        EXPECT_EQ(SceneManager::Singleton()->ActiveScene(), SceneModelNames::Lobby);
    });
}

TEST_F(InterfaceSwitch, InARoomGoingHomeOnlyAsks) {
    WhilePlaying([](App& app) {
        const Subscriber subscriber;
        // A count and not a flag, so that asking twice for one click fails too.
        int asked = 0;
        MultiPlayerManager::Singleton()->OnShowExitRoomPanel.Subscribe(&subscriber, [&] { ++asked; });
        MultiPlayerManager::Singleton()->SetEnterRoomStatus(PlayerEnterRoomStatus::InRoom);
        app.Click("HomeButton");
        app.Advance(1);
        EXPECT_EQ(asked, 1);
        EXPECT_FALSE(Interface().IsInHomeInterface());
    });
}

TEST_F(InterfaceSwitch, TheAudioPromptComesEverMoreRarelyAndNeverStrandsPlayback) {
    WhilePlaying([](App& app) {
        const auto failSound = [](int startCount) {
            preferences::SetInt("StartUpTime", startCount);
            // Each case ends with this set, so without the reset the check below would pass on the
            // value left by the case before.
            VideoPlayerCtrl::Singleton()->IsIgnoreAudioError = false;
            Interface().ShowOrHideSettingRoot(true, SettingRootType::AudioError);
        };
        struct Case {
            int start;
            bool isAsked;
            int stored;
        };
        // The cases build on each other through the stored start count. Start 1 asks and stores 1;
        // start 2 has reached that, asks and stores 2 + 10 = 12; 11 is below 12 and stays quiet;
        // 12 asks and stores -1, after which even 99 does not ask.
        for (const auto [start, isAsked, stored] :
             {Case{1, true, 1}, {2, true, 12}, {11, false, 12}, {12, true, -1}, {99, false, -1}}) {
            failSound(start);
            EXPECT_EQ(Interface().IsSettingsRootShow, isAsked) << start;
            if (isAsked) app.Click("MessageBoxOK");
            EXPECT_EQ(PlayerPrefsSetting::GetNextShowAudioErrorStartUpTime(), stored);
            // Holds with and without the prompt: when nobody is asked, the error is ignored at
            // once and the film goes on.
            EXPECT_TRUE(VideoPlayerCtrl::Singleton()->IsIgnoreAudioError);
            EXPECT_TRUE(app.Until(IsPlaying));
        }
    });
}

TEST_F(InterfaceSwitch, RecentringFromHomeHidesTheInterfaceAndTurnsItToTheHead) {
    rig.beforeStart = [] { PlayerPrefsSetting::SetNewFeaturesFlag(HelperScript::GetVersion()); };
    rig.Run([](App& app) {
        const auto& group = Interface().Object().Require<CanvasGroup>();
        app.Click("HomeRecenter");
        EXPECT_EQ(group.Alpha(), 0);
        // The head turns after the click, while the interface is invisible. The 40 degrees found
        // at the end show that the direction is read later than the click.
        app.Input().head.rotation = glm::angleAxis(glm::radians(40.0f), Vector3(0, 1, 0));
        app.Advance(2.5);
        EXPECT_EQ(group.Alpha(), 1);
        EXPECT_NEAR(app.Find("SceneRoot").EulerAngles().y, 40, 0.1);
    });
}

}  // namespace
}  // namespace RidizuZO
