#include <cstdlib>

#include "browser/BrowserRig.h"
#include "platform/ui/graphics/Image.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/widgets/TipsManager.h"

namespace test {
namespace {

namespace fs = std::filesystem;

/// Noise keeps a clip above the size that the scan asks for.
const std::string RedAndBlue =
    "-f lavfi -i color=red:s=320x160:r=10:d=65,drawbox=x=iw/2:c=blue:t=fill,noise=alls=8:allf=t "
    "-preset ultrafast -pix_fmt yuv420p";

/// Waits for the tile's thumbnail, and gives the colour that the user sees in its right half.
Color RightOfThumbnail(App& app, const std::string& name) {
    const Image& thumbnail = *Tile(app, name).Slots().ThumbnailImage;
    EXPECT_TRUE(app.Until([&] { return thumbnail.HasSprite() && thumbnail.Alpha() == 1 && IsClearOfFade(); })) << name;
    return app.ColorAt(App::PointOf(thumbnail.Object(), {0.62f, 0.6f}));
}

bool ShowsDuration(App& app, const std::string& name, const std::string& duration) {
    return app.Until([&] { return Tile(app, name).Slots().DurationText->GetText().ends_with(duration); });
}

TEST(Thumbnails, ShowOneEyeOrTheCoverOfTheSameName) {
    BrowserRig rig;
    const fs::path clip = Ffmpeg(RedAndBlue, rig.Storage() / "whole.mp4");
    fs::copy_file(clip, rig.Storage() / "pair_LR_180.mp4");
    fs::copy_file(clip, rig.Storage() / "covered.mp4");
    Ffmpeg("-f lavfi -i color=lime:s=320x180 -frames:v 1", rig.Storage() / "covered.jpg");
    rig.Run([](App& app) {
        Settle(app);
        EXPECT_THAT(RightOfThumbnail(app, "whole"), IsNear({0, 0, 1}, 0.15f));
        EXPECT_THAT(RightOfThumbnail(app, "pair LR 180"), IsNear({1, 0, 0}, 0.15f));
        EXPECT_THAT(RightOfThumbnail(app, "covered"), IsNear({0, 1, 0}, 0.15f));
        EXPECT_TRUE(ShowsDuration(app, "covered", "1:05"));
    });
}

TEST(UsbChannel, IsBrowsedPlayedAndPulled) {
    BrowserRig rig;
    const TempFolder drives;
    Ffmpeg(RedAndBlue, drives / "STICK/Films/a+b c.mp4");
    fs::create_directory(drives / "attached");
    rig.beforeStart = [&] { setenv("ZORVIX_VOLUMES", (drives / "attached").c_str(), 1); };
    rig.Run([&](App& app) {
        fs::rename(drives / "STICK", drives / "attached/STICK");
        app.Click("ChannelUSB");
        ClickTile(app, "STICK");
        ClickTile(app, "Films");
        EXPECT_TRUE(ShowsDuration(app, "a+b c", "1:05"));
        EXPECT_THAT(RightOfThumbnail(app, "a+b c"), IsNear({0, 0, 1}, 0.15f));

        ClickTile(app, "a+b c");
        VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
        ASSERT_TRUE(app.Until([&] { return player.CurrentState() == VideoplayerState::PLAYING; }));

        fs::rename(drives / "attached/STICK", drives / "STICK");
        EXPECT_TRUE(
            app.Until([] { return TipsManager::Singleton()->ShownText().find("disconnected") != std::string::npos; }));
        app.PressBack();
        app.Find("ChannelHome");
        EXPECT_TRUE(
            app.Until([] { return ScrollViewManager::Singleton()->CurScrollViewType() != ScrollViewType::USB; }));
    });
}

}  // namespace
}  // namespace test
