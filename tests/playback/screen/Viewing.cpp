/*
 * Makes the films and records that the screen tests share, opens them and turns screen coordinates
 * into world points. Watch ties these together: OnScreen and colour checks make sense only after
 * it has returned.
 */
#include "playback/screen/Viewing.h"

#include "media/VideoFileManager.h"
#include "media/records/LocalRecords.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/VideoTextureManager.h"
#include "shell/InterfaceAnimation.h"

namespace test {

using namespace RidizuZO;

std::filesystem::path StillVideo(const std::string& filters, const std::filesystem::path& file) {
    // One frame is kept and repeated 59 times, and each of the 60 is stamped a second after the
    // last.
    return Ffmpeg("-filter_complex " + Quote(filters + ",format=rgb24,trim=end_frame=1,loop=59:1,setpts=N/TB") +
                      " -r 1 -c:v utvideo",
                  file);
}

std::string Quarters(int width, int height) {
    // Red is lit where both comparisons agree, at the upper left and, with green and blue, at the
    // lower right, which makes white. The inner quotes keep the commas from splitting the graph.
    return fmt::format(
        "nullsrc=s={}x{}:r=1,format=gbrp,geq=r='255*eq(lt(X,W/2),lt(Y,H/2))':g='255*gte(X,W/2)':b='255*gte(Y,H/2)'",
        width, height);
}

VideoPtr VideoAs(const std::filesystem::path& file, int layoutClass) {
    const auto video = std::make_shared<LocalVideoFileInfo>(file);
    video->UserSetType = layoutClass;
    return video;
}

void Watch(App& app, const MediaPtr& media, SceneModelNames scene) {
    VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
    VideoFileManager::Singleton()->SetCurrentPlayList({media});
    InterfaceAnimation::Singleton()->Load(media, false, true, scene);
    const auto open = media->Is<PictureFileInfo>() ? VideoplayerState::PAUSED : VideoplayerState::PLAYING;
    ASSERT_TRUE(app.Until([&] { return player.CurrentState() == open && media->Width > 0; }));
    // Some byte must be above zero, so a wholly black frame would never get past this wait.
    ASSERT_TRUE(app.Until([&] {
        const auto isLit = [](uint8_t value) { return value > 0; };
        return !ZorvixRenderPluginImageNeedsDraw() &&
               std::ranges::any_of(ReadBack(player.TexRGBA(), {8, 8}).Rgb(), isLit);
    }));
    app.Advance(1.1);
}

Vector3 OnScreen(Vector2 point, Vector2 size) {
    return VideoTextureManager::Singleton()->PlaneMeshTrs().WorldPose() * Vector3(point * size / 2.0f, 0);
}

}  // namespace test
