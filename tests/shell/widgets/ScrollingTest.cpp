/*
 * Drives a 400 by 416 scroll view holding 1600 units of content, so 1184 units can be scrolled.
 * Pointer events go to the list, its bar or a slider inside it, and the tests read back the
 * content's offset, the bar's value and its alpha.
 */
#include "shell/theme/Controls.h"
#include "support/CanvasStage.h"

namespace RidizuZO {
namespace {

class Scrolling : public test::CanvasStage {
protected:
    Scrolling() {
        Area(column, "Tall", {.size = {Fill, 1600}});
        stage.Step(2);
    }

    float Scrolled() const { return RectOf(column).AnchoredPosition().y; }
    float BarAlpha() const { return bar.Object().Require<CanvasGroup>().Alpha(); }

    // `bar` is looked up below the canvas, so it must stay declared after `column`, whose
    // initializer builds the view.
    SceneObject& column = ScrollColumn(canvas, "View", {.size = {400, 416}});
    ZorvixScrollbar& bar = *canvas.GetInChildren<ZorvixScrollbar>();
    const float barX = 200 - theme::ScrollbarWidth / 2;
};

TEST_F(Scrolling, PastAnEndTheContentMovesAQuarterAsFar) {
    pointer.Process({.ray = RayTo({}), .scrollDelta = {0, 1}});
    EXPECT_FLOAT_EQ(Scrolled(), -3);
    stage.Advance(1);
    EXPECT_EQ(Scrolled(), 0);

    Press({0, 150});
    Point({0, 100});
    // The drag counts from 100, not from the press at 150. Going 200 down past the end moves the
    // content 200 / 4 = 50, and ending 100 above the start moves it the full 100.
    Point({0, -100});
    EXPECT_NEAR(Scrolled(), -50, 0.01f);
    Point({0, 200});
    EXPECT_NEAR(Scrolled(), 100, 0.01f);
}

TEST_F(Scrolling, TheBarIgnoresJitterFollowsHalfWayAndReachesTheEnds) {
    const float travel = 400 * (1 - bar.Size());
    Press({barX, 180});
    Point({barX, 180 - 0.004f * travel});
    EXPECT_EQ(bar.Value(), 1);
    // The handle goes half of the way asked: 1 - 0.2 / 2 = 0.9.
    Point({barX, 180 - 0.2f * travel});
    EXPECT_NEAR(bar.Value(), 0.9f, 0.001f);
    Point({barX, -400});
    EXPECT_EQ(Scrolled(), 1600 - 416);
}

TEST_F(Scrolling, TheBarShowsOnlyWhileItIsUsedAndNeeded) {
    stage.Advance(1.9);
    EXPECT_EQ(BarAlpha(), 1);
    stage.Advance(0.7);
    EXPECT_EQ(BarAlpha(), 0);
    Point({barX, 0});
    stage.Advance(3);
    EXPECT_EQ(BarAlpha(), 1);
    // With nothing left to scroll the bar hides, although the pointer still rests on it.
    column.DestroyChildren();
    stage.Step(2);
    EXPECT_EQ(BarAlpha(), 0);
}

TEST_F(Scrolling, ASliderInAListKeepsItsDragAndEndsItWhenHidden) {
    ZorvixSlider& slider = SliderBar(column, "Slider");
    slider.Object().SetSiblingIndex(0);
    std::string heard;
    slider.OnSliderBeginDrag.Subscribe(&slider, [&] { heard += '('; });
    slider.OnSliderDrag.Subscribe(&slider, [&] { heard += '.'; });
    slider.OnSliderEndDrag.Subscribe(&slider, [&] { heard += ')'; });

    Press({-100, 200});
    Point({-98, 200});
    Point({300, 300});
    // Hiding the slider must end the drag at once, and the later release must not end it again,
    // hence a single closing bracket.
    slider.Object().SetActive(false);
    Release({300, 300});
    EXPECT_EQ(heard, "(..)");
    EXPECT_EQ(slider.Value(), 1);
    EXPECT_EQ(Scrolled(), 0);
}

}  // namespace
}  // namespace RidizuZO
