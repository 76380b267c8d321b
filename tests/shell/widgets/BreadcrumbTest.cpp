/*
 * Drives a breadcrumb trail on a test canvas and reads it back as a short string, so that a whole
 * layout is compared at once. Levels go in as single letters, clicks go through the canvas and the
 * back button through ActionManager. The handler subscribed in the constructor appends every
 * chosen path to one string, which shows both the choices and their order.
 */
#include "platform/ui/graphics/Text.h"
#include "shell/widgets/BreadcrumbTrail.h"
#include "support/CanvasStage.h"

namespace RidizuZO {
namespace {

class Trail : public test::CanvasStage {
protected:
    Trail() {
        trail.OnBreadcrumbChosen.Subscribe(&trail, [this](const BreadcrumbData& data) { chosen += data.Path; });
    }

    /// One level for each letter.
    void Add(std::string_view names) {
        for (const char name : names) trail.AddBreadcrumb({{name}, {name}});
    }

    /// A letter for each segment that shows, and '.' for the ellipsis.
    std::string Shown() const {
        std::string shown;
        for (const SceneObject* child : trail.Object().Children()) {
            // A child without a Text is taken for the ellipsis. Hidden children are skipped, so
            // levels that were shortened away leave no mark.
            const Text* label = child->GetInChildren<Text>();
            if (child->IsActive()) shown += label ? label->GetText() : ".";
        }
        return shown;
    }

    void ClickOn(std::string_view name) {
        for (const Text* label : trail.Object().GetAllInChildren<Text>()) {
            // Returns at once, since a click may rebuild the children that the loop is walking
            // over. A name that matches no label clicks nothing and reports nothing.
            if (label->GetText() == name) return Click(canvas.InverseTransformPoint(label->Object().Position()));
        }
    }

    BreadcrumbTrail& trail = Breadcrumbs(canvas, "Path", {.size = {600}});
    std::string chosen;
};

TEST_F(Trail, ShortensALongPathAndReturnsToTheLevelThatIsClicked) {
    Add("HABCD");
    EXPECT_EQ(Shown(), "HABCD");
    Add("E");
    // Five levels fit; the sixth hides A and B behind the ellipsis. The path still holds them, but
    // leaves out the root H.
    EXPECT_EQ(Shown(), "H.CDE");
    EXPECT_EQ(trail.getCurrentPath(), "/A/B/C/D/E");

    // E is the current level, so clicking it reports nothing; chosen ends as "C" and not "EC".
    ClickOn("E");
    ClickOn("C");
    EXPECT_EQ(Shown(), "HABC");
    EXPECT_EQ(chosen, "C");
}

TEST_F(Trail, BackGoesUpOneLevelAndIsPassedOnAtTheRoot) {
    Add("HA");
    EXPECT_TRUE(ActionManager::OnBackButtonDown.Raise());
    // Only the root is left, so the trail does not take the press and Raise returns false.
    EXPECT_FALSE(ActionManager::OnBackButtonDown.Raise());
    EXPECT_EQ(chosen, "H");
    EXPECT_EQ(trail.getCurrentPath(), "");
}

TEST_F(Trail, AClickMayRebuildTheTrailFromUnderItsOwnButton) {
    Add("HABCDE");
    trail.OnBreadcrumbChosen.Subscribe(&trail, [this](const BreadcrumbData& data) {
        trail.ResetBreadcrumb();
        // The reset keeps H, then "X" and the path "D" add two levels, which gives "HXD".
        Add("X" + data.Path);
    });
    ClickOn("D");
    // Moves the pointer once more after the clicked button was replaced, so that pointer handling
    // has to cope with its removal.
    Point({});
    EXPECT_EQ(Shown(), "HXD");
}

TEST_F(Trail, CannotBeClickedWhileFilesAreSelectedForDeletion) {
    Add("HA");
    ActionManager::OnFileDeleteSelecting.Raise();
    ClickOn("H");
    EXPECT_EQ(chosen, "");
    ActionManager::OnFileNormalState.Raise();
    ClickOn("H");
    EXPECT_EQ(chosen, "H");
}

}  // namespace
}  // namespace RidizuZO
