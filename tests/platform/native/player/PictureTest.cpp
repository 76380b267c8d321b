/*
 * Plays generated clips and a large still picture through a player, reads its texture back as a 64
 * by 64 snapshot and compares a few pixels with known colours. The parameterised tests run once
 * with OpenGL and once with the software renderer. Frames arrive some time after a load, so most
 * checks poll with Until, which draws whenever the player asks for it. Look itself draws nothing
 * in the player, which is why a test that has just stopped or shown something calls Draw first.
 */
#include <gmock/gmock.h>

#include "platform/core/Redraw.h"
#include "platform/native/image/RgbImage.h"
#include "platform/native/player/PlayerRig.h"
#include "support/Stage.h"

namespace platform {
namespace {

using Renderer = NativePlayer::Renderer;
using test::IsNear;

constexpr Color Orange = Color::Hex(0xC86432);
constexpr Color Blue = Color::Hex(0x204080);
constexpr float Tolerance = 0.03F;

/// Blue, with an orange top left quarter.
const std::string Chart =
    "-f lavfi -i color=0x204080:s=160x96:r=10:d=9,drawbox=w=80:h=48:c=0xC86432:t=fill "
    "-vf scale=out_color_matrix=bt709 -colorspace bt709 ";

/// Which quarter is orange: 0 is the top left, and so on clockwise.
int OrangeQuarter(const Snapshot& picture) {
    // Rows count from the bottom, so y = 48 is in the upper half. The order is top left, top
    // right, bottom right, bottom left, which makes the index the number of clockwise quarter
    // turns.
    const std::array quarters{picture.At(16, 48), picture.At(48, 48), picture.At(48, 16), picture.At(16, 16)};
    const auto is = [](Color wanted) { return [=](Color seen) { return IsNear(wanted, Tolerance).Matches(seen); }; };
    // A black or half-changed picture has fewer than three blue quarters and gives -1, so a
    // polling caller goes on waiting. With three blue quarters and no orange one, the search runs
    // to the end and gives 4, which matches no turn either.
    if (std::ranges::count_if(quarters, is(Blue)) != 3) return -1;
    return static_cast<int>(std::ranges::find_if(quarters, is(Orange)) - quarters.begin());
}

class PlayerPicture : public testing::TestWithParam<Renderer> {
protected:
    bool Shows(Color color) {
        // This point lies in the top left quarter, the orange one in an unturned chart.
        return player.Until([&] { return IsNear(color, Tolerance).Matches(player.Look().At(16, 48)); });
    }

    test::PlayerRig player{GetParam()};
};

TEST_P(PlayerPicture, AVideoStandsUprightInItsOwnColoursAndGoesBlackWhenStopped) {
    const std::string plain = player.Make("chart.mp4", Chart);
    for (int turns = 0; turns < 4; ++turns) {
        // The stream is copied and only its rotation tag changes, so the player itself has to turn
        // the picture. One turn writes -90 and is expected to bring the orange quarter to the top
        // right, index 1.
        const auto rotate = fmt::format("-i {} -c copy -metadata:s:v rotate={}", test::Quote(plain), -90 * turns);
        player.Open(player.Make(fmt::format("turned{}.mp4", turns), rotate), ControlFlags::PAUSE);
        EXPECT_TRUE(player.Until([&] { return OrangeQuarter(player.Look()) == turns; })) << turns;
        // The reported size is that of the turned picture: 160x96 becomes 96x160 after an odd
        // number of turns.
        EXPECT_EQ(player.Reported("width").back(), turns % 2 == 0 ? 160 : 96);
    }
    player->Stop();
    player->Draw();
    // After the last clip, with three turns, this quarter was blue, so black here shows that the
    // old frame is gone.
    EXPECT_THAT(player.Look().At(48, 48), IsNear(Color::Black()));
}

TEST_P(PlayerPicture, ColourAdjustmentsReachAPausedFrame) {
    player.Open(player.Make("chart.mp4", Chart), ControlFlags::PAUSE);
    ASSERT_TRUE(Shows(Orange));
    player->SetSaturation(-1);
    // The grey is the BT.709 luma of orange: (0.2126 * 200 + 0.7152 * 100 + 0.0722 * 50) / 255 is
    // about 0.46.
    EXPECT_TRUE(Shows(Color::Grey(0.46F)));
    player->SetLuminance(0.5);
    // The adjustments add up: the grey from before is halved, from 0.46 to 0.23.
    EXPECT_TRUE(Shows(Color::Grey(0.23F)));
    player->SetContrast(-1);
    EXPECT_TRUE(Shows(Color::Grey(0.25F)));
    // A blue quarter has the same grey as the orange one, so at this contrast nothing is left of
    // the chart.
    EXPECT_THAT(player.Look().At(48, 16), IsNear(Color::Grey(0.25F)));

    // These are the neutral values. Orange comes back although the player is paused, so the
    // adjustments must not have been worked into the only copy of the frame.
    player->SetSaturation(0);
    player->SetLuminance(1);
    player->SetContrast(0);
    EXPECT_TRUE(Shows(Orange));
}

TEST_P(PlayerPicture, TenBitsLookTheSameAndAreKeptWhereTheRendererCan) {
    player.Open(player.Make("deep.mkv", Chart + "-pix_fmt yuv420p10le -c:v ffv1"), ControlFlags::PAUSE);
    EXPECT_TRUE(player.Until([&] { return OrangeQuarter(player.Look()) == 0; }));
    const bool keepsThem = GetParam() == Renderer::OpenGl;
    EXPECT_EQ(player->GetTextureBitDepth() == TextureFormatBitDepth::Texture2D_RGBA_10_Bit, keepsThem);
}

TEST_P(PlayerPicture, TheSampledTextureShowsTheFrameOnceAskedAndGoesBlackWithIt) {
    const auto sampled = [&] {
        // The sampled texture is brought up to date only by this call, so it comes before each
        // reading, also after a stop.
        player->UpdateSampledTexture();
        RenderTarget target({64, 64});
        Blit(Texture::External(player.Reported("texture-sampled").back(), {64, 64}), target);
        return target.Read();
    };
    const std::string plain = player.Make("chart.mp4", Chart);
    // Both turns keep the size at 160x96 but put orange in opposite corners, so a stale or flipped
    // copy would show the wrong quarter.
    for (const int turns : {0, 2}) {
        const auto rotate = fmt::format("-i {} -c copy -metadata:s:v rotate={}", test::Quote(plain), -90 * turns);
        player.Open(player.Make(fmt::format("turned{}.mp4", turns), rotate), ControlFlags::PAUSE);
        ASSERT_TRUE(player.Until([&] { return OrangeQuarter(player.Look()) == turns; })) << turns;
        EXPECT_EQ(OrangeQuarter(sampled()), turns);
    }
    player->Stop();
    player->Draw();
    EXPECT_THAT(sampled().At(48, 48), IsNear(Color::Black()));
}

TEST(PlayerUnseen, AConvertedFrameIsNotCopiedWhileNothingIsShownAndTheNewestComesOnceItIs) {
    test::PlayerRig player(Renderer::Software);
    // Orange for a second, then blue.
    const std::string changing =
        player.Make("changing.mp4",
                    "-f lavfi -i color=0xC86432:s=160x96:r=10:d=1 -f lavfi -i color=0x204080:s=160x96:r=10:d=8 "
                    "-filter_complex concat,scale=out_color_matrix=bt709 -colorspace bt709");
    const auto shows = [&](Color color) { return IsNear(color, Tolerance).Matches(player.Look().At(32, 32)); };
    player.Open(changing);
    ASSERT_TRUE(player.Until([&] { return shows(Orange); }));

    redraw::SetShown(false);
    // Counted only after hiding, so a draw made while the picture was still shown cannot upset the
    // comparison below.
    const std::int64_t drawn = player->FramesDrawn();
    // At 1.5 seconds the clip has been blue for half a second, while the texture must still hold
    // the orange frame. Until would draw if the player asked for it, and the unchanged count shows
    // that it did not.
    EXPECT_TRUE(player.Until([&] { return player.Reported().position > 1.5; }));
    EXPECT_EQ(player->FramesDrawn(), drawn);
    EXPECT_FALSE(player->NeedsDraw());
    EXPECT_THAT(player.Look().At(32, 32), IsNear(Orange, Tolerance));

    // The setting is not tied to this player, so it has to be put back. The checks since hiding
    // are EXPECTs, which let the test reach this line even when they fail.
    redraw::SetShown(true);
    EXPECT_TRUE(player->NeedsDraw());
    player->Draw();
    // One draw is enough to catch up: the frames missed in between are not drawn one by one.
    EXPECT_EQ(player->FramesDrawn(), drawn + 1);
    EXPECT_THAT(player.Look().At(32, 32), IsNear(Blue, Tolerance));
}

INSTANTIATE_TEST_SUITE_P(Renderers, PlayerPicture, testing::Values(Renderer::OpenGl, Renderer::Software),
                         [](const auto& info) { return info.param == Renderer::OpenGl ? "OpenGl" : "Software"; });

TEST(PlayerStill, ALargePictureArrivesUprightOverSeveralFramesAndTakesAdjustments) {
    test::PlayerRig player;
    // The odd width makes 4001 * 3 = 12003 bytes of pixels in a row, not a multiple of four, so a
    // wrong idea of row padding would slant the picture.
    auto picture = std::make_shared<RgbImage>(RgbImage::OfSize({4001, 2400}));
    for (int y = 0; y < picture->height; ++y) {
        for (int x = 0; x < picture->width; ++x) {
            std::copy_n(x < 2000 && y < 1200 ? "\xC8\x64\x32" : "\x20\x40\x80", 3, picture->At(x, y));
        }
    }
    // Draws at least once, then until the player wants no more, and returns how many draws that
    // took.
    const auto drawAll = [&] {
        int frames = 0;
        EXPECT_TRUE(test::Eventually([&] {
            player->ImageDraw();
            ++frames;
            return !player->ImageNeedsDraw();
        }));
        return frames;
    };

    player->ImageInit(picture);
    EXPECT_GT(drawAll(), 1);
    EXPECT_EQ(OrangeQuarter(player.Look()), 0);

    player->SetSaturation(-1);
    drawAll();
    EXPECT_THAT(player.Look().At(16, 48), IsNear(Color::Grey(0.46F)));
    // This is close to the bottom edge, where the picture is blue, whose luma is about 0.24. It
    // also shows that the last rows have arrived.
    EXPECT_THAT(player.Look().At(16, 2), IsNear(Color::Grey(0.24F)));

    player->ImageUninit();
    drawAll();
    EXPECT_THAT(player.Look().At(16, 48), IsNear(Color::Black()));
}

}  // namespace
}  // namespace platform
