#include "platform/native/probe/MediaTool.h"

#include <latch>

#include <gmock/gmock.h>
#include <sys/stat.h>

#include "platform/net/FileServer.h"
#include "support/Files.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing::IsEmpty;
using testing::Not;

/// Six seconds: red, then green around the middle, then blue.
const std::string Clip =
    "-f lavfi -i \"color=red:s=128x72:r=25:d=6,drawbox=c=lime:t=fill:enable='gt(t,2)',"
    "drawbox=c=blue:t=fill:enable='gt(t,4)'\" ";

MediaTool::Answer Await(const MediaTool::Ticket& ticket) {
    if (!test::Eventually([&] { return ticket->Poll(); })) throw std::runtime_error("no answer");
    return *ticket->Poll();
}

TEST(MediaTool, ReadsTheFactsAndTheMiddleFrameOfEachContainer) {
    const test::TempFolder folder;
    const FileServer server(folder.Path());
    MediaTool tool;
    test::Ffmpeg(Clip + "-g 10", folder / "served.mp4");
    for (const std::string& url : std::vector<std::string>{
             test::Ffmpeg(Clip + "-g 10", folder / "odd: name#%20\xFF.mp4"),
             test::Ffmpeg(Clip + "-g 999 -sc_threshold 0", folder / "one key frame.mkv"),
             test::Ffmpeg(Clip + "-c:v libx264 -g 10", folder / "a.ts"),
             test::Ffmpeg(Clip, folder / "a.avi"),
             server.Url("/served.mp4"),
         }) {
        SCOPED_TRACE(url);
        const MediaTool::Answer probe = Await(tool.GetMediaDataAsync(url));
        EXPECT_EQ(probe.url, url);
        EXPECT_NEAR(probe.info.durationMs, 6000, 100);
        EXPECT_EQ(probe.info.size, (ImageSize{128, 72}));
        EXPECT_FLOAT_EQ(probe.info.frameRate, 25);

        const RgbImage frame = Await(tool.GetThumbnailAsync(url, 0.5, {37, 21})).frame;
        ASSERT_EQ(frame.Size(), (ImageSize{37, 21}));
        EXPECT_THAT(std::span(frame.At(36, 20), 3),
                    testing::ElementsAre(testing::Lt(20), testing::Gt(235), testing::Lt(20)));
    }
}

TEST(MediaTool, GivesTheRotationClockwise) {
    const test::TempFolder folder;
    const std::string plain = test::Quote(test::Ffmpeg(Clip, folder / "plain.mp4").native());
    // FFmpeg's option counts anticlockwise.
    const auto turned = test::Ffmpeg("-i " + plain + " -c copy -metadata:s:v rotate=90", folder / "turned.mp4");
    MediaTool tool;
    EXPECT_EQ(Await(tool.GetMediaDataAsync(turned)).info.rotation, 270);
    EXPECT_EQ(Await(tool.GetMediaDataAsync(folder / "plain.mp4")).info.rotation, 0);
}

TEST(MediaTool, AnswersWhatIsNoVideoWithAnError) {
    const test::TempFolder folder;
    test::WriteFile(folder / "empty.mp4", "");
    test::WriteFile(folder / "junk.mkv", std::string(200'000, 'x'));
    test::WriteFile(folder / "cut.mp4", test::ReadFile(test::Ffmpeg(Clip, folder / "whole.mp4")).substr(0, 900));
    test::Ffmpeg("-f lavfi -i sine=d=1", folder / "sound.mp4");
    ASSERT_EQ(mkfifo((folder / "pipe.mp4").c_str(), 0600), 0);
    MediaTool tool;
    for (const char* name : {"empty.mp4", "junk.mkv", "cut.mp4", "sound.mp4", "pipe.mp4", "missing.mp4"}) {
        EXPECT_THAT(Await(tool.GetMediaDataAsync(folder / name)).error, Not(IsEmpty())) << name;
        EXPECT_THAT(Await(tool.GetThumbnailAsync(folder / name, 0.5, {8, 8})).error, Not(IsEmpty())) << name;
    }
}

TEST(MediaTool, StillFindsAFrameInAFileThatWasCutShort) {
    const test::TempFolder folder;
    const std::string whole = test::ReadFile(
        test::Ffmpeg("-f lavfi -i testsrc2=s=128x72:d=6 -g 10 -movflags faststart", folder / "whole.mp4"));
    test::WriteFile(folder / "cut.mp4", whole.substr(0, whole.size() / 4));
    MediaTool tool;
    EXPECT_EQ(Await(tool.GetThumbnailAsync(folder / "cut.mp4", 0.5, {8, 8})).error, "");
}

TEST(MediaTool, GivesUpOnSilentServersAndServesTheRest) {
    const test::TempFolder folder;
    const std::string good = test::Ffmpeg(Clip, folder / "good.mp4");
    std::latch release(1);
    std::atomic<int> asked = 0;
    const HttpServer silent([&](const HttpServer::Request&) {
        ++asked;
        release.wait();
        return HttpServer::Reply{.status = 500};
    });

    MediaTool tool(2s);
    std::vector<MediaTool::Ticket> stuck;
    while (stuck.size() < MediaTool::Threads) stuck.push_back(tool.GetMediaDataAsync(silent.Url("/a.mp4")));
    EXPECT_TRUE(test::Eventually([&] { return asked > 0; }));
    EXPECT_EQ(Await(tool.GetMediaDataAsync(good)).error, "");
    for (const MediaTool::Ticket& ticket : stuck) EXPECT_THAT(Await(ticket).error, Not(IsEmpty()));
    release.count_down();
}

TEST(MediaTool, HoldsBackFramesButNotProbesWhilePaused) {
    const test::TempFolder folder;
    const std::string clip = test::Ffmpeg(Clip, folder / "a.mp4");
    MediaTool tool;
    tool.SetFramesPaused(true);
    const MediaTool::Ticket frame = tool.GetThumbnailAsync(clip, 0.5, {8, 8});
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Await(tool.GetMediaDataAsync(clip)).error, "");
    EXPECT_EQ(frame->Poll(), nullptr);
    tool.SetFramesPaused(false);
    EXPECT_FALSE(Await(frame).frame.IsEmpty());
}

}  // namespace
}  // namespace platform
