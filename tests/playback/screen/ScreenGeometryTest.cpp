/*
 * Checks the arithmetic of screen shapes and cubemap sizes on plain values, with no app running.
 */
#include <gtest/gtest.h>

#include "playback/screen/PlaneAspect.h"
#include "playback/screen/ProjectionMeshes.h"

namespace RidizuZO {
namespace {

TEST(PlaneAspect, FitsThePictureIntoTheLargestScreen) {
    using enum TextureDirection;
    // Sizes are in screen heights, the largest normal screen being 1.7778 by 1. A frame of 3840 by
    // 1080 fills the width and half the height, but packed side by side at full size each eye has
    // 1920 by 1080 and fills it whole. An unknown ratio falls back to the frame's own, and a frame
    // without a size to 16:9.
    const std::vector<std::pair<PlaneAspect, Vector2>> cases{
        {{.frameSize = {3840, 1080}}, {1.7778, 0.5}},
        {{.frameSize = {3840, 1080}, .fullSizePacking = SideBySide}, {1.7778, 1}},
        {{.frameSize = {1920, 2160}, .fullSizePacking = TopBottom}, {1.7778, 1}},
        {{.frameSize = {1080, 3840}, .isQuarterTurned = true, .fullSizePacking = SideBySide}, {0.5625, 1}},
        {{.frameSize = {1920, 1080}, .maxSize = PlaneAspect::GiantMaxSize}, {1.9555, 1.1}},
        {{.frameSize = {1920, 1080}, .ratio = VideoRatio::TYPE_4_3}, {1.3333, 1}},
        {{.frameSize = {1000, 1000}, .ratio = VideoRatio(77)}, {1, 1}},
        {{.frameSize = {0, 0}}, {1.7778, 1}},
        {{.frameSize = {1920, 0}}, {1.7778, 1}},
    };
    for (const auto& [aspect, size] : cases) {
        EXPECT_LT(glm::distance(aspect.Fit(), size), 1e-3) << aspect.frameSize.x << " by " << aspect.frameSize.y;
    }
}

TEST(ProjectionMeshes, TakeTheCubemapOfTheNearestSize) {
    EXPECT_EQ(ProjectionMeshes::CubemapTypeFor(3840, 1920), EacMeshType::Eac_4k);
    EXPECT_EQ(ProjectionMeshes::CubemapTypeFor(2400, 1200), EacMeshType::Eac_1080p);  // A tie.
    EXPECT_EQ(ProjectionMeshes::CubemapTypeFor(60000, 60000), EacMeshType::Eac_8k);
}

}  // namespace
}  // namespace RidizuZO
