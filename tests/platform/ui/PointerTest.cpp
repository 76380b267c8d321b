/*
 * Moves a simulated pointer over a canvas and compares which handlers ran, in which order. The
 * recorder components add a line such as "Button down" to one shared list; Heard() hands that list
 * out and empties it, so each expectation covers just what happened since the one before. A test
 * may set a reaction to act from inside a handler. Further tests cover which object a ray hits and
 * how sliders and scroll rects answer to the pointer.
 */
#include "platform/scene/Collider.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/controls/Scrollbar.h"
#include "platform/ui/controls/Slider.h"
#include "support/CanvasStage.h"

namespace platform {
namespace {

using testing::ElementsAre;

// Shared by all recorders and not reset between tests. Lines left over by one test would fail the
// check in the next fixture's constructor.
std::vector<std::string> heard;
/// Runs after each event is noted.
std::function<void(const std::string&)> reaction;

// Common base that notes entering and leaving; the derived classes add presses or drags, so a test
// can tell which kind of object an event went to.
class Recorder : public Component, public IPointerEnterHandler, public IPointerExitHandler {
protected:
    void Note(std::string_view what) {
        heard.push_back(fmt::format("{} {}", Object().Name(), what));
        // The line is already stored when the reaction runs, so it is kept even if the reaction
        // throws.
        if (reaction) reaction(heard.back());
    }

    void OnPointerEnter(const PointerEvent&) override { Note("enter"); }
    void OnPointerExit(const PointerEvent&) override { Note("exit"); }
};

class Pressable final : public Recorder,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler {
    void OnPointerDown(const PointerEvent&) override { Note("down"); }
    void OnPointerUp(const PointerEvent&) override { Note("up"); }
    void OnPointerClick(const PointerEvent&) override { Note("click"); }
};

class Draggable final : public Recorder,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler,
                        public IScrollHandler {
    void OnBeginDrag(const PointerEvent&) override { Note("begin"); }
    void OnDrag(const PointerEvent&) override { Note("drag"); }
    void OnEndDrag(const PointerEvent&) override { Note("end"); }
    void OnScroll(const PointerEvent&) override { Note("scroll"); }
};

// Button has no size and no graphic of its own: its child Label takes the rays, and the events
// have to find their way up to Button and List. The members are built before the constructor body,
// which adds the recorders' first events and uses them up.
class Pointer : public test::CanvasStage {
protected:
    Pointer() {
        list.Add<Draggable>();
        AddBox(button.Object(), "Label", {100, 100});
        Point({});
        EXPECT_THAT(Heard(), ElementsAre("Button enter", "List enter"));
    }

    // A reaction may hold a pointer to this test, so it is dropped before the base class is
    // destroyed.
    ~Pointer() override { reaction = {}; }

    static std::vector<std::string> Heard() { return std::exchange(heard, {}); }

    SceneObject& list = AddBox(canvas, "List", {400, 400}).Object();
    Pressable& button = AddRect(list, "Button", {}).Add<Pressable>();
};

TEST_F(Pointer, AClickNeedsThePressAndTheReleaseOnTheSameObject) {
    Click({});
    EXPECT_THAT(Heard(), ElementsAre("Button down", "Button up", "Button click"));

    // The label ends at 50: the press is inside and the release outside. The pressed object still
    // hears the release, but no click. List stays hovered and so reports nothing.
    Press({45, 0});
    Release({55, 0});
    EXPECT_THAT(Heard(), ElementsAre("Button down", "Button exit", "Button up"));

    Point({});
    // From here on the button hears nothing, not even that the pointer leaves it, so List's exit
    // is the only event.
    button.SetEnabled(false);
    Click({});
    Point({300, 0});
    EXPECT_THAT(Heard(), ElementsAre("Button enter", "List exit"));
}

// A list that changes between a press and its release moves what was pressed from under a pointer that stays: the
// click is still the pressed object's, and not that of what came in its place.
TEST_F(Pointer, AClickStaysWithWhatMovedFromUnderAStillPointer) {
    Pressable& other = AddBox(list, "Other", {100, 100}, {150, 0}).Object().Add<Pressable>();
    Press({});
    RectOf(button).SetAnchoredPosition({150, 0});
    RectOf(other).SetAnchoredPosition({});
    // Other now lies under the pointer and is entered, but gets neither the release nor the click.
    Release({});
    EXPECT_THAT(Heard(), ElementsAre("Button down", "Button exit", "Other enter", "Button up", "Button click"));
}

TEST_F(Pointer, ADragStartsAfterTwoDegreesAndTakesTheClickAway) {
    Press({});
    // Still below the threshold of two degrees, which lies between 16 and 19 units here.
    Point({16, 0});
    EXPECT_THAT(Heard(), ElementsAre("Button down"));
    Point({19, 0});
    // Releasing back in the middle moves the pointer once more, hence the second drag before the
    // end. The button had its release when the drag began, and no click follows although the
    // pointer is over it again.
    Release({});
    EXPECT_THAT(Heard(), ElementsAre("List begin", "Button up", "List drag", "List drag", "List end"));
}

TEST_F(Pointer, ScrollGoesToEveryComponentOfTheFirstObjectThatHandlesIt) {
    // List now has two scroll handlers and both must run. The canvas, further up, has one that
    // must not.
    list.Add<Draggable>();
    canvas.Add<Draggable>();
    Point({}, FramePressState::NotChanged, {0, 1});
    EXPECT_THAT(Heard(), ElementsAre("List scroll", "List scroll"));
}

TEST_F(Pointer, AHandlerMayDestroyItsAncestorOrThrow) {
    // Destroys the button along with its list while the button's own handler is running, then
    // throws. The exception must not leave Click(), and no release, click or exit may reach the
    // destroyed objects.
    reaction = [this](const std::string& event) {
        if (event != "Button down") return;
        list.Destroy();
        throw std::runtime_error("expected");
    };
    Click({});
    Point({1, 0});
    EXPECT_THAT(Heard(), ElementsAre("Button down"));
}

TEST_F(Pointer, AFrameTellsWhetherAnyHandlerRanAndWhatIsPressableFollowsItsComponents) {
    // Calls the pointer itself because its answer, whether a handler ran, is what is tested here.
    const auto frame = [this](Vector2 point, FramePressState button = FramePressState::NotChanged) {
        const bool hasHandled = pointer.Process({RayTo(point), button, {}});
        stage.Step();
        return hasHandled;
    };
    EXPECT_FALSE(frame({}));  // still, on what it already hovers
    EXPECT_FALSE(frame({10, 0}));
    EXPECT_TRUE(frame({300, 0}));  // off the button
    EXPECT_TRUE(frame({}, FramePressState::PressedAndReleased));
    // Drops the lines of the frames above, which were judged by their answers alone.
    Heard();

    // The answer for one component stays, but each asks for itself and only while it is enabled.
    SceneObject* label = button.Object().Find("Label");
    // Label has no handler; it is pressable through the button above it.
    EXPECT_TRUE(IsPressable(label));
    button.SetEnabled(false);
    EXPECT_FALSE(IsPressable(label));
    // List has a recorder for drags and scrolling, but none that takes clicks.
    EXPECT_FALSE(IsPressable(&list));
    // With the button still disabled, the search goes on past it and ends at List.
    list.Add<Pressable>();
    EXPECT_TRUE(IsPressable(label));
    button.SetEnabled(true);
    // Both can take the click now, and the nearer one gets it.
    EXPECT_EQ(FindHandler<IPointerClickHandler>(label), &button.Object());
}

TEST_F(Pointer, CanvasesComeBeforeCollidersUnlessTheyBlock) {
    canvas.Add<ColliderRaycaster>();
    SceneObject::Create("Sphere").Add<SphereCollider>(2);
    EXPECT_EQ(HitAt({}), "Label");
    // List ends at 200, so this ray misses the canvas and reaches the sphere.
    EXPECT_EQ(HitAt({300, 0}), "Sphere");
    // The ray is the same as in the first check; letting colliders block turns the result round.
    canvas.Require<CanvasRaycaster>().blockingLayers = LayerMask::All();
    EXPECT_EQ(HitAt({}), "Sphere");
}

TEST_F(Pointer, OnlyTheLeftAndBottomEdgesAndTheFrontAreHit) {
    // At scale 1 canvas units are world units, so List's edges are at -200 and 200.
    canvas.SetLocalScale(1);
    const auto hits = [](Vector3 origin, Vector3 direction) {
        return bool(Raycaster::CastAll({origin, direction}).object);
    };
    // The lower edges belong to the box and the upper ones do not, so two boxes side by side would
    // not both claim the edge they share.
    EXPECT_TRUE(hits({-200, -200, 0}, axis::Forward));
    EXPECT_FALSE(hits({200, 0, 0}, axis::Forward));
    EXPECT_FALSE(hits({0, 200, 0}, axis::Forward));
    // The remaining rays run parallel to the canvas, start behind it and lead away, or meet it
    // from the back.
    EXPECT_FALSE(hits({0, 0, 5}, axis::Right));
    EXPECT_FALSE(hits({0, 0, 6}, axis::Forward));
    EXPECT_FALSE(hits({0, 0, 6}, -axis::Forward));
}

using Controls = test::CanvasStage;

TEST_F(Controls, ASliderFollowsThePointerAndTellsOnlyOfChanges) {
    SceneObject& track = AddBox(canvas, "Track", {200, 40}).Object();
    SceneObject& handle = AddRect(track, "Handle", {10, 10});
    auto& slider = track.Add<Slider>(Slider::Parts{.handle = RectOf(handle)});
    slider.SetRange(0, 10);
    slider.SetWholeNumbers(true);
    std::vector<float> values;
    slider.OnValueChanged.Subscribe(&slider, [&](float value) { values.push_back(value); });

    // Both -38 and -42 round to 3, which is told once. The drag goes on outside the track, and
    // beyond its end the value stays at 10.
    Press({-38, 0});
    Point({-42, 0});
    Point({400, 300});
    Release({400, 300});
    // 5 is the middle of the range and puts the handle at 0 without telling anyone. The click at
    // 80 would move it if the slider were still interactable.
    slider.SetValueWithoutNotify(5);
    slider.SetInteractable(false);
    Click({80, 0});
    EXPECT_THAT(values, ElementsAre(3, 10));
    EXPECT_EQ(handle.LocalPosition().x, 0);
}

TEST_F(Controls, AScrollRectGlidesSpringsBackAndKeepsStepWithItsBar) {
    SceneObject& view = AddBox(canvas, "View", {200, 200}).Object();
    RectTransform& content = RectOf(AddRect(view, "Content", {200, 1000}));
    // Anchor and pivot are both at the top, so the anchored y is the distance scrolled. It runs
    // from 0 to 1000 - 200 = 800.
    content.SetAnchors({0.5f, 1}, {0.5f, 1});
    content.SetPivot({0.5f, 1});
    SceneObject& track = AddBox(canvas, "Bar", {20, 200}, {150, 0}).Object();
    auto& bar = track.Add<Scrollbar>(Scrollbar::Parts{RectOf(track.AddChild("Handle"))});
    view.Add<ScrollRect>(content).SetScrollbar(bar);

    Press({0, -90});
    // Nine even steps of 20 units, 180 in all. Part of the way may go into recognising the drag,
    // hence the wide tolerance.
    for (float y = -70; y <= 90; y += 20) Point({0, y});
    Release({0, 90});
    EXPECT_NEAR(content.AnchoredPosition().y, 160, 20);
    // After the release the content has to glide on by itself.
    stage.Advance(0.2);
    EXPECT_GT(content.AnchoredPosition().y, 300);

    // Fast enough to run past the end; two seconds later the content must rest at exactly 800. The
    // bar then has the value 0 for the bottom and the size 200 / 1000.
    view.Require<ScrollRect>().velocity = {0, 5000};
    stage.Advance(2);
    EXPECT_EQ(content.AnchoredPosition().y, 800);
    EXPECT_EQ(std::pair(bar.Value(), bar.Size()), std::pair(0.0f, 0.2f));

    // The middle of the bar stands for half of 800.
    Click({150, 0});
    EXPECT_NEAR(content.AnchoredPosition().y, 400, 0.1f);
    // One step of the wheel goes back towards the top by 12 units.
    Point({}, FramePressState::NotChanged, {0, 1});
    EXPECT_NEAR(content.AnchoredPosition().y, 388, 0.1f);
}

}  // namespace
}  // namespace platform
