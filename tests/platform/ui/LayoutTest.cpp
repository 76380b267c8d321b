/*
 * Builds rectangles, layout groups and texts, changes them, and reads sizes and positions right
 * afterwards. No frame passes between a change and its check, so a layout has to be brought up to
 * date when it is asked for. The last test turns this round: once a frame is settled, setting
 * equal values must cause neither a new layout nor new canvas contents. The expected numbers
 * follow from parents that are centred on their own origin.
 */
#include "platform/ui/graphics/CanvasContents.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "support/CanvasStage.h"

namespace platform {
namespace {

using Layout = test::CanvasStage;

void FitContent(SceneObject& object) {
    for (const Axis axis : {Horizontal, Vertical}) RectOf(object).SetFitsContent(axis, true);
}

TEST_F(Layout, AnchorsOffsetsAndPivotFollowTheParentAtOnce) {
    SceneObject& parent = AddRect(canvas, "Parent", {400, 200});
    RectTransform& child = RectOf(parent.AddChild("Child"));
    // The anchors span x from 0 to 200 and y from -100 to 100. The offsets move these edges to
    // 10..170 and -80..60, which gives 160 x 140, and the pivot at the top left puts the position
    // at (10, 60).
    child.SetAnchors({0.5f, 0}, {1, 1});
    child.SetPivot({0, 1});
    child.SetOffsets({10, 20}, {-30, -40});
    EXPECT_EQ(child.Size(), Vector2(160, 140));
    EXPECT_EQ(child.Object().LocalPosition(), Vector3(10, 60, 0));

    // The anchors now span 0..300 and -50..50 while the offsets stay, so the edges are 10..270 and
    // -30..10.
    RectOf(parent).SetSize({600, 100});
    EXPECT_EQ(child.Object().LocalPosition(), Vector3(10, 10, 0));
    EXPECT_EQ(child.Size(), Vector2(260, 40));

    // A position set directly is turned back into an anchored one: the anchors' top is at y = 50,
    // so 0 becomes -50.
    child.Object().SetLocalPosition({15, 0, -7});
    EXPECT_EQ(child.AnchoredPosition(), Vector2(15, -50));
    // The pivot is on the left edge, which therefore stays in place, and the depth is kept.
    child.SetWidth(100);
    EXPECT_EQ(child.Width(), 100);
    EXPECT_EQ(child.Object().LocalPosition(), Vector3(15, 0, -7));
}

TEST_F(Layout, ARowSharesItsRoomAndSkipsWhatIsHiddenOrFloats) {
    SceneObject& row = AddRect(canvas, "Row", {400, 100});
    row.Add<LayoutGroup>(LayoutGroup::Rules{.spacing = 10, .padding = 20, .alignment = {0, 0.5f}});
    SceneObject& fixed = AddRect(row, "Fixed", {50, 30});
    SceneObject& filler = AddRect(row, "Filler", {});
    // Anchors that stretch along the row make the filler take the room left over: 400 - 2 * 20
    // padding - 2 * 10 spacing - 50 - 40 = 250.
    RectOf(filler).SetAnchors({0, 0}, {1, 1});
    SceneObject& last = AddRect(row, "Last", {40, 30});
    EXPECT_EQ(RectOf(filler).Size(), Vector2(250, 60));
    EXPECT_EQ(last.LocalPosition(), Vector3(160, 0, 0));

    // A hidden child gives up its spacing as well as its width: 360 - 10 - 40 = 310.
    fixed.SetActive(false);
    EXPECT_EQ(RectOf(filler).Width(), 310);
    last.Add<LayoutElement>().SetIgnoresLayout(true);
    EXPECT_EQ(RectOf(filler).Width(), 360);
    fixed.SetActive(true);
    fixed.SetAsLastSibling();
    // The row's inner right edge is at 180; half of the width of 50 before it is 155.
    EXPECT_EQ(fixed.LocalPosition().x, 155);
    fixed.Destroy();
    EXPECT_EQ(RectOf(filler).Width(), 360);
}

TEST_F(Layout, NestedColumnsGrowWithTheTextThatWrapsInThem) {
    SceneObject& outer = AddRect(canvas, "Outer", {1000, 0});
    SceneObject& inner = outer.AddChild("Inner");
    auto& text = inner.AddChild("Text").Add<Text>(TextFormat{.size = 20, .lineHeight = 1.5f}, "several short words");
    for (SceneObject* column : {&outer, &inner}) {
        column->Add<LayoutGroup>(LayoutGroup::Rules{.direction = Vertical, .padding = 5});
        RectOf(*column).SetFitsContent(Vertical, true);
    }
    // Inner takes its width from Outer, so narrowing Outer reaches the text and makes it wrap.
    RectOf(inner).SetAnchors({0, 1}, {1, 1});
    FitContent(text.Object());
    // One line of 20 * 1.5 = 30, and 5 of padding above and below in both columns: 30 + 20 = 50.
    EXPECT_EQ(RectOf(outer).Height(), 50);

    // The text has 80 units left and takes three lines: 90 + 20 = 110.
    RectOf(outer).SetWidth(100);
    EXPECT_EQ(RectOf(outer).Height(), 110);
    text.SetText("one");
    EXPECT_EQ(RectOf(outer).Height(), 50);
    // The preferred height replaces what Inner's content asks for; only Outer's padding is added:
    // 7 + 10.
    inner.Add<LayoutElement>().SetPreferredHeight(7);
    EXPECT_EQ(RectOf(outer).Height(), 17);
}

TEST_F(Layout, ALongLabelGivesWayRatherThanPushingItsNeighbourOut) {
    SceneObject& row = AddRect(canvas, "Row", {200, 40});
    row.Add<LayoutGroup>(LayoutGroup::Rules{});
    auto& text = row.AddChild("Text").Add<Text>(TextFormat{.wraps = false, .ellipsis = true}, std::string(60, 'w'));
    FitContent(text.Object());
    auto& brief = row.AddChild("Brief").Add<Text>(text.Format(), "OK");
    FitContent(brief.Object());
    SceneObject& button = AddRect(row, "Button", {40, 40});
    EXPECT_FALSE(brief.IsCut());
    // The button still ends at the row's right edge: 100 - 40 / 2 = 80. The long text alone is
    // cut.
    EXPECT_NEAR(button.LocalPosition().x, 80, 0.01f);
    EXPECT_TRUE(text.IsCut());
}

TEST_F(Layout, AFrameInWhichNothingChangesDoesNoWork) {
    Image& box = AddBox(canvas, "Box", {100, 100});
    auto& text = AddRect(box.Object(), "Text", {100, 40}).Add<Text>(TextFormat{}, "same");
    // Settles the first layout, so that the counts below start from a finished frame.
    stage.Look();
    const std::size_t layouts = RectTransform::LayoutCount();
    const std::size_t revision = canvas.Require<Canvas>().Contents().Revision();

    text.SetText("same");
    box.SetColor(Color::White());
    RectOf(box).SetSize({100, 100});
    // Turning the whole canvas moves nothing within it, so its contents stay as they are.
    canvas.SetLocalEulerAngles({0, 10, 0});
    Point({});
    stage.Look();
    EXPECT_EQ(RectTransform::LayoutCount(), layouts);
    EXPECT_EQ(canvas.Require<Canvas>().Contents().Revision(), revision);
}

}  // namespace
}  // namespace platform
