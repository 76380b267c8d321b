/*
 * Checks small indicators and effects, mostly by raising an ActionManager event and reading the
 * objects, alpha values or rendered colours that follow. The stage supplies the canvas and moves
 * time on for those that fade. The clock format and the interface sounds need no scene: each is
 * made by a direct call and its result is examined.
 */
#include "foundation/ActionManager.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/DraggingShadeScript.h"
#include "shell/widgets/InterfaceSounds.h"
#include "shell/widgets/ShowCurrentPower.h"
#include "shell/widgets/ShowInNoVRAngle.h"
#include "shell/widgets/TimeDisplayButton.h"
#include "shell/widgets/VisibleInCamera.h"
#include "support/CanvasStage.h"

namespace RidizuZO {
namespace {

using Indicators = test::CanvasStage;

TEST_F(Indicators, TheBatteryAppearsWithItsFirstLevel) {
    const SceneObject& battery = BatteryIndicator(canvas, "Battery").Object();
    const Image& fill = battery.FindBelow("Fill")->Require<Image>();
    // A level of 0 counts as not known yet, so the indicator stays hidden.
    ActionManager::OnBatteryValueChanged.Raise(0);
    EXPECT_FALSE(battery.IsActive());

    // The sign tells the bolt from the fill: -57 shows "57%" with the bolt in place of the fill,
    // and a positive level brings the fill back.
    ActionManager::OnBatteryValueChanged.Raise(-57);
    EXPECT_EQ(battery.GetInChildren<Text>()->GetText(), "57%");
    EXPECT_TRUE(battery.FindBelow("Bolt")->IsActive());
    EXPECT_FALSE(fill.Object().IsActive());

    ActionManager::OnBatteryValueChanged.Raise(15);
    EXPECT_TRUE(fill.Object().IsActive());
    // 15 becomes a fill of 0.15, low enough for the danger colour.
    EXPECT_EQ(std::pair(fill.FillAmount(), fill.GetColor()), std::pair(0.15f, theme::Danger));
}

TEST(Clock, WritesTheHoursAroundNoonAndMidnight) {
    EXPECT_EQ(TimeDisplayButton::Format({.tm_min = 5, .tm_hour = 13}, true), "13:05");
    // Hour 13 becomes 1, while 0 and 12 both become 12 and differ only in AM and PM. Minutes keep
    // two digits, so 5 is written as "05".
    EXPECT_EQ(TimeDisplayButton::Format({.tm_min = 5, .tm_hour = 13}, false), "1:05 <size=22>PM</size>");
    EXPECT_EQ(TimeDisplayButton::Format({.tm_hour = 12}, false), "12:00 <size=22>PM</size>");
    EXPECT_EQ(TimeDisplayButton::Format({.tm_hour = 0}, false), "12:00 <size=22>AM</size>");
}

TEST_F(Indicators, AFlatOnlyObjectComesBackAfterItWasHidden) {
    const SceneObject& object = Area(canvas, "Flat").Add<ShowInNoVRAngle>(true).Object();
    stage.Step();
    ActionManager::OnTextureAngleTypeChanged.Raise(TextureAngleType::Angle180);
    EXPECT_FALSE(object.IsActive());
    // The object is inactive at this point, so its component must keep listening while hidden or
    // it could never come back.
    ActionManager::OnTextureAngleTypeChanged.Raise(TextureAngleType::NoVR);
    EXPECT_TRUE(object.IsActive());
}

TEST_F(Indicators, AMarkerFadesInOnlyNearTheCentreOfTheView) {
    SceneObject& marker = AddRect(canvas, "Marker", {}, {0, 250}).Add<VisibleInCamera>().Object();
    stage.Advance(0.5);
    EXPECT_EQ(marker.Require<CanvasGroup>().Alpha(), 0);
    // The same marker moves from 250 to 50 above the centre, which takes it from fully hidden to
    // fully shown.
    RectOf(marker).SetAnchoredY(50);
    stage.Advance(0.5);
    EXPECT_EQ(marker.Require<CanvasGroup>().Alpha(), 1);
    // Its forward direction must nearly match the direction from the origin to its position, so it
    // is turned along the line of sight.
    EXPECT_LT(Angle(marker.Forward(), marker.Position()), 1);
}

TEST_F(Indicators, TheDraggingShadeDarkensOnlyTheEdgeOfTheView) {
    canvas.Require<Canvas>().Destroy();
    // The replacement canvas has a negative sorting order, so that the picture is drawn beneath
    // the shade.
    canvas.Add<Canvas>(Canvas::Options{.sortingOrder = -2});
    AddBox(canvas, "Picture", {2000, 2000});
    SceneObject::Create("Effects").AddChild("Shade", BuildDraggingShade);
    DraggingShadeScript::Singleton()->ShowDraggingShade(true);
    EXPECT_GT(ColorAt({100, 0}).r, 0.98f);
    EXPECT_LT(ColorAt({270, 270}).r, 0.7f);

    // A change of media file ends the shade, even when the new file is null.
    ActionManager::OnCurrentMediaFileChanged.Raise(nullptr);
    EXPECT_GT(ColorAt({270, 270}).r, 0.98f);
}

TEST(InterfaceSounds, AreAudibleShortAndFreeOfClicksAtTheirEnds) {
    for (const AudioType type : EnumValues<AudioType>()) {
        const AudioClip clip = MakeInterfaceSound(type);
        SCOPED_TRACE(clip.name);
        // Loud enough to hear, yet below full scale, so that no sample is clipped.
        EXPECT_THAT(std::ranges::max(clip.samples), testing::AllOf(testing::Gt(0.2f), testing::Lt(1)));
        // At most a tenth of a second: at 48000 samples per second the limit would be 4800 frames.
        EXPECT_LE(clip.Frames(), clip.sampleRate / 10u);
        // A clip that starts or ends away from zero makes the output jump, which is heard as a
        // click.
        EXPECT_NEAR(clip.samples.front(), 0, 0.001f);
        EXPECT_NEAR(clip.samples.back(), 0, 0.001f);
    }
}

}  // namespace
}  // namespace RidizuZO
