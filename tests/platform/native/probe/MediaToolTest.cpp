/*
 * Runs MediaTool on files made on the spot by ffmpeg, some of them patched or cut afterwards, and
 * compares its answers with what went into them. A request returns a ticket at once, and Await
 * polls it until the answer is there, so the tests read like plain calls. Failures arrive as text
 * in the answer's error field, which is empty on success. The last tests look at scheduling: a
 * request that hangs must give its thread back, and held-back frames must not delay probes.
 */
#include "platform/native/probe/MediaTool.h"

#include <latch>
#include <optional>

#include <gmock/gmock.h>
#include <sys/stat.h>

#include "platform/net/FileServer.h"
#include "support/Files.h"
#include "support/MeshBytes.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing::IsEmpty;
using testing::Not;

/// Six seconds: red, then green around the middle, then blue.
const std::string Clip =
    "-f lavfi -i \"color=red:s=128x72:r=25:d=6,drawbox=c=lime:t=fill:enable='gt(t,2)',"
    "drawbox=c=blue:t=fill:enable='gt(t,4)'\" ";

// Poll yields null until the answer is ready. A timeout throws because an ASSERT cannot be used in
// a function that returns a value.
MediaTool::Answer Await(const MediaTool::Ticket& ticket) {
    if (!test::Eventually([&] { return ticket->Poll(); })) throw std::runtime_error("no answer");
    return *ticket->Poll();
}

TEST(MediaTool, ReadsTheFactsAndTheMiddleFrameOfEachContainer) {
    const test::TempFolder folder;
    const FileServer server(folder.Path());
    MediaTool tool;
    test::Ffmpeg(Clip + "-g 10", folder / "served.mp4");
    // The odd name holds a colon, #, %20 and a byte that is not UTF-8, so a path treated as a URL
    // would lead elsewhere. With -g 999 the second clip has a single key frame, at its start, and
    // its middle can only be reached by decoding from there.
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

        // Half of 6 s is 3 s, inside the green stretch from 2 to 4 s. Red would mean a frame from
        // too early, such as the key frame at 0 s.
        const RgbImage frame = Await(tool.GetThumbnailAsync(url, 0.5, {37, 21})).frame;
        ASSERT_EQ(frame.Size(), (ImageSize{37, 21}));
        // The last pixel of the last row is where a wrong row length shows: 37 pixels of 3 bytes
        // take 111, which is not a multiple of 4.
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
    // 90 anticlockwise is 360 - 90 = 270 clockwise. The stream was copied, so only the metadata
    // tells of the turn.
    EXPECT_EQ(Await(tool.GetMediaDataAsync(turned)).info.rotation, 270);
    EXPECT_EQ(Await(tool.GetMediaDataAsync(folder / "plain.mp4")).info.rotation, 0);
}

TEST(MediaTool, TakesTheLayoutThatAFileDeclares) {
    using enum Projection;
    using enum Packing;
    using test::BigEndian;
    using test::Box;
    const test::TempFolder folder;
    const std::string plain = test::ReadFile(test::Ffmpeg("-f lavfi -i color=s=32x16:d=0.2", folder / "plain.mp4"));
    const auto stereo = [](int mode) { return Box("st3d", BigEndian(0, 4) + BigEndian(mode, 1)); };
    const auto sphere = [](const std::string& projection) {
        return Box("sv3d", Box("svhd", BigEndian(0, 5)) + Box("proj", Box("prhd", std::string(16, '\0')) + projection));
    };
    // Bounds of the picture, as shares of the sphere in units of 2^-32: top, bottom, left, right.
    const auto equirectangular = [](std::uint32_t left, std::uint32_t right) {
        // Top and bottom are the eight zero bytes. A value of 1u << 30 is a quarter of 2^32, so
        // cutting it from both left and right leaves half the sphere, a Dome, while zeros leave
        // the whole Sphere.
        return Box("equi", BigEndian(0, 4) + BigEndian(0, 8) + BigEndian(left, 4) + BigEndian(right, 4));
    };
    const std::string cubemap = Box("cbmp", BigEndian(0, 12));
    const std::string xml =
        "<rdf:SphericalVideo xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#' "
        "xmlns:GSpherical='http://ns.google.com/videos/1.0/spherical/'><GSpherical:Spherical>true</"
        "GSpherical:Spherical>"
        "<GSpherical:StitchingSoftware>rig</GSpherical:StitchingSoftware>"
        "<GSpherical:Stitched>true</GSpherical:Stitched><GSpherical:ProjectionType>equirectangular"
        "</GSpherical:ProjectionType><GSpherical:StereoMode>left-right</GSpherical:StereoMode></rdf:SphericalVideo>";
    const std::string sphericalUuid = "\xFF\xCC\x82\x63\xF8\x55\x4A\x93\x88\x14\x58\x7A\x02\x52\x1F\xDD";
    const std::string mesh = test::MeshProjection(
        test::MeshBox({{-1, -1, -1, 0, 0}, {1, -1, -1, 1, 0}, {1, 1, -1, 1, 1}}, {{0, {0, 1, 2}}}));

    const auto mp4 = [&](const std::string& name, const std::string& boxes) {
        test::WriteFile(folder / name, test::WithVideoBoxes(plain, boxes));
        return folder / name;
    };
    const auto remuxed = [&](const std::string& arguments, const std::filesystem::path& from, const char* name) {
        return test::Ffmpeg("-i " + test::Quote(from.native()) + " -c copy " + arguments, folder / name);
    };
    // Here the facts are XML in a uuid box under moov/trak, and the stereo layout comes from the
    // StereoMode text instead of an st3d box.
    test::WriteFile(folder / "older.mp4", test::WithBoxes(plain, {"moov", "trak"}, Box("uuid", sphericalUuid + xml)));
    const auto older = folder / "older.mp4";
    const auto tb360 = mp4("tb360.mp4", stereo(1) + sphere(equirectangular(0, 0)));
    // No layout is expected for a file that declares nothing, for a bare mono mark, and for a
    // top-bottom cubemap, although a mono cubemap is accepted. The bottom_top mode comes out as
    // TopBottom too. tb360 is also copied into Matroska, to check that the declaration is found in
    // another container.
    const std::vector<std::pair<std::filesystem::path, std::optional<Layout>>> cases{
        {folder / "plain.mp4", std::nullopt},
        {mp4("mono.mp4", stereo(0)), std::nullopt},
        {mp4("sbs.mp4", stereo(2)), Layout{Flat, SideBySide}},
        {tb360, Layout{Sphere, TopBottom}},
        {mp4("360.mp4", sphere(equirectangular(0, 0))), Layout{Sphere, Mono}},
        {mp4("sbs180.mp4", stereo(2) + sphere(equirectangular(1u << 30, 1u << 30))), Layout{Dome, SideBySide}},
        {mp4("cubemap.mp4", sphere(cubemap)), Layout{Cubemap, Mono}},
        {mp4("tb-cubemap.mp4", stereo(1) + sphere(cubemap)), std::nullopt},
        {mp4("meshed.mp4", stereo(1) + sphere(Box("mshp", mesh))), Layout{Fisheye, TopBottom}},
        {mp4("meshed-mono.mp4", sphere(Box("mshp", mesh))), Layout{Fisheye, Mono}},
        {older, Layout{Sphere, SideBySide}},
        {remuxed("", tb360, "tb360.mkv"), Layout{Sphere, TopBottom}},
        {remuxed("-metadata:s:v stereo_mode=left_right", folder / "plain.mp4", "sbs.mkv"), Layout{Flat, SideBySide}},
        {remuxed("-metadata:s:v stereo_mode=bottom_top", folder / "plain.mp4", "tb.mkv"), Layout{Flat, TopBottom}},
    };
    MediaTool tool;
    for (const auto& [file, layout] : cases) {
        const std::optional<Layout> found = Await(tool.GetMediaDataAsync(file)).info.declaredLayout;
        const auto classOf = [](const std::optional<Layout>& any) { return any ? any->Class() : -1; };
        EXPECT_EQ(classOf(found), classOf(layout)) << file.filename();
    }
}

TEST(MediaTool, AnswersWhatIsNoVideoWithAnError) {
    const test::TempFolder folder;
    test::WriteFile(folder / "empty.mp4", "");
    test::WriteFile(folder / "junk.mkv", std::string(200'000, 'x'));
    // ffmpeg writes the index of an mp4 at its end by default, so the first 900 bytes lack it.
    test::WriteFile(folder / "cut.mp4", test::ReadFile(test::Ffmpeg(Clip, folder / "whole.mp4")).substr(0, 900));
    test::Ffmpeg("-f lavfi -i sine=d=1", folder / "sound.mp4");
    // Nothing ever writes to the pipe, so a tool that simply opened it for reading would block.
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
    // With faststart the index comes first and still promises 6 s, but the data stops after a
    // quarter of the file. The middle lies beyond the cut, so a frame from what is left has to do.
    test::WriteFile(folder / "cut.mp4", whole.substr(0, whole.size() / 4));
    MediaTool tool;
    EXPECT_EQ(Await(tool.GetThumbnailAsync(folder / "cut.mp4", 0.5, {8, 8})).error, "");
}

TEST(MediaTool, GivesUpOnSilentServersAndServesTheRest) {
    const test::TempFolder folder;
    const std::string good = test::Ffmpeg(Clip, folder / "good.mp4");
    // The server's handlers use both of these, so they are declared before it and outlive it.
    std::latch release(1);
    std::atomic<int> asked = 0;
    const HttpServer silent([&](const HttpServer::Request&) {
        ++asked;
        release.wait();
        return HttpServer::Reply{.status = 500};
    });

    MediaTool tool(2s);
    // One request for each thread leaves none free, so the good file has to wait until a stuck
    // request runs into the 2 s limit.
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
    // The frame was asked for first, so ten answered probes show that they overtook it and that it
    // had time enough to appear.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Await(tool.GetMediaDataAsync(clip)).error, "");
    EXPECT_EQ(frame->Poll(), nullptr);
    tool.SetFramesPaused(false);
    EXPECT_FALSE(Await(frame).frame.IsEmpty());
}

}  // namespace
}  // namespace platform
