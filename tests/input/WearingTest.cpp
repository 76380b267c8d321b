// Taking the headset off and putting it back on during a film.

#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/InterfaceAnimation.h"
#include "support/AppRig.h"

namespace RidizuZO {
namespace {

using namespace test;
using enum VideoplayerState;

class Wearing : public testing::Test {
protected:
    // A minute of film leaves plenty to play after the seek to 30 s, so that the end isn't reached
    // during a test.
    Wearing() { Ffmpeg("-f lavfi -i testsrc2=s=160x90:r=10:d=60", rig.Storage() / "film.mkv"); }

    static void Wear(App& app, bool isWorn) {
        app.Input().userPresent = isWorn;
        app.Step(2);
    }

    static bool IsIn(App& app, VideoplayerState state) {
        // Waits for the state and gives false if it doesn't come in time.
        return app.Until([&] { return VideoPlayerCtrl::Singleton()->CurrentState() == state; });
    }

    AppRig rig;
};

TEST_F(Wearing, AFilmPausesWhileTheHeadsetIsOffUnlessTheUserHadPausedIt) {
    rig.Run([film = rig.Storage() / "film.mkv"](App& app) {
        VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
        app.Play(film);
        Wear(app, false);
        ASSERT_TRUE(IsIn(app, PAUSED));
        Wear(app, true);
        ASSERT_TRUE(IsIn(app, PLAYING));

        // Now the pause is the user's own, and putting the headset back on must not end it.
        player.PlayPause();
        ASSERT_TRUE(IsIn(app, PAUSED));
        Wear(app, false);
        Wear(app, true);
        // A film that wrongly resumed would need a moment to do so, and a check made at once could
        // miss it.
        app.Advance(1);
        EXPECT_EQ(player.CurrentState(), PAUSED);
    });
}

TEST_F(Wearing, AtAShowTheNextViewerSeesTheFilmFromItsBeginning) {
    rig.Run([film = rig.Storage() / "film.mkv"](App& app) {
        PlayerPrefsSetting::SetPresentationMode(true);
        VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
        app.Play(film);
        player.Seek(30);
        // Without this wait, the position below 5 s that is checked later could be one from before
        // the seek.
        ASSERT_TRUE(app.Until([&] { return player.CurrentPositionDouble() > 29; }));
        // Shown beforehand, so that finding it hidden at the end means that the change of viewer
        // hid it.
        InterfaceAnimation::Singleton()->SetIsPlayUIShow(true);

        Wear(app, false);
        Wear(app, true);
        ASSERT_TRUE(app.Until([&] { return player.CurrentPositionDouble() < 5 && player.CurrentState() == PLAYING; }));
        EXPECT_FALSE(InterfaceAnimation::Singleton()->IsPlayUIShow());
    });
}

}  // namespace
}  // namespace RidizuZO
