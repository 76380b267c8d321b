// The subtitle beside a film on a WebDAV server is offered and shown, read with the server's login through an address
// escaped as the film's own is.

#include <gmock/gmock.h>

#include "Hardening.h"
#include "media/VideoFileManager.h"
#include "peers/webdav/RcloneServer.h"
#include "playback/player/VideoPlayerCtrl.h"

namespace test {
namespace {

TEST(WebDavSubtitle, TheSubtitleBesideAFilmWhoseNameHasASpaceIsOfferedAndShown) {
    if (!RcloneServer::IsInstalled()) GTEST_SKIP() << "rclone is not installed";
    RcloneServer server;
    Ffmpeg("-f lavfi -i testsrc=s=320x180:r=25:d=20 -pix_fmt yuv420p", server.Folder() / "Film 1080p.mp4");
    WriteFile(server.Folder() / "Film 1080p.srt", "1\n00:00:00,500 --> 00:00:19,000\nFrom the server\n");
    BrowserRig rig;
    rig.Run([&](App& app) {
        AddWebDavServer(app, server);
        ClickTile(app, "Film 1080p");
        VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
        // Offered: the subtitle list holds it beside "Off".
        ASSERT_TRUE(app.Until(
            [] { return VideoFileManager::Singleton()->GetCorrespondList(ScrollViewType::Subtitles)->size() == 2; }));
        player.SetCurSubtitleId(1);
        EXPECT_TRUE(app.Until([&] { return player.SubtitleText().find("From the server") != std::string::npos; }))
            << "shows " << player.SubtitleText();
    });
    EXPECT_THAT(server.Log(), testing::HasSubstr("Film 1080p.srt"));
}

}  // namespace
}  // namespace test
