// The layer mode: the picture goes to the compositor as a layer of its own, or back to the meshes where it cannot.

#include "foundation/settings/PlayerPrefsSetting.h"
#include "playback/environment/ScreenFadeScript.h"
#include "playback/layers/OverlayLayerManager.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/VideoTextureManager.h"
#include "playback/screen/Viewing.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {
namespace {

using namespace test;
using Shape = OverlayLayerManager::OverlayLayerShape;
using Type = OverlayLayerManager::OverlayLayerTexType;

/// The picture's layer of the last frame.
const CompositorLayer& PictureLayer(App& app) {
    // One step comes first, so that the list belongs to a frame drawn with the settings made just
    // before. The result refers into the headset's own list, so a test asks again after a change
    // instead of relying on an earlier answer.
    app.Step();
    const auto& layers = app.Headset().Layers();
    const auto layer = std::ranges::find_if(layers, [](const CompositorLayer& each) { return each.underlay; });
    // Without such a layer the picture is on the meshes and there is nothing to refer to, so the
    // test ends here with an error.
    if (layer == layers.end()) throw std::runtime_error("no layer shows the picture");
    return *layer;
}

// The rectangles are fractions of a whole, so this tolerance forgives little more than the
// rounding of a sum such as 0.5 - 0.06.
void ExpectRect(const Rect& seen, const Rect& expected) {
    EXPECT_NEAR(seen.x, expected.x, 1e-5f);
    EXPECT_NEAR(seen.y, expected.y, 1e-5f);
    EXPECT_NEAR(seen.width, expected.width, 1e-5f);
    EXPECT_NEAR(seen.height, expected.height, 1e-5f);
}

// Builds a frame of two eyes, the second being the negative of the first. The letter completes
// FFmpeg's hstack or vstack, and an eye is halved along that axis, so both kinds come out at 160
// by 90: twice 80 by 90 for h, twice 160 by 45 for v.
std::string Stereo(char axis) {
    const bool isWide = axis == 'h';
    return fmt::format("{},split[left][copy];[copy]negate[right];[left][right]{}stack",
                       Quarters(isWide ? 80 : 160, isWide ? 90 : 45), axis);
}

TEST(Layers, EachEyeSeesItsPartOfTheLayerAndThePlayPanelShowsBothTheSame) {
    AppRig rig;
    rig.Run([](App& app) {
        PlayerPrefsSetting::SetOverlaySwitcher(true);
        OverlayLayerManager::Singleton()->SetUseOverlay(true);
        const TempFolder folder;
        // Layout 5 holds the eyes side by side, layout 8 one above the other.
        for (const auto& [layoutClass, frame] : {std::pair{5, Stereo('h')}, {8, Stereo('v')}}) {
            Watch(app, VideoAs(StillVideo(frame, folder / fmt::format("{}.mkv", layoutClass)), layoutClass));
            for (const bool isCurved : {false, true}) {
                SCOPED_TRACE(fmt::format("layout {}, curved {}", layoutClass, isCurved));
                VideoTextureManager::Singleton()->SetIsCurveScreen(isCurved);
                app.Advance(0.5);
                EXPECT_EQ(PictureLayer(app).shape,
                          isCurved ? CompositorLayer::Shape::Cylinder : CompositorLayer::Shape::Quad);
                // Makes sure that the picture is on the layer, so that the colours read below are
                // the layer's and not those of the meshes.
                EXPECT_TRUE(OverlayLayerManager::Singleton()->UseRealTimeOverlay());

                for (const bool isPanelUp : {false, true}) {
                    InterfaceAnimation::Singleton()->SetIsPlayUIShow(isPanelUp);
                    // Called after the switch, so that the settings are applied with the panel's
                    // new state.
                    VideoTextureManager::Singleton()->ApplySetting();
                    for (const auto& [corner, color] :
                         {std::pair{Vector2(-0.9, 0.9), Red}, {{0.9, -0.9}, Color::White()}}) {
                        // Red, at the upper left, turns to cyan (0, 1, 1), and white, at the lower
                        // right, to black. A right eye that sees the negative sees its own part;
                        // with the panel up it must see the left eye's colour instead.
                        const Color negative{1 - color.r, 1 - color.g, 1 - color.b};
                        EXPECT_THAT(app.ColorAt(OnScreen(corner), Eye::Left), IsNear(color, 0.1f));
                        EXPECT_THAT(app.ColorAt(OnScreen(corner), Eye::Right),
                                    IsNear(isPanelUp ? color : negative, 0.1f));
                    }
                }
            }
        }
    });
}

TEST(Layers, AnOffsetMovesTheEyesApartOnTheLayerAsOnTheMeshes) {
    AppRig rig;
    rig.Run([](App& app) {
        OverlayLayerManager::Singleton()->SetUseOverlay(true);
        const TempFolder folder;
        const VideoPtr video = VideoAs(StillVideo(Stereo('h'), folder / "halves.mkv"), 3);  // Side by side, 180°.
        Watch(app, video);
        // With the panel up both eyes would get the same part, and the second source could not be
        // told from the first.
        InterfaceAnimation::Singleton()->SetIsPlayUIShow(false);
        video->Offset3D = 2;
        // The offset was written straight into the record, so this update has to carry it to the
        // layer.
        OverlayLayerManager::Singleton()->UpdateDisplayMode(0);

        const CompositorLayer& layer = PictureLayer(app);
        EXPECT_EQ(layer.shape, CompositorLayer::Shape::Equirect);
        // Even with an offset the sources stay the two halves of the frame; it shows in the
        // destinations alone.
        ExpectRect(layer.source[0], {0, 0, 0.5f, 1});
        ExpectRect(layer.source[1], {0.5f, 0, 0.5f, 1});
        // Half a sphere takes 0.5 of the way round. The offset of 2 comes to 0.06 here: the left
        // picture is cut to 0.5 - 0.06 = 0.44, and the right one starts at 0.06 with its full
        // width.
        ExpectRect(layer.destination[0], {0, 0, 0.44f, 1});
        ExpectRect(layer.destination[1], {0.06f, 0, 0.5f, 1});

        VideoTextureManager::Singleton()->SetExchangeEyeTexture(true);
        const CompositorLayer& swapped = PictureLayer(app);
        ExpectRect(swapped.source[0], {0.5f, 0, 0.5f, 1});
        ExpectRect(swapped.source[1], {0, 0, 0.5f, 1});
    });
}

TEST(Layers, WhatTheCompositorCannotShowStaysOnTheMeshes) {
    AppRig rig;
    rig.Run([](App& app) {
        OverlayLayerManager::Singleton()->SetUseOverlay(true);
        const TempFolder folder;
        Watch(app, VideoAs(StillVideo(Quarters(160, 90), folder / "flat.mkv"), 2));

        struct Case {
            int layoutClass;
            bool isCurved;
            int width, height;
            Type type;
            Shape shape;
        };
        // The rows stand on both sides of a limit: an image 9000 wide is still a quad while 9001
        // needs the high-resolution shape, and a video of 9001 stays a quad because that limit is
        // for images. Of the sphere images, 8000 wide still gets its own shape and 14000 does not.
        const Case cases[] = {
            {2, false, 3840, 2160, Type::Video, Shape::Quad},
            {2, true, 3840, 2160, Type::Video, Shape::Cylinder},
            {2, false, 9001, 4000, Type::Video, Shape::Quad},
            {2, false, 9000, 4000, Type::Image, Shape::Quad},
            {2, false, 9001, 4000, Type::Image, Shape::HighResolutionImage},
            {1, false, 8000, 4000, Type::Image, Shape::Equirect},
            {1, false, 14000, 7000, Type::Image, Shape::HighResolutionImage},
            {9, false, 3840, 2160, Type::Video, Shape::Cubemap},
            {11, false, 3840, 2160, Type::Video, Shape::Fisheye},
        };
        OverlayLayerManager& layers = *OverlayLayerManager::Singleton();
        for (const Case& each : cases) {
            SCOPED_TRACE(fmt::format("layout {}, curved {}, {}x{} {}", each.layoutClass, each.isCurved, each.width,
                                     each.height, each.type));
            // Curve and layout are set first, because the shape depends on them as well as on the
            // size and type given below.
            VideoTextureManager::Singleton()->SetIsCurveScreen(each.isCurved);
            VideoTextureManager::Singleton()->SetCurTextureTypeByIndex(each.layoutClass);
            // The size is only claimed: the film that was opened stays at 160 by 90, so no huge
            // file has to be made.
            EXPECT_EQ(layers.LayerUpdate(each.width, each.height, each.type), each.shape);
            EXPECT_EQ(layers.UseRealTimeOverlay(), !layers.IsNonOverlayShape(each.shape));
            app.Step();
            // The decision must also reach the compositor: after one frame it has a single picture
            // layer, or none when the shape stays on the meshes.
            EXPECT_EQ(std::ranges::count_if(app.Headset().Layers(), &CompositorLayer::underlay),
                      layers.IsNonOverlayShape(each.shape) ? 0 : 1);
        }
    });
}

TEST(Layers, AFadeCoversTheLayerToo) {
    AppRig rig;
    rig.Run([](App& app) {
        OverlayLayerManager& layers = *OverlayLayerManager::Singleton();
        layers.SetUseOverlay(true);
        const TempFolder folder;
        Watch(app, VideoAs(StillVideo(Quarters(160, 90), folder / "flat.mkv"), 2));
        ASSERT_TRUE(layers.UseOverlayUI());
        // Counts what lies over the picture. The picture's own layer is an underlay and is left
        // out, and so is a layer that has nothing to show.
        const auto fadeLayers = [&] {
            app.Step();
            return std::ranges::count_if(app.Headset().Layers(), [](const CompositorLayer& layer) {
                return !layer.underlay && layer.HasPicture();
            });
        };
        EXPECT_EQ(fadeLayers(), 0);

        ScreenFadeScript& fade = *ScreenFadeScript::Singleton();
        fade.StartRoutine(fade.FadeOut());
        app.Advance(0.6);
        // The compositor draws the picture, so darkening the meshes alone would not hide it. The
        // fade therefore has a layer of its own, which is gone again once the picture is back.
        EXPECT_EQ(fadeLayers(), 1);
        // This point lies in the upper left quarter, which is red whenever no fade covers it.
        EXPECT_THAT(app.ColorAt(OnScreen({-0.5f, 0.5f})), IsNear(Color::Black(), 0.05f));

        fade.StartRoutine(fade.FadeIn());
        app.Advance(1.1);
        EXPECT_EQ(fadeLayers(), 0);
        EXPECT_THAT(app.ColorAt(OnScreen({-0.5f, 0.5f})), IsNear(Red, 0.1f));
    });
}

}  // namespace
}  // namespace RidizuZO
