// The subtitle beside a film on a WebDAV server is offered and shown, read with the server's login through an address
// escaped as the film's own is: on rclone, which signs in with Basic, and on lighttpd, with Digest.

#include <type_traits>

#include <gmock/gmock.h>

#include "Hardening.h"
#include "media/VideoFileManager.h"
#include "peers/webdav/LighttpdServer.h"
#include "peers/webdav/RcloneServer.h"
#include "playback/player/VideoPlayerCtrl.h"

namespace test {
namespace {

template <class Server>
class WebDavSubtitle : public testing::Test {};

using Servers = testing::Types<RcloneServer, LighttpdServer>;
TYPED_TEST_SUITE(WebDavSubtitle, Servers);

TYPED_TEST(WebDavSubtitle, TheSubtitleBesideAFilmWhoseNameHasASpaceIsOfferedAndShown) {
    if (!TypeParam::IsInstalled()) GTEST_SKIP() << "its server is not installed";
    TypeParam server;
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
    // Read with the server's login: lighttpd's log, which it writes a moment later, names the user that signed the
    // request for the escaped name.
    if constexpr (std::is_same_v<TypeParam, LighttpdServer>) {
        const auto signedIn = testing::ContainsRegex(R"(alice \[[^]]*\] "GET /Film%201080p\.srt HTTP/1\.1" 20[06] )");
        EXPECT_TRUE(Eventually([&] { return testing::Matches(signedIn)(server.Log()); })) << server.Log();
    } else {
        EXPECT_THAT(server.Log(), testing::HasSubstr("Film 1080p.srt"));
    }
}

}  // namespace
}  // namespace test
