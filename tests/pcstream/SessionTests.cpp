/*
 * Checks the arithmetic behind a stream's settings by calling the helpers with fixed numbers, so
 * no PC, display or connection is involved.
 */
#include <gtest/gtest.h>

#include "foundation/helpers/Formatting.h"
#include "pcstream/PlayerAPILauncher.h"
#include "pcstream/PlayerAPIManager.h"

namespace RidizuZO {
namespace {

using Resolution = Streaming::Resolution;

TEST(Session, EachResolutionKeepsToItsBudget) {
    struct Case {
        Resolution setting;
        int width, height, sentWidth, sentHeight;
    };
    // The 720p sizes stay within 1280 * 720 = 921600 pixels rather than within that width and
    // height: 1072 * 848 is 909056. A monitor below the budget is not enlarged, as 1920x1080 at 4K
    // shows.
    for (const Case c : {Case{Resolution::_1080p, 2560, 1440, 1920, 1080},
                         {Resolution::_4K, 2560, 1440, 2560, 1440},
                         {Resolution::native, 2560, 1440, 2560, 1440},
                         {Resolution::_4K, 1920, 1080, 1920, 1080},
                         {Resolution::_720p, 1280, 1024, 1072, 848},
                         {Resolution::_720p, 1366, 768, 1280, 719}}) {
        const PlayerAPIResolution sent = PlayerAPILauncher::ScaleToBudget(c.setting, c.width, c.height);
        EXPECT_EQ(std::pair(sent.Width, sent.Height), std::pair(c.sentWidth, c.sentHeight))
            << c.width << "x" << c.height << " at " << static_cast<int>(c.setting);
    }
    // Both sides are cut to multiples of 16: 79 * 16 = 1264 and 44 * 16 = 704. Yet 1920x1080
    // passes unchanged, though 1080 is no such multiple.
    EXPECT_EQ(PlayerAPILauncher::AdjustResolutionFor16(1279, 719), std::pair(1264, 704));
    EXPECT_EQ(PlayerAPILauncher::AdjustResolutionFor16(1920, 1080), std::pair(1920, 1080));
}

TEST(Session, BitratesAndVolumesAsTheSettingsName) {
    using Bitrate = Streaming::VideoBitrate;
    EXPECT_EQ(PlayerAPILauncher::BitrateToInt(Bitrate::Low), 2);
    EXPECT_EQ(PlayerAPILauncher::BitrateToInt(Bitrate::Medium), 10);
    EXPECT_EQ(PlayerAPILauncher::BitrateToInt(Bitrate::Auto), 20);
    // A value outside the enum gets the same rate as Auto.
    EXPECT_EQ(PlayerAPILauncher::BitrateToInt(static_cast<Bitrate>(9)), 20);
    // The curve is not straight: halfway between -80 and 0 would be -40.
    EXPECT_FLOAT_EQ(HelperScript::IntToDB(50), -20);
    EXPECT_FLOAT_EQ(HelperScript::IntToDB(0), -80);
    EXPECT_FLOAT_EQ(HelperScript::IntToDB(100), 0);
}

TEST(Session, APlaneTakesTheMonitorsShape) {
    // A wide monitor fills the height that the place allows; one too wide for it shrinks as a whole.
    const auto [w, h] = PlayerAPILauncher::GetPlaneAspectRatio(1920, 1080, 3, 1.2f);
    EXPECT_NEAR(w / h, 16.0f / 9, 1e-4);
    EXPECT_NEAR(h, 1.2f, 1e-4);
    // At a height of 1.2 this would be 4.27 wide, so the width stops at 3 and the height drops to
    // about 0.84.
    const auto [ultraW, ultraH] = PlayerAPILauncher::GetPlaneAspectRatio(5120, 1440, 3, 1.2f);
    EXPECT_NEAR(ultraW, 3, 1e-4);
    EXPECT_NEAR(ultraW / ultraH, 5120.0f / 1440, 1e-3);
}

}  // namespace
}  // namespace RidizuZO
