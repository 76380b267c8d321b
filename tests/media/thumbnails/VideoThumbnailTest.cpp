/*
 * Follows a video's thumbnail from the stored row to the sprite on its tile. A probe writes size,
 * length and declared layout to the row; only then can the thumbnail job grab a frame, which is
 * stored, cut to one eye by the layout and pooled. The tests pump frames until the library or a
 * job's handle shows the result, and some drive the clock to pass the time limits of jobs. Covers
 * take a path of their own: they replace the frame and are never cut.
 */
#include "foundation/helpers/RecordLists.h"
#include "media/pictures/ImageTool.h"
#include "media/thumbnails/ThumbnailFixture.h"
#include "platform/core/Clock.h"
#include "support/MeshBytes.h"

namespace RidizuZO {
namespace {

class VideoThumbnail : public ThumbnailFixture {
protected:
    VideoPtr Probed(const std::string& path) {
        videos.StartGetVideoInfoMeta(*Stored<LocalVideoFileInfo>(path));
        // A width other than 0 is the sign that the probe has written its results. A file that
        // cannot be probed would fail this wait.
        EXPECT_TRUE(Until([&] { return library.GetVideoMeta(path)->Width != 0; }));
        return library.GetVideoMeta(path);
    }

    void Finish(const Handle& job) {
        // A fatal failure in a helper returns from the helper only, so the calling test goes on to
        // its own checks.
        ASSERT_TRUE(Until([&] { return job.IsDone(); }));
    }

    SpriteInfoPtr Sprite(const VideoFileInfo& video) { return Run(sprites.requesetSpriteData(video, true)); }

    VideoPtr WithThumbnail(const std::string& url, const std::string& bytes, ThumbnailType type = ThumbnailType::PNG) {
        const VideoPtr video = Stored<LocalVideoFileInfo>(url);
        library.InsertOrReplaceVideoThumbnail(url, AsEncodedPicture(bytes), type);
        return video;
    }

    // Looks at the top right pixel. The whole picture is blue there, and its left half alone is
    // red, so this tells whether a side-by-side cut was made.
    static bool ShowsBlue(const SpriteInfo& sprite) {
        const RgbImage image = DecodePicture(sprite.spriteData).value();
        return image.At(image.width - 1, 0)[2] > 127;
    }
};

TEST_F(VideoThumbnail, ComesFromAProbeAndThenAFrame) {
    // The length of 2.6 s is expected as 2 below: whole seconds, cut and not rounded.
    const std::string plain = RedAndBlue("plain.mp4", "320x180", "-t 2.6");
    const std::string path =
        test::Ffmpeg("-i " + test::Quote(plain) + " -c copy -metadata:s:v rotate=90", root / "a.mp4");
    Stored<LocalVideoFileInfo>(path);
    Finish(videos.StartGetTumbnailTask(path));
    EXPECT_FALSE(library.GetVideoHasThumbnail(path)) << "no frame is grabbed until the size is known";

    const VideoPtr video = Probed(path);
    EXPECT_EQ(std::tie(video->Duration, video->Width, video->Height, video->Framerate, video->ScreenRotate),
              std::tuple(2, 320, 180, 25, -90));
    // The first request finds no frame, gives null and starts the job that the next line waits
    // for.
    EXPECT_EQ(Sprite(*video), nullptr);
    ASSERT_TRUE(Until([&] { return library.GetVideoHasThumbnail(path); }));
    EXPECT_EQ(library.GetVideoMeta(path)->RcgTypeDefault, 2);
    // The size of a 16:9 thumbnail is 269 x 151; the quarter turn swaps the sides.
    EXPECT_EQ(ReadPictureSize(Sprite(*video)->spriteData), (ImageSize{151, 269})) << "it stands upright";
}

TEST_F(VideoThumbnail, TakesTheLayoutThatTheFileDeclaresUnlessItsNameSaysOtherwise) {
    const std::string plain = RedAndBlue("plain.mp4", "320x180", "-t 1");
    const auto stereo = [&](const std::string& name) {
        return test::Ffmpeg("-i " + test::Quote(plain) + " -c copy -metadata:s:v stereo_mode=top_bottom", root / name)
            .native();
    };
    const std::string mesh = test::MeshProjection(
        test::MeshBox({{-1, -1, -1, 0, 0}, {1, -1, -1, 1, 0}, {1, 1, -1, 1, 1}}, {{0, {0, 1, 2}}}));
    test::WriteFile(root / "own mesh.mp4", test::WithProjection(test::ReadFile(plain), mesh, 2));

    for (const auto& [path, declared, shown] :
         {std::tuple{stereo("stacked.mkv"), 8, 8}, std::tuple{stereo("film LR_180.mkv"), -1, 3},
          std::tuple{(root / "own mesh.mp4").native(), 12, 12}}) {
        const VideoPtr listed = Stored<LocalVideoFileInfo>(path);
        listed->RcgTypeFileName = ImageTool::PredictByName(path);  // As the listing of a folder sets it.
        // Stored before the probe starts, because a layout from the name keeps the declared one
        // out of the row. The name "film LR_180.mkv" gives 3, so its declared layout stays at -1
        // and 3 is shown.
        library.UpdateVideoFileNamePredict(*listed);
        videos.StartGetVideoInfoMeta(*listed);
        ASSERT_TRUE(Until([&] { return library.GetVideoMeta(path)->Width != 0; }));
        const VideoPtr video = library.GetVideoMeta(path);
        EXPECT_EQ(video->RcgTypeMetaInfo, declared) << path;
        EXPECT_EQ(HelperScript::GetVideoRecognitionResult(*video), shown) << path;
    }
}

TEST_F(VideoThumbnail, KeepsALayoutThatTheUserChoseWhileItWaited) {
    const std::string path = Probed(RedAndBlue("a.mp4", "320x180", "-t 1"))->PathOrUrl;
    // Paused before the job starts, so the job is sure to be waiting when the user's choice is
    // stored.
    videos.SetPauseThumbnail(true);
    const Handle job = videos.StartGetTumbnailTask(path);
    EXPECT_FALSE(videos.StartGetTumbnailTask(path)) << "one job for each video";
    ASSERT_TRUE(Until([&] { return job.GetStatus() == CoroutineState::Waiting; }));
    library.UpdateVideoMeta(path, DBVideoTableColumn::UserSetType, 7);
    videos.SetPauseThumbnail(false);
    Finish(job);
    EXPECT_EQ(library.GetVideoMeta(path)->UserSetType, 7);
    // The recognised layout has its own column, so both values stand side by side.
    EXPECT_EQ(library.GetVideoMeta(path)->RcgTypeDefault, 2);
}

TEST_F(VideoThumbnail, OfADamagedFileHoldsUpNoOtherAndIsNotRetriedUntilItsTimeIsUp) {
    Clock::Drive();
    const VideoPtr damaged = Probed(RedAndBlue("damaged.mp4", "64x64", "-t 1"));
    // Overwritten only after the probe, so the size is known and the job gets as far as grabbing a
    // frame.
    test::WriteFile(damaged->PathOrUrl, "no longer a video");
    const Handle job = videos.StartGetTumbnailTask(damaged->PathOrUrl);

    const std::string good = Probed(RedAndBlue("good.mp4", "64x64", "-t 1"))->PathOrUrl;
    Finish(videos.StartGetTumbnailTask(good));
    EXPECT_TRUE(library.GetVideoHasThumbnail(good));
    // The first job has not ended yet, and a video with a job under way gets no second one.
    EXPECT_FALSE(videos.StartGetTumbnailTask(damaged->PathOrUrl));

    // Takes the clock past the job's time, which ends it without a thumbnail and lets the video be
    // tried again.
    Clock::Advance(121);
    Finish(job);
    EXPECT_FALSE(library.GetVideoHasThumbnail(damaged->PathOrUrl));
    EXPECT_TRUE(videos.StartGetTumbnailTask(damaged->PathOrUrl));
}

TEST_F(VideoThumbnail, OfAFileThatIsNotAVideoEndsItsProbeAtOnceAndIsNotProbedAgainUntilItsTimeIsUp) {
    Clock::Drive();
    test::WriteFile(root / "notes.mp4", "not a video");
    const VideoPtr notes = Stored<LocalVideoFileInfo>((root / "notes.mp4").native());
    const Handle probe = videos.StartGetVideoInfoMeta(*notes);
    ASSERT_TRUE(probe);
    // The clock has not been advanced, so the probe must end through its own failure and not
    // through its time limit.
    ASSERT_TRUE(Until([&] { return probe.IsDone(); })) << "the worker would ask after it for its whole time";
    EXPECT_EQ(probe.GetStatus(), CoroutineState::Failed);
    EXPECT_FALSE(videos.StartGetVideoInfoMeta(*notes));

    Clock::Advance(101);
    const Handle again = videos.StartGetVideoInfoMeta(*notes);
    EXPECT_TRUE(again);
    Finish(again);
}

TEST_F(VideoThumbnail, AClickOnAFileThatIsNotAVideoGoesOnAsSoonAsTheProbeSaysSo) {
    Clock::Drive();
    test::WriteFile(root / "notes.mp4", "not a video");
    const VideoPtr notes = Stored<LocalVideoFileInfo>((root / "notes.mp4").native());
    bool isPlayed = false;
    // The callback is expected even though the probe fails: the click goes on either way.
    videos.ProbeBeforePlaying(notes, [&] { isPlayed = true; });
    EXPECT_TRUE(Until([&] { return isPlayed; })) << "the click would wait out the probe's whole time";
}

TEST_F(VideoThumbnail, IsNotMadeWhileSwitchedOff) {
    const std::string path = Probed(RedAndBlue("a.mp4", "64x64", "-t 1"))->PathOrUrl;
    videos.IsAllowGetTumbnail = false;
    // The job still ends when switched off; it just leaves no thumbnail.
    Finish(videos.StartGetTumbnailTask(path));
    EXPECT_FALSE(library.GetVideoHasThumbnail(path));
}

TEST_F(VideoThumbnail, IsCutToOneEyeInItsTrueShape) {
    const std::string png = test::ReadFile(RedAndBlue("a.png", "256x160"));
    // The source is 256 x 160. Class 3 keeps the left half, 128 x 160. Class 5 takes the left half
    // too but stretches it back to 256 x 160, unless fullScreenSBS says that each eye already has
    // its true width. Classes 7 and 8 do the same with the height: 256 x 80, or 256 x 160 again
    // when stretched.
    const struct {
        int layoutClass;
        bool fullScreenSBS;
        ImageSize size;
        bool showsBlue;
    } cases[] = {
        {2, false, {256, 160}, true},  {3, false, {128, 160}, false},  {5, false, {256, 160}, false},
        {5, true, {128, 160}, false},  {7, false, {256, 80}, true},    {8, false, {256, 160}, true},
        {8, true, {256, 80}, true},    {9, false, {256, 160}, true},   {10, false, {256, 160}, false},
        {11, false, {256, 160}, true}, {21, false, {128, 160}, false},
    };
    for (const auto& [layoutClass, fullScreenSBS, size, showsBlue] : cases) {
        // The address is built from both settings, so no case can be answered from the pool with
        // another's sprite.
        const VideoPtr video = WithThumbnail(fmt::format("/{}-{}.mp4", layoutClass, fullScreenSBS), png);
        SCOPED_TRACE(video->PathOrUrl);
        video->UserSetType = layoutClass;
        video->FullScreenSBS = fullScreenSBS;
        const SpriteInfoPtr sprite = Sprite(*video);
        EXPECT_EQ(ReadPictureSize(sprite->spriteData), size);
        EXPECT_EQ(ShowsBlue(*sprite), showsBlue);
    }

    // Raw pixels without a header: 256 * 160 * 3 = 122880 bytes. Their size cannot be read from
    // the data, only checked against its length.
    const std::string pixels = test::ReadFile(RedAndBlue("a.rgb", "256x160", "-frames:v 1 -pix_fmt rgb24"));
    const VideoPtr old = WithThumbnail("/old.mp4", pixels, ThumbnailType::RGB);
    old->UserSetType = 3;
    EXPECT_EQ(Sprite(*old)->width, 256);
    EXPECT_FALSE(ShowsBlue(*Sprite(*old)));
    // Bytes of the wrong length, or that do not decode, give a sprite with empty data and not
    // null.
    EXPECT_TRUE(Sprite(*WithThumbnail("/short.mp4", "abc", ThumbnailType::RGB))->spriteData.empty());
    EXPECT_TRUE(Sprite(*WithThumbnail("/junk.mp4", "abc"))->spriteData.empty());
}

TEST_F(VideoThumbnail, IsPooledUntilTheLayoutChangesOrACoverArrives) {
    const VideoPtr video = WithThumbnail("/a.mp4", test::ReadFile(RedAndBlue("a.png", "64x32")));
    const SpriteInfoPtr first = Sprite(*video);
    EXPECT_EQ(Sprite(*video), first);
    EXPECT_EQ(sprites.GetSpriteInfoFromPool(*video), first);
    // With false, a grabbed frame is not given even though it is pooled; the cover further down
    // is.
    EXPECT_EQ(Run(sprites.requesetSpriteData(*video, false)), nullptr);

    video->UserSetType = 3;
    // A pooled sprite was cut for one layout, so it no longer matches after the change and is cut
    // anew.
    EXPECT_EQ(sprites.GetSpriteInfoFromPool(*video), nullptr);
    EXPECT_FALSE(ShowsBlue(*Sprite(*video)));

    PictureInfoTool::PngInsertDb(AsEncodedPicture(test::ReadFile(RedAndBlue("cover.jpg", "400x600"))), "/a.mp4");
    const SpriteInfoPtr cover = Run(sprites.requesetSpriteData(*video, false));
    ASSERT_TRUE(cover && cover->IsCustom);
    // For 2:3 the area rule gives 165 x 247.
    EXPECT_EQ(ReadPictureSize(cover->spriteData), (ImageSize{165, 247}));
    EXPECT_TRUE(ShowsBlue(*cover)) << "a cover is never cut";
}

TEST_F(VideoThumbnail, IsRecognisedEvenWhenACoverWasShownBeforeTheProbe) {
    const VideoPtr video = Stored<LocalVideoFileInfo>(RedAndBlue("a.mp4", "64x64", "-t 1"));
    PictureInfoTool::PngInsertDb(AsEncodedPicture(test::ReadFile(RedAndBlue("a.jpg", "64x64"))), video->PathOrUrl);
    EXPECT_TRUE(Sprite(*video)->IsCustom);

    video->Width = video->Height = 64;
    library.UpdateVideoMetaByMediaTool(*video);
    EXPECT_TRUE(Sprite(*video)->IsCustom);
    // A request that is answered with the cover must still lead to recognition once the size is
    // known, or the layout would stay at -1.
    EXPECT_TRUE(Until([&] { return library.GetVideoMeta(video->PathOrUrl)->RcgTypeDefault != -1; }));
}

TEST_F(VideoThumbnail, PoolDropsItsOlderHalfWhenFull) {
    const std::string png = test::ReadFile(RedAndBlue("a.png", "4x4"));
    std::vector<VideoPtr> all;
    const auto pooled = [&](const VideoPtr& video) { return sprites.GetSpriteInfoFromPool(*video) != nullptr; };
    while (all.size() < 501) {
        EXPECT_TRUE(all.empty() || pooled(all.front()));
        Sprite(*all.emplace_back(WithThumbnail(fmt::format("/{}.mp4", all.size()), png)));
    }
    // The pool holds 500. The 501st sprite drops the older 250 and joins the other 250, which
    // makes 251, and all[250] is the oldest one left.
    EXPECT_EQ(std::ranges::count_if(all, pooled), 251);
    EXPECT_TRUE(pooled(all[250]));
}

}  // namespace
}  // namespace RidizuZO
