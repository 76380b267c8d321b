/*
 * Times the thumbnail pipeline and the layout classifier against ffmpegthumbnailer, which works
 * through a hundred copies of one generated clip. Both benchmarks build their Collection outside
 * the timed part: it opens the folders, adds the managers and enters the videos in the database.
 * One benchmark then drives the managers and polls the database for their results, while the other
 * hands a single decoded frame straight to ImageTool.
 */
#include <algorithm>

#include "Verdict.h"
#include "foundation/LogHelper.h"
#include "library/DataBaseManager.h"
#include "media/pictures/ImageTool.h"
#include "media/records/LocalRecords.h"
#include "media/thumbnails/VideoInfoToolManager.h"
#include "platform/native/probe/MediaFile.h"
#include "platform/scene/Scene.h"
#include "platform/system/Folders.h"
#include "support/Files.h"

namespace RidizuZO {
namespace {

// The verdict labels spell out 100, so they change together with this number.
constexpr int Videos = 100;

/// A library of 1080p videos that nothing is known of yet.
class Collection {
public:
    Collection() {
        folders::Open({.storage = _root.Path(), .data = _root / "data"});
        SceneObject& managers = SceneObject::Create("Managers");
        managers.Add<LogHelper>();
        managers.Add<DataBaseManager>();
        managers.Add<VideoInfoToolManager>();
        _scene.Update();

        const auto clip =
            test::Ffmpeg("-f lavfi -i testsrc2=s=1920x1080:r=30:d=5 -preset veryfast -g 60", _root / "clip.mp4");
        while (_videos.size() < Videos) {
            const auto video = std::make_shared<LocalVideoFileInfo>();
            video->PathOrUrl = _root / fmt::format("{}.mp4", _videos.size());
            std::filesystem::copy_file(clip, video->PathOrUrl);
            _videos.push_back(video);
        }
        DataBaseManager::Singleton()->InsertVideoMeta(_videos);
    }

    /// Probes every video, recognises its layout and stores its thumbnail.
    void MakeThumbnails() {
        DataBaseManager& library = *DataBaseManager::Singleton();
        VideoInfoToolManager& tool = *VideoInfoToolManager::Singleton();
        for (const VideoPtr& video : _videos) tool.StartGetVideoInfoMeta(*video);
        // All probes are started by now, so the wait for one video does not hold back the start of
        // the next probe. A thumbnail is asked for only once the database has a width for its
        // video, with 0 read as not probed yet.
        for (const VideoPtr& video : _videos) {
            Await([&] { return library.GetVideoMeta(video->PathOrUrl)->Width != 0; });
            tool.StartGetTumbnailTask(video->PathOrUrl);
        }
        for (const VideoPtr& video : _videos) Await([&] { return library.GetVideoHasThumbnail(video->PathOrUrl); });
    }

    void RunReference() {
        // The pattern wants a leading digit: 0.mp4 to 99.mp4 match and the source clip.mp4 does
        // not.
        test::Shell(
            "cd " + test::Quote(_root.Path().native()) +
            " && for video in [0-9]*.mp4; do ffmpegthumbnailer -i $video -o $video.png -s 269 -t 50 2>&1; done");
    }

    RgbImage Frame() const {
        return MediaFile(_videos.front()->PathOrUrl, [] { return false; })
            .Frame(0.5, ImageTool::getThumbnailWH({1920, 1080}));
    }

private:
    static void Await(const std::function<bool()>& condition) {
        if (!test::Eventually(condition)) throw std::runtime_error("a thumbnail never came");
    }

    // Declared first and so destroyed last: the folder outlives the scene.
    test::TempFolder _root;
    Scene _scene;
    std::vector<VideoPtr> _videos;
};

void Thumbnails(benchmark::State& state) {
    Collection collection;
    for (auto _ : state) {
        const double ours = bench::Seconds([&] { collection.MakeThumbnails(); });
        const double reference = bench::Seconds([&] { collection.RunReference(); });
        state.counters["seconds"] = ours;
        bench::Verdict(state, "100 probes, layouts and thumbnails / ffmpegthumbnailer", ours / reference, 1);
    }
}
BENCHMARK(Thumbnails)->Iterations(1);

void Classifier(benchmark::State& state) {
    Collection collection;
    const RgbImage frame = collection.Frame();
    for (auto _ : state) {
        // The quickest of 100 calls stands for them all. At a target of 0.05, a reference of 5 s
        // leaves 0.25 s for 100 layouts, or 2.5 ms a call.
        const double each =
            bench::Seconds([&] { benchmark::DoNotOptimize(ImageTool::ImageToolPredict(frame)); }, Videos);
        const double reference = bench::Seconds([&] { collection.RunReference(); });
        state.counters["seconds"] = each * Videos;
        bench::Verdict(state, "100 layouts / ffmpegthumbnailer", each * Videos / reference, 0.05);
    }
}
BENCHMARK(Classifier)->Iterations(1);

}  // namespace
}  // namespace RidizuZO
