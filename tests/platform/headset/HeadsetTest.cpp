/*
 * Steps a scripted headset frame by frame and checks what the app would see: button edges, hands,
 * events and requests to redraw. Desktop input is advanced by hand instead. The redraw request is
 * global and taking it also clears it, so the tests clear it before the step that they measure.
 */
#include <gtest/gtest.h>

#include "platform/core/Redraw.h"
#include "platform/engine/FrameWatch.h"
#include "platform/headset/CameraRig.h"
#include "platform/headset/window/DesktopInput.h"
#include "support/Stage.h"

namespace platform {
namespace {

using enum ControllerButton;

TEST(Headset, EdgesLastOneFrameAndSticksActAsButtons) {
    test::Stage stage;
    const auto& buttons = stage.Headset().Controller(Side::Right).buttons;
    stage.Input().controllers.right.buttons.Set(Trigger, true);
    stage.Input().controllers.right.stick = {-0.9f, 0.3f};
    stage.Step();
    // The stick at -0.9 counts as pressed to the left, while 0.3 upwards is too little to count.
    // The reference follows the live state, so it is read again after the next step.
    EXPECT_TRUE(buttons.Down(Trigger) && buttons.Down(StickLeft));
    EXPECT_FALSE(buttons.Held(StickUp));

    stage.Input().controllers.right.stick = {};
    stage.Step();
    EXPECT_TRUE(buttons.Held(Trigger) && buttons.Up(StickLeft));
    EXPECT_FALSE(buttons.AnyDown());
}

TEST(Headset, AHandWithoutBonesIsNotTracked) {
    test::Stage stage;
    stage.Input().hands.left = {.tracked = true};
    // The right hand differs only in having a full set of bones.
    stage.Input().hands.right = {.tracked = true, .bones = std::vector<Pose>(HandBoneCount)};
    stage.Step();
    EXPECT_FALSE(stage.Headset().Hand(Side::Left).tracked);
    EXPECT_TRUE(stage.Headset().Hand(Side::Right).tracked);
}

TEST(Headset, EventsComeOnceAndFindTheCameraInItsNewPlace) {
    test::Stage stage;
    Subscriber listener;
    std::string heard;
    stage.Headset().OnUnmounted.Subscribe(&listener, [&] { heard += "off "; });
    stage.Headset().OnMounted.Subscribe(
        &listener, [&] { heard += fmt::format("on at {:.0f} ", Camera::Main()->Object().EulerAngles().y); });
    stage.Headset().OnRecentered.Subscribe(&listener, [&] {
        heard += fmt::format("recentred to {:.0f}", Angle(Camera::Main()->Object().Forward(), axis::Forward));
    });

    // Each state lasts two frames, yet its event must be heard once.
    stage.Input().userPresent = false;
    stage.Step(2);
    stage.Input().userPresent = true;
    // The head turns in the same step as the headset is put on, so hearing 40 shows that the
    // camera moved before the event was sent.
    stage.Input().head.rotation = Euler(0, 40, 0);
    stage.Step(2);
    stage.Headset().Recenter();
    stage.Step(2);
    EXPECT_EQ(heard, "off on at 40 recentred to 0");
}

/// Both eyes look from the centre, as the app's own rig has them.
class CentredRig final : public CameraRig {
    Pose TrackingFromEye(const Pose& trackingFromHead, const EyeView& /*view*/) const override {
        return trackingFromHead;
    }
};

// A headset's runtime asks for frames at its own rate: one that would look like the last must ask for nothing, or the
// eyes would be drawn again at that rate.
TEST(Headset, AHeadThatStandsStillAsksForNoRedrawWhereverTheEyesLookFrom) {
    for (const bool isCentred : {false, true}) {
        SCOPED_TRACE(isCentred ? "centred" : "apart");
        test::Stage stage({.addsCameraRig = !isCentred});
        if (isCentred) SceneObject::Create("Rig").Add<CentredRig>();
        // The first frames may ask for a redraw of their own; that request is thrown away before
        // the still frames are counted.
        stage.Step(2);
        (void)redraw::Take();
        stage.Step(3);
        EXPECT_FALSE(redraw::Take());
        stage.Input().head.rotation = Euler(0, 10, 0);
        stage.Step();
        EXPECT_TRUE(redraw::Take());
    }
}

/// Images that the runtime composes itself.
class RuntimeImages final : public LayerSwapchain {
public:
    RuntimeImages() : LayerSwapchain({Texture::Solid(Color::White()), Texture::Solid(Color::Black())}) {}
    // This answer is the only difference from the plain swapchain that matters to the test.
    bool BelongsToRuntime() const override { return true; }
};

// The runtime shows a new image of its own layer without the eyes, whereas the engine draws any other layer into them;
// and a new frame of a film asks for no redraw while only such a layer shows it.
TEST(Headset, ANewImageOnTheRuntimesLayerLeavesTheEyesAsTheyWere) {
    test::Stage stage;
    const auto plain =
        std::make_shared<LayerSwapchain>(std::vector{Texture::Solid(Color::White()), Texture::Solid(Color::Black())});
    for (const std::shared_ptr<LayerSwapchain>& images :
         {plain, std::shared_ptr<LayerSwapchain>(std::make_shared<RuntimeImages>())}) {
        SCOPED_TRACE(images->BelongsToRuntime() ? "runtime's" : "plain");
        ScriptedHeadset& headset = stage.Headset();
        // A new watch for each kind of swapchain, so the first image shown counts as a change for
        // both.
        FrameWatch watch;
        const auto show = [&](int latest) {
            images->Release(latest);
            (void)redraw::Take();
            headset.SubmitLayer({.images = images});
            // Asked after the layer is submitted and before the frame ends, while the layer
            // belongs to the current frame.
            const bool changed = watch.HasChanged(headset);
            headset.EndFrame();
            return changed;
        };
        EXPECT_TRUE(show(0));
        EXPECT_FALSE(show(0));
        // Image 1 replaces image 0: a change for the plain swapchain, but none for the runtime's.
        EXPECT_EQ(show(1), !images->BelongsToRuntime());
    }

    for (const bool isOnLayer : {false, true}) {
        redraw::SetFilmOnRuntimeLayer(isOnLayer);
        (void)redraw::Take();
        {
            // While this object lives, a request counts as the film's. Its scope ends before the
            // result is taken, so the later request in the loop is an ordinary one.
            const redraw::FilmFrame frame;
            redraw::Request();
        }
        EXPECT_EQ(redraw::Take(), !isOnLayer);
        redraw::Request();
        EXPECT_TRUE(redraw::Take()) << "whatever else changes is drawn";
    }
    // The loop ends with the film on the runtime's layer, so this is a real change. It also puts
    // the global setting back.
    redraw::SetFilmOnRuntimeLayer(false);
    EXPECT_TRUE(redraw::Take()) << "a film that leaves its layer is drawn at once";
}

TEST(DesktopInput, ClicksThatPileUpEachLandWhereTheyWereMade) {
    DesktopInput desktop;
    for (float x : {0.0f, 1.0f}) {
        // Another aim follows before any press, so this one must never show up in a frame.
        desktop.Push(DesktopInput::Aim{{0.3f, 0.9f}});
        desktop.Push(DesktopInput::Aim{{x, 0.5f}});
        desktop.Push(DesktopInput::Press{Trigger, true});
        desktop.Push(DesktopInput::Press{Trigger, false});
    }

    InputState input;
    std::string frames;
    for (int frame = 0; frame < 6; ++frame) {
        desktop.Advance(input, FieldOfView::Symmetric(90, 1), 1);
        const ControllerState& controller = input.controllers.right;
        frames += fmt::format("{:.0f}{} ", EulerAngles(controller.pose.rotation).y,
                              controller.buttons.Held(Trigger) ? "*" : "");
    }
    // With a field of view of 90 degrees, x = 0 is 45 degrees to the left, written as 315, and x =
    // 1 is 45 to the right. Each click takes three frames: aim, press, release. The second aim
    // waits until the first click is over.
    EXPECT_EQ(frames, "315 315* 315 45 45* 45 ");
}

TEST(DesktopInput, ANotchOfTheWheelIsFeltHoweverSlowTheFrames) {
    DesktopInput desktop;
    InputState input;
    desktop.Push(DesktopInput::Scroll{{0, -1}});
    desktop.Advance(input, {}, 1);
    // One notch is a full push of the stick for a single frame, and the next frame has it back at
    // rest.
    EXPECT_EQ(input.controllers.right.stick, Vector2(0, -1));
    desktop.Advance(input, {}, 1);
    EXPECT_EQ(input.controllers.right.stick, Vector2());
}

}  // namespace
}  // namespace platform
