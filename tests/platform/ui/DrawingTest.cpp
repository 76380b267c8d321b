/*
 * Draws small canvases and judges them by the colours at given points, so that batching, masks,
 * groups and fills are tested by what is seen. Points are in canvas units from the middle: ColorAt
 * gives the colour there and HitAt the name of the object that a ray hits, which several tests
 * compare with each other. Two tests also look behind the picture, at whether a redraw is asked
 * for and at the list of visible items that the canvas keeps.
 */
#include "platform/core/Redraw.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/drawing/CanvasRenderer.h"
#include "platform/ui/graphics/CanvasContents.h"
#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/graphics/Overlay.h"
#include "platform/ui/graphics/Text.h"
#include "support/CanvasStage.h"

namespace platform {
namespace {

using Drawing = test::CanvasStage;
using test::IsNear;

constexpr Color Red = Color::Hex(0xFF0000);
constexpr Color Green = Color::Hex(0x00FF00);
constexpr Color White = Color::White();
constexpr Color Black = Color::Black();

// Images and texts alternate among the siblings, so drawing strictly in order would switch between
// them at each tile. Graphics that do not overlap may be drawn in another order, which is how 43
// of them fit into five batches.
TEST_F(Drawing, BatchingNeverChangesWhatIsOnTop) {
    for (int i = 0; i < 20; ++i) {
        SceneObject& tile = AddBox(canvas, "Tile", {16, 16}, {-200 + 20 * i, 200}, Red).Object();
        AddRect(tile, "Text", {16, 16}).Add<Text>(TextFormat{.size = 10}, "a");
    }
    AddBox(canvas, "Ground", {200, 200}, {}, Red);
    AddRect(canvas, "Icon", {300, 300}).Add<Image>("stop"_icon);
    SceneObject& cover = AddBox(canvas, "Cover", {40, 40}, {}, Green).Object();
    // The cover reaches 20 units from the middle, so (50, 0) shows the icon. At (90, 0) the icon's
    // shape has ended and the ground shows.
    EXPECT_THAT(ColorAt({}), IsNear(Green));
    EXPECT_THAT(ColorAt({50, 0}), IsNear(White));
    EXPECT_THAT(ColorAt({90, 0}), IsNear(Red));
    EXPECT_LE(canvas.Require<CanvasRenderer>().BatchCount(), 5u);

    // As the first sibling the cover is drawn before the ground and the icon, which now hide it.
    cover.SetSiblingIndex(0);
    EXPECT_THAT(ColorAt({}), IsNear(White));
}

// A list that grows below its mask changes the canvas, but nothing that it draws: the frame before still holds.
TEST_F(Drawing, AChangeThatDrawsNothingNewAsksForNoRedraw) {
    SceneObject& view = AddRect(canvas, "View", {200, 200}).Add<Mask>().Object();
    SceneObject& content = AddRect(view, "Content", {200, 200});
    // Tile is a sibling of Content and not its child, so Content's growth does not move it.
    Image& tile = AddBox(view, "Tile", {50, 50}, {}, Red);
    EXPECT_THAT(ColorAt({}), IsNear(Red));

    // Content has no graphic of its own, and the mask would cut what lies beyond 200 units anyway.
    RectOf(content).SetSize({200, 5000});
    Camera::PrepareFrame();
    EXPECT_FALSE(redraw::Take());
    EXPECT_THAT(ColorAt({}), IsNear(Red));

    tile.SetColor(Green);
    Camera::PrepareFrame();
    EXPECT_TRUE(redraw::Take());
    EXPECT_THAT(ColorAt({}), IsNear(Green));
}

TEST_F(Drawing, MasksCutPixelsAndRaysAlike) {
    // Outer spans y from -100 to 100. Inner is centred at (0, 50), and its corner radius of 100
    // turns the 200 unit square into a circle.
    auto& outer = AddRect(canvas, "Outer", {400, 200}).Add<Mask>();
    auto& inner = AddRect(outer.Object(), "Inner", {200, 200}, {0, 50}).Add<Mask>(100);
    Image& box = AddBox(inner.Object(), "Box", {400, 400});
    // White box on black ground: a bright pixel means that the box is drawn, and exactly then a
    // ray must hit it.
    const auto shows = [&](Vector2 point) {
        const bool isDrawn = ColorAt(point).r > 0.5f;
        EXPECT_EQ(HitAt(point) == "Box", isDrawn);
        return isDrawn;
    };
    // The corner lies inside Inner's square but about 120 units from its centre, outside the
    // circle of 100. The point above is 75 units from that centre, but beyond Outer's top edge at
    // 100.
    const Vector2 corner(85, -35);
    const Vector2 above(0, 125);
    EXPECT_TRUE(shows({0, -35}));
    EXPECT_FALSE(shows(corner));
    EXPECT_FALSE(shows(above));

    // A disabled mask stops cutting, while the inner one still applies; a graphic that is not
    // maskable escapes that one too.
    outer.SetEnabled(false);
    EXPECT_TRUE(shows(above));
    box.SetMaskable(false);
    EXPECT_TRUE(shows(corner));
}

// The point (80, 80) is outside View's mask, which ends at 25, and under Later, which reaches 150.
// List is seen and hit there only because it is an overlay.
TEST_F(Drawing, AnOverlayLiesOverLaterSiblingsAndOutsideMasks) {
    SceneObject& view = AddRect(canvas, "View", {50, 50}).Add<Mask>().Object();
    AddBox(view, "List", {200, 200}, {}, Green).Object().Add<Overlay>();
    AddBox(canvas, "Later", {300, 300}, {}, Red);
    EXPECT_THAT(ColorAt({80, 80}), IsNear(Green));
    EXPECT_EQ(HitAt({80, 80}), "List");
}

TEST_F(Drawing, CanvasGroupsNest) {
    auto& outer = AddRect(canvas, "Outer", {}).Add<CanvasGroup>(0.5f);
    auto& inner = AddBox(outer.Object(), "Box", {100, 100}).Object().Add<CanvasGroup>(0.5f);
    // Nested alphas multiply: 0.5 * 0.5 = 0.25. The comparison is in linear light, where the
    // blending happens.
    EXPECT_NEAR(ColorAt({}).Linear().r, 0.25f, 0.01f);
    // Set on the outer group alone; the box below it must follow.
    outer.SetBlocksRaycasts(false);
    outer.SetInteractable(false);
    EXPECT_EQ(HitAt({}), "");
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(inner.Object()));

    // Cut off from its parents, the inner group counts with its own alpha of 0.5 and its own
    // flags.
    inner.SetIgnoresParentGroups(true);
    EXPECT_NEAR(ColorAt({}).Linear().r, 0.5f, 0.01f);
    EXPECT_EQ(HitAt({}), "Box");
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(inner.Object()));
}

TEST_F(Drawing, FillsShowTheirShare) {
    Image& box = AddBox(canvas, "Box", {200, 200});
    // Gives one character for each quarter, '#' where it is lit: top right, bottom right, bottom
    // left, top left. The left half is therefore "..##".
    const auto quadrants = [&](FillMethod method, float amount) {
        box.SetFillMethod(method);
        box.SetFillAmount(amount);
        std::string lit;  // Clockwise from the top right.
        for (const Vector2& point : {Vector2(50, 50), Vector2(50, -50), Vector2(-50, -50), Vector2(-50, 50)}) {
            lit += ColorAt(point).r > 0.5f ? '#' : '.';
        }
        return lit;
    };
    EXPECT_EQ(quadrants(FillMethod::FromLeft, 0.5f), "..##");
    EXPECT_EQ(quadrants(FillMethod::FromBottom, 0.5f), ".##.");
    // 0.3 of a turn is 108 degrees from the top: past the first point at 45 degrees, short of the
    // second at 135.
    EXPECT_EQ(quadrants(FillMethod::Clockwise, 0.3f), "#...");
    // 356 degrees pass the last point, at 315. A nearly full circle must not lose a quarter.
    EXPECT_EQ(quadrants(FillMethod::Clockwise, 0.99f), "####");
    EXPECT_EQ(quadrants(FillMethod::Clockwise, 0), "....");
}

TEST_F(Drawing, PicturesKeepTheirShapeAndCanBeFlipped) {
    const std::array<std::uint8_t, 8> redThenGreen{255, 0, 0, 255, 0, 255, 0, 255};
    // Nearest filtering keeps the two texels from mixing, so each half has one pure colour.
    const auto texture = Texture::Create({2, 1}, redThenGreen, {.filter = TextureFilter::Nearest});
    auto& image = AddRect(canvas, "Picture", {200, 200}).Add<Image>(TextureRegion{texture});
    EXPECT_THAT(ColorAt({-50, 0}), IsNear(Red));
    // A picture twice as wide as high fills only 200 x 100 of the square, so y = 80 is in the
    // empty band above it.
    EXPECT_THAT(ColorAt({-50, 80}), IsNear(Black));

    // Cover scales the picture to 400 x 200 and cuts its sides, so y = 80 is now filled. The
    // region starts at x = 1 with a width of -1, which mirrors it: green comes to the left.
    image.SetFit(ImageFit::Cover);
    image.SetSprite(TextureRegion{texture, {1, 0, -1, 1}});
    EXPECT_THAT(ColorAt({-50, 80}), IsNear(Green));
    // Without a texture the image draws nothing, rather than a plain white box.
    image.SetTexture(nullptr);
    EXPECT_THAT(ColorAt({-50, 0}), IsNear(Black));
}

TEST_F(Drawing, OnlyWhatIsWithinReachHidesACanvas) {
    AddBox(canvas, "Box", {100, 100});
    MeshData wall{.vertices = {{{-1, -1, 0}}, {{0, 1, 0}}, {{1, -1, 0}}}, .indices = {0, 1, 2}};
    SceneObject& object = SceneObject::Create("Wall");
    object.Add<MeshRenderer>(Mesh::Create(std::move(wall)), Material::Unlit(Red));
    // The same triangle lies across the middle both times; its depth alone decides whether it
    // covers the box.
    object.SetLocalPosition({0, 0, 2});
    EXPECT_THAT(ColorAt({}), IsNear(White));
    object.SetLocalPosition({0, 0, 0.5f});
    EXPECT_THAT(ColorAt({}), IsNear(Red));
}

// A fade walks only the faded group's objects again: what it gives must be what a walk of the whole canvas gives, in
// the same order, with groups nested, under masks, beside an overlay and through the faintest alpha that is drawn.
TEST_F(Drawing, AFadedGroupShowsWhatAWalkOfTheWholeCanvasShows) {
    const auto group = [&](SceneObject& parent, std::string name) -> CanvasGroup& {
        return AddRect(parent, std::move(name), {300, 300}).Add<CanvasGroup>();
    };
    AddBox(canvas, "First", {10, 10});
    CanvasGroup& outer = group(canvas, "Outer");
    AddBox(outer.Object(), "InOuter", {20, 20}, {5, 5}, Red);
    CanvasGroup& inner = group(outer.Object(), "Inner");
    AddBox(inner.Object(), "InInner", {30, 30});
    SceneObject& masked = AddRect(inner.Object(), "Masked", {40, 40}, {10, 0});
    masked.Add<Mask>(4.0f);
    AddBox(masked, "UnderMask", {50, 50}, {}, Green);
    // A group without graphics: fading it changes no item, yet the revision is still expected to
    // rise.
    CanvasGroup& empty = group(outer.Object(), "Empty");
    AddBox(outer.Object(), "AfterInner", {60, 60});
    CanvasGroup& beside = group(canvas, "Beside");
    AddBox(beside.Object(), "InBeside", {70, 70});
    CanvasGroup& holding = group(canvas, "Holding");
    AddBox(holding.Object(), "InHolding", {80, 80});
    AddBox(holding.Object(), "Over", {90, 90}).Object().Add<Overlay>();
    AddBox(canvas, "Last", {100, 100});

    Canvas& drawn = canvas.Require<Canvas>();
    // Writes each visible item as text, in drawing order, with its alpha, place and clip. Column
    // 3, row 0 of a matrix is its shift along x.
    const auto seen = [](const CanvasContents& contents) {
        std::vector<std::string> items;
        for (const CanvasContents::Visible& item : contents.Visibles()) {
            const CanvasContents::Clip* clip = contents.ClipAt(item.clip);
            items.push_back(fmt::format(
                "{} alpha {} at {} {} clip {}", item.graphic->Object().Name(), item.alpha, item.rect.x,
                item.canvasFromLocal[3][0],
                clip ? fmt::format("{} {} {}", clip->bounds.width, clip->radius, clip->maskFromCanvas[3][0]) : "none"));
        }
        return items;
    };
    // The order matters. Outer goes to 0, inner changes to 0.2 while it is hidden, and outer's
    // return to 0.6 must bring back every item in its old place with the new alpha, 0.6 * 0.2 for
    // those in Inner.
    const std::pair<CanvasGroup*, float> fades[] = {
        {&inner, 0.5f}, {&outer, 0.3f},   {&inner, 0},  {&empty, 0.7f}, {&beside, 0.001f}, {&inner, 1},
        {&outer, 1},    {&holding, 0.4f}, {&beside, 1}, {&outer, 0},    {&inner, 0.2f},    {&outer, 0.6f},
    };
    for (const auto& [faded, alpha] : fades) {
        const std::size_t revision = drawn.Contents().Revision();
        faded->SetAlpha(alpha);
        // Switching between 0.9 and 0.8 makes sure that the second group really changes, since its
        // alpha may be 0.9 from an earlier round.
        if (faded == &inner) beside.SetAlpha(beside.Alpha() == 0.9f ? 0.8f : 0.9f);  // Two in one frame.
        const auto shown = seen(drawn.Contents());
        EXPECT_GT(drawn.Contents().Revision(), revision) << faded->Object().Name() << " at " << alpha;
        // A new collection knows nothing of earlier fades and serves as the reference.
        CanvasContents whole;
        whole.Collect(canvas);
        EXPECT_EQ(shown, seen(whole)) << faded->Object().Name() << " at " << alpha;
        EXPECT_EQ(drawn.Contents().Targets().size(), whole.Targets().size());
    }
    // Last is a later sibling and larger, but Over is an overlay.
    EXPECT_EQ(HitAt({}), "Over");
}

}  // namespace
}  // namespace platform
