/*
 * Runs the picture thumbnail job on real image files, a local HTTP server and a real library, then
 * reads back the row and the thumbnail that the job left. A test first stores a row, then starts
 * the job or asks for a sprite, and pumps frames until the log or the library shows the outcome.
 * Results are read from the library again, under the same address, rather than from the record
 * that was handed in. The last tests need no library: they pin how addresses are split, how names
 * are read and how sizes are worked out.
 */
#include <latch>

#include "media/pictures/ImageTool.h"
#include "media/pictures/PictureFetch.h"
#include "media/thumbnails/ThumbnailFixture.h"
#include "platform/core/Strings.h"
#include "platform/net/HttpServer.h"

namespace RidizuZO {
namespace {

using Request = HttpServer::Request;
using Reply = HttpServer::Reply;

class PictureThumbnail : public ThumbnailFixture {
protected:
    // AfterJob waits for text in the log file, so the level is set before a test can start a job.
    PictureThumbnail() { log.SetCurrentLogLevel(LogLevel::Info); }

    /// Runs the thumbnail job to its end, and gives the picture's row as it then is.
    PicturePtr AfterJob(const PicturePtr& picture) {
        pictures.StartPictureThumbnailCoroutine(*picture);
        // The text leaves out what stands before the exclamation mark, so a job that failed ends
        // the wait as well as one that succeeded. The address ties the line to this picture when a
        // test runs several.
        const std::string ending = "! Info.PathOrUrl:" + picture->PathOrUrl;
        EXPECT_TRUE(Until([&] { return LogFile().find(ending) != std::string::npos; }));
        return library.GetPictureMeta(picture->PathOrUrl);
    }

    PicturePtr Local(const std::string& name, const std::string& bytes) {
        test::WriteFile(root / name, bytes);
        return Stored<LocalPictureFileInfo>(root / name);
    }

    bool HasThumbnail(const PicturePtr& picture) { return library.GetPictureHasThumbnail(picture->PathOrUrl); }

    // 200 x 100 pixels. The size tests also use its exact byte length and pixel count as limits.
    const std::string jpeg = test::ReadFile(RedAndBlue("source.jpg", "200x100"));
};

TEST_F(PictureThumbnail, IsMadeOnTheFirstRequestForATile) {
    const PicturePtr picture = Local("a.webp", test::ReadFile(RedAndBlue("source.webp", "400x200")));
    // There is no thumbnail yet, so the first request gives null and starts the job; the sprite
    // comes from a later request.
    EXPECT_EQ(Run(sprites.GetPictureSprite(*picture, true)), nullptr);
    ASSERT_TRUE(Until([&] { return HasThumbnail(picture); }));
    const PicturePtr row = library.GetPictureMeta(picture->PathOrUrl);
    EXPECT_EQ(std::tie(row->Width, row->Height, row->RcgTypeDefault), std::tuple(400, 200, 2));
    // Thumbnails keep the shape and aim at the area of 256 x 160 = 40960 pixels: for 2:1 the width
    // is the root of 40960 * 2, about 286.2, cut to 286.
    EXPECT_EQ(Run(sprites.GetPictureSprite(*row, true))->width, 286);
}

TEST_F(PictureThumbnail, OfAnMpoShowsBothViews) {
    // Two JPEGs back to back are the two views. They are laid side by side, so the width is 2 *
    // 200 = 400 and the height stays 100.
    const PicturePtr both = AfterJob(Local("a.MPO", jpeg + jpeg));
    EXPECT_EQ(std::tie(both->Width, both->Height), std::tuple(400, 100));
    const RgbImage image = DecodePicture(library.GetPictureThumbnail(both->PathOrUrl)->Bytes).value();
    ASSERT_EQ(image.Size(), (ImageSize{404, 101}));
    // Each view takes two quarters of 101 pixels, sampled at x = 50, 151, 252 and 353. Red, blue,
    // red, blue means that both views are there; channel 2 is blue.
    for (int quarter = 0; quarter < 4; ++quarter) EXPECT_EQ(image.At(50 + 101 * quarter, 50)[2] > 127, quarter % 2);

    const PicturePtr single = AfterJob(Local("single.mpo", jpeg));
    // One view alone gives no thumbnail, yet the picture is not marked as not working.
    EXPECT_FALSE(HasThumbnail(single) || single->VideoNotWork);
}

TEST_F(PictureThumbnail, MarksWhatIsTooLargeOrNoPictureAsNotWorking) {
    // The byte limit is inclusive: a file of just this length gets its thumbnail, and one more
    // space is too much, whether it is read from disk or fetched.
    SpriteManager::MaxPictureByteLength = std::ssize(jpeg);
    const HttpServer server([&](const Request&) { return Reply{.body = jpeg + " "}; });
    EXPECT_TRUE(HasThumbnail(AfterJob(Local("exact.jpg", jpeg))));
    EXPECT_TRUE(AfterJob(Local("long.jpg", jpeg + " "))->VideoNotWork);
    EXPECT_TRUE(AfterJob(Stored<DLNAPictureFileInfo>(server.Url("/long.jpg")))->VideoNotWork);
    EXPECT_TRUE(AfterJob(Local("junk.jpg", "junk"))->VideoNotWork);

    // The pixel limit, unlike the byte limit, already refuses a picture that just reaches it: 200
    // * 100 = 20000. Its width is stored all the same.
    SpriteManager::MaxPixels = 200 * 100;
    const PicturePtr large = AfterJob(Local("large.jpg", jpeg));
    EXPECT_TRUE(large->VideoNotWork && large->Width == 200);
}

TEST_F(PictureThumbnail, IsFetchedThreeAtATimeAndKeepsWhatTheUserChoseMeanwhile) {
    std::latch release(1);
    std::atomic<int> asked = 0;
    const HttpServer server([&](const Request&) {
        ++asked;
        // Each handler is held here, so the number asked stays at what the job lets run at once.
        release.wait();
        return Reply{.body = jpeg};
    });
    std::vector<PicturePtr> all;
    for (int i = 0; i < 5; ++i) all.push_back(Stored<DLNAPictureFileInfo>(server.Url(fmt::format("/{}.jpg", i))));
    // Each picture is started twice; the final count of 5 shows that the second start fetches
    // nothing.
    for (int twice = 0; twice < 2; ++twice) {
        for (const PicturePtr& picture : all) pictures.StartPictureThumbnailCoroutine(*picture);
    }
    // A failure must not leave the test here, because the handlers would go on waiting for a latch
    // that nobody counts down.
    EXPECT_TRUE(Until([&] { return asked >= 3; }));
    // The choice is stored while the jobs are under way, so a job that wrote back its whole old
    // record would lose it.
    for (const PicturePtr& picture : all) library.UpdateMediaMeta(*picture, DBMediaTableColumn::UserSetType, 7);
    EXPECT_EQ(asked, 3);

    release.count_down();
    ASSERT_TRUE(Until([&] { return std::ranges::all_of(all, [&](auto& picture) { return HasThumbnail(picture); }); }));
    EXPECT_EQ(asked, 5);
    for (const PicturePtr& picture : all) EXPECT_EQ(library.GetPictureMeta(picture->PathOrUrl)->UserSetType, 7);
}

TEST_F(PictureThumbnail, ComesFromWebDavWithTheServersLoginAndNeverFromAnErrorPage) {
    const HttpServer server([&](const Request& request) {
        if (FindHeader(request.headers, "Authorization") != "Basic YWRhOnNlY3JldA==")
            return Reply{.status = 401, .headers = {{"WWW-Authenticate", "Basic realm=\"NAS\""}}, .body = "Who?"};
        // The path must arrive escaped, with the space as %20 and the number sign as %23: a bare
        // number sign would begin a fragment and cut the path short.
        if (request.target != "/dav/a%20%231.jpg/a%20%231.jpg" && request.target != "/dav/b.jpg") {
            return Reply{.status = 404, .body = "What?"};
        }
        return Reply{.body = jpeg};
    });
    library.AddOrUpdateDevice(server.Url("/dav"), "NAS", DeviceTable::DeviceType_WebDav);
    library.SetDialectAndCredential(server.Url("/dav"), 0, "ada", "secret", true);

    EXPECT_TRUE(HasThumbnail(AfterJob(Stored<WebDavPictureFileInfo>(server.Url("/dav/a #1.jpg/a #1.jpg")))));
    // Older versions stored the login in the address.
    const std::string withLogin = strings::ReplaceAll(server.Url("/dav/b.jpg"), "://", "://bob:old@");
    const PicturePtr legacy = Stored<WebDavPictureFileInfo>(withLogin);
    pictures.StartPictureThumbnailCoroutine(*legacy);
    // The thumbnail is looked up under the address that still holds the old login, so the row
    // keeps that address as its key while the fetch uses the device's login.
    EXPECT_TRUE(Until([&] { return HasThumbnail(legacy); }));
    const PicturePtr missing = AfterJob(Stored<WebDavPictureFileInfo>(server.Url("/dav/missing.jpg")));
    // A failed fetch leaves the picture unmarked, unlike the undecodable junk.jpg.
    EXPECT_FALSE(HasThumbnail(missing) || missing->VideoNotWork);
    EXPECT_THAT(Console(), testing::HasSubstr("GetPictureInfoMetaFail!"));
}

TEST_F(PictureThumbnail, OnSmbIsAskedForWithTheHostsLogin) {
    library.AddOrUpdateDevice("10.0.0.7:445", "NAS", DeviceTable::DeviceType_SMB);
    library.SetDialectAndCredential("10.0.0.7:445", 3, "ada", "secret", true);
    // Older versions stored the login in the address, and left out the dialect.
    for (const char* address : {"smb://v3/10.0.0.7:445/share/dir/a.jpg", "smb://10.0.0.7:445/share/dir/a.jpg",
                                "smb://v202/bob:old@10.0.0.7:445/share/dir/a.jpg"}) {
        // All three forms give the same parts: the version segment is dropped, the host's stored
        // login wins over one in the address, and slashes become backslashes.
        EXPECT_THAT(ParseSMBArgs(address), testing::FieldsAre("10.0.0.7:445", "ada", "secret", "share\\dir\\a.jpg"))
            << address;
    }
    EXPECT_THROW(ParseSMBArgs("smb://10.0.0.7"), std::invalid_argument);
    EXPECT_THROW(ParseSMBArgs("http://10.0.0.7:445/share/a.jpg"), std::invalid_argument);
}

TEST(ImageTool, GuessesTheLayoutFromTheRightmostKeyword) {
    for (const auto& [path, layoutClass] : std::map<std::string_view, int>{{"Movie_LR_180_FISHEYE.mp4", 12},
                                                                           {"LR_360/clip_TB_180.jpg", 6},
                                                                           {"2d_screen/clip.mp4", 2},
                                                                           {"a fisheye_200°.mkv", 18},
                                                                           {"a_Fisheye190.mkv", 15},
                                                                           {"clip.mp4", -1},
                                                                           {"", -1}}) {
        // In "LR_360/clip_TB_180.jpg" the later TB_180 wins, giving 6. A folder's name counts when
        // the file's has no keyword, and no keyword at all gives -1.
        EXPECT_EQ(ImageTool::PredictByName(path), layoutClass) << path;
    }
    EXPECT_TRUE(ImageTool::NamePredictFullSBSorTB("a.MPO"));
    EXPECT_TRUE(ImageTool::NamePredictFullSBSorTB("film full-ou.mkv"));
    EXPECT_FALSE(ImageTool::NamePredictFullSBSorTB("film_sbs.mkv"));
}

TEST(ImageTool, SizesThumbnailsByAreaAndRecognisesNothingBeforeItIsStarted) {
    EXPECT_EQ(ImageTool::getThumbnailWH({3840, 2160}), (ImageSize{269, 151}));
    EXPECT_EQ(ImageTool::getThumbnailWH({256, 160}), (ImageSize{256, 160}));
    // The area rule would give a width of about 0.8, so it is held at 1.
    EXPECT_EQ(ImageTool::getThumbnailWH({1, 60000}).width, 1);
    EXPECT_EQ(ImageTool::RgbBytePredict(RgbImage::OfSize({16, 9})), -1);
}

}  // namespace
}  // namespace RidizuZO
