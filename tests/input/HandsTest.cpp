/*
 * Builds hands joint by joint, puts them into the program's input and checks what pinches,
 * fingertip touches and the menu gesture do. PlaceHand writes the whole state of one hand, and
 * PinchAt and Touch then aim or move the right one, so they need a hand that has been placed. The
 * palm menu isn't there at home, which is why the tests that need it go through WithPalmMenu,
 * where a clip plays first.
 */
#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "input/Context.h"
#include "input/module/ZorvixInputMoudule.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "rooms/MultiPlayerManager.h"
#include "support/AppRig.h"

namespace RidizuZO {
namespace {

using namespace test;

/// Where a joint of a flat left hand is, from its wrist.
Vector3 RestPosition(HandBone bone) {
    // Pairs of along and across, in the order of HandBone, which indexes them: a changed order
    // there would move joints without an error. The pair {96, 2} becomes (0.096, 0, 0.002) in
    // metres.
    constexpr std::array<std::pair<float, float>, HandBoneCount> Millimetres{{
        {0, 0},    {-40, 0},   {20, 18},   {36, 32},  {62, 52},  {88, 68},   {96, 24},   {134, 28},
        {158, 30}, {96, 2},    {139, 2},   {166, 2},  {89, -18}, {128, -22}, {154, -24}, {34, -22},
        {78, -36}, {108, -44}, {128, -49}, {108, 80}, {180, 32}, {191, 2},   {178, -26}, {150, -54},
    }};
    const auto [along, across] = Millimetres[size_t(bone)];
    return Vector3(along, 0, across) / 1000.0f;
}

/// A hand whose fingers point forwards, with its palm up or down.
void PlaceHand(App& app, Side side, Vector3 wrist, bool isPalmUp) {
    const bool isLeft = side == Side::Left;
    HandState& hand = app.Input().hands[side];
    hand.connected = hand.tracked = hand.highConfidence = true;
    // A hand with its palm up has no valid pointer, so a pinch with it has nothing to click with.
    hand.pointerValid = !isPalmUp;
    // The right hand reuses the left one's joints negated, so its local axes run the other way.
    // Hence the half turn of roll falls to the left hand when its palm is down, but to the right
    // hand when its palm is up.
    hand.pose = {wrist, isLeft == isPalmUp ? Euler(0, isLeft ? -90 : 90, 0) : Euler(0, isLeft ? 90 : -90, 180)};
    hand.pointer = {wrist, {}};
    hand.bones.clear();
    for (int bone = 0; bone < HandBoneCount; ++bone) {
        // The joints are placed through the pose, which therefore has to be set first.
        hand.bones.push_back({hand.pose * (RestPosition(HandBone(bone)) * (isLeft ? 1.0f : -1.0f))});
    }
}

const Vector3 LeftWrist{-0.1f, -0.25f, 0.3f}, RightWrist{0.25f, -0.25f, 0.3f};

void PutControllersDown(App& app) {
    app.Input().controllers = {};
    PlaceHand(app, Side::Left, LeftWrist, false);
    PlaceHand(app, Side::Right, RightWrist, false);
    app.Advance(0.5);
}

void PinchAt(App& app, std::string_view button) {
    HandState& hand = app.Input().hands.right;
    hand.pointer.rotation = LookRotation(App::PointOf(app.Find(button)) - hand.pointer.position);
    // Starting from released makes sure that the program sees the press begin, whatever the button
    // was before.
    for (const bool isPinched : {false, true, false}) {
        hand.buttons.Set(ControllerButton::Trigger, isPinched);
        app.Step(2);
    }
    app.Advance(0.4);
}

/// Rests the right index finger on a button, and takes it away again.
void Touch(App& app, std::string_view button, double seconds) {
    // The offset from wrist to fingertip is measured while the hand rests at RightWrist, palm
    // down, and holds at the button because the hand keeps that attitude. Called with the hand
    // elsewhere, the finger would miss.
    const Vector3 fingerTip = app.Input().hands.right.bones[size_t(HandBone::IndexTip)].position - RightWrist;
    PlaceHand(app, Side::Right, app.Find(button).Position() - fingerTip, false);
    app.Advance(seconds);
    PlaceHand(app, Side::Right, RightWrist, false);
    app.Advance(0.4);
}

VideoplayerState PlayerState() {
    return VideoPlayerCtrl::Singleton()->CurrentState();
}

class Hands : public testing::Test {
protected:
    void WithPalmMenu(const AppRig::Script& script) {
        const auto clip = rig.AddClip();
        rig.Run([&](App& app) {
            app.Play(clip);
            PutControllersDown(app);
            EXPECT_FALSE(App::Shows("InterfaceOnTheHandLeft"));
            // The left palm was down until now and showed no menu, so it is this turn that brings
            // it up.
            PlaceHand(app, Side::Left, LeftWrist, true);
            app.Advance(0.5);
            script(app);
        });
    }

    AppRig rig;
};

TEST_F(Hands, APinchClicksUnlessThePalmIsUpOrHandsAreSwitchedOff) {
    rig.Run([](App& app) {
        PutControllersDown(app);
        PinchAt(app, "GlobalSettingButton");
        ASSERT_TRUE(App::Shows("GlobalSetting"));

        PlaceHand(app, Side::Right, RightWrist, true);
        PinchAt(app, "GlobalSettingButton");
        EXPECT_TRUE(App::Shows("GlobalSetting"));
        EXPECT_FALSE(App::Shows("InterfaceOnTheHandRight")) << "There is no palm menu at home";

        PlaceHand(app, Side::Right, RightWrist, false);
        PlayerPrefsSetting::SetEnableHandTracking(false);
        PinchAt(app, "GlobalSettingButton");
        EXPECT_TRUE(App::Shows("GlobalSetting"));
    });
}

TEST_F(Hands, AFingertipPressesAPalmButtonOnceAfterHalfASecond) {
    WithPalmMenu([](App& app) {
        Touch(app, "HandMore", 0.4);
        EXPECT_FALSE(App::Shows("Level2Menu"));
        // Long enough for two half seconds: a press that repeated would have had time to work the
        // menu twice.
        Touch(app, "HandMore", 1.4);
        EXPECT_TRUE(App::Shows("Level2Menu"));

        // The lock makes the program ignore input events, but the palm buttons pressed after it
        // still work, and going home undoes it.
        Touch(app, "HandLock", 0.8);
        EXPECT_TRUE(input::Module().IsIgnoreInputEvent());
        Touch(app, "HandPlay", 0.8);
        EXPECT_TRUE(app.Until([] { return PlayerState() == VideoplayerState::PAUSED; }));

        Touch(app, "HandHome", 0.8);
        EXPECT_TRUE(app.Until(input::IsAtHome));
        app.Step();
        EXPECT_FALSE(input::Module().IsLocked());
    });
}

TEST_F(Hands, InARoomTheHomeButtonOnlyAsks) {
    WithPalmMenu([](App& app) {
        // A touch of this length on HandHome leaves the film in the test above. With the room
        // status set, the film stays loaded and plays on.
        MultiPlayerManager::Singleton()->SetEnterRoomStatus(PlayerEnterRoomStatus::InRoom);
        Touch(app, "HandMore", 0.8);
        Touch(app, "HandHome", 0.8);
        EXPECT_TRUE(VideoPlayerCtrl::Singleton()->CurrentMediaFileInfo());
        EXPECT_EQ(PlayerState(), VideoplayerState::PLAYING);
    });
}

TEST_F(Hands, TheMenuGestureTogglesTheLockAndAHandWithoutBonesIsNotTracked) {
    WithPalmMenu([](App& app) {
        HandState& left = app.Input().hands.left;
        for (const bool expected : {true, false}) {
            left.status = HandState::MenuPressed;
            app.Step();
            left.status = 0;
            app.Step(2);
            EXPECT_EQ(input::Module().IsLocked(), expected);
        }

        // The right hand's connected and tracked flags stay true, so the missing bones alone make
        // the laser leave it.
        app.Input().hands.right.bones.clear();
        app.Step(2);
        EXPECT_EQ(input::Module().LaserRoot(), ZorvixInputMoudule::ControllerType::LHand);
    });
}

}  // namespace
}  // namespace RidizuZO
