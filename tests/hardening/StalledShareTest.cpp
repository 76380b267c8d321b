// A film whose share stops answering waits for it, says that it waits, and goes on when the server does.

#include <csignal>

#include <gmock/gmock.h>

#include "Hardening.h"
#include "peers/samba/SambaServer.h"
#include "platform/ui/graphics/Text.h"
#include "playback/player/VideoPlayerCtrl.h"

namespace test {
namespace {

using namespace std::chrono_literals;

TEST(StalledShare, AFilmWhoseServerStallsForLongerThanAReadWaitsVisiblyAndGoesOn) {
    if (!SambaServer::IsInstalled()) GTEST_SKIP() << "Samba is not installed";
    SambaServer server;
    // Uncompressed, so that what the player reads ahead, at most 150 MiB, runs dry well before the film's end.
    Ffmpeg("-f lavfi -i testsrc=s=640x360:r=25:d=30 -c:v rawvideo -pix_fmt yuv420p",
           server.Share("Public") / "A film.mkv");
    Ffmpeg("-f lavfi -i testsrc=s=160x90:r=25:d=5 -pix_fmt yuv420p", server.Share("Public") / "B next.mp4");
    BrowserRig rig;
    rig.Run([&](App& app) {
        app.Click("ChannelNetwork");
        app.Click("AddServer");
        app.Click("AddServerMenu/AddSMBServer");
        TypeOnTheKeyboard(server.Host());
        app.Click("SMBLoginSure");
        ClickTile(app, "Public");
        ClickTile(app, "A film");
        const VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
        const auto playsTheFilm = [&] {
            return player.CurrentMediaFileInfo() && player.CurrentMediaFileInfo()->FileName() == "A film.mkv";
        };
        ASSERT_TRUE(app.Until([&] { return playsTheFilm() && player.CurrentPosition() > 1; }));

        server.Signal(SIGSTOP);
        const auto stoppedAt = std::chrono::steady_clock::now();
        ASSERT_TRUE(app.Until([] { return App::Shows("VideoBufferingImage/Disc"); }, 50s))
            << "it shows that it waits; at " << player.CurrentPosition() << " s";
        const double waitedAt = player.CurrentPosition();
        // The rate that it tells is what arrives: nothing, while the server says nothing.
        const auto rate = [&] {
            return app.Find("VideoBufferingImage/Speed/Text").Require<platform::Text>().GetText();
        };
        EXPECT_TRUE(app.Until([&] { return rate() == "Buffering... 0.00MB/s"; }, 5s)) << rate();
        app.SavePicture("/tmp/stalled-share.png");
        // The stall lasts longer than a read may take, whatever the film had read ahead.
        EXPECT_TRUE(app.Until([&] { return std::chrono::steady_clock::now() - stoppedAt >= 40s; }, 50s));
        EXPECT_TRUE(playsTheFilm()) << "the stall is not taken for the film's end";
        EXPECT_LT(player.CurrentPosition(), waitedAt + 2);

        server.Signal(SIGCONT);
        EXPECT_TRUE(app.Until([&] { return player.CurrentPosition() > waitedAt + 3; }, 50s)) << "it goes on";
        EXPECT_TRUE(playsTheFilm());
        EXPECT_EQ(player.CurrentState(), VideoplayerState::PLAYING);
        EXPECT_FALSE(App::Shows("VideoBufferingImage/Disc"));
    });
}

}  // namespace
}  // namespace test
