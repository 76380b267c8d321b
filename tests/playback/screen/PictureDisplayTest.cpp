#include "media/records/LocalRecords.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/VideoTextureManager.h"
#include "playback/screen/Viewing.h"

namespace RidizuZO {
namespace {

using namespace test;

PicturePtr FlatPicture(const std::string& filters, const std::filesystem::path& file) {
    const auto picture =
        std::make_shared<LocalPictureFileInfo>(Ffmpeg("-filter_complex " + Quote(filters) + " -frames:v 1", file));
    picture->UserSetType = 2;
    return picture;
}

TEST(PictureDisplay, ShowsAPictureUprightInItsOwnShapeAndSnapshotsIt) {
    AppRig rig;
    rig.Run([](App& app) {
        const TempFolder folder;
        Watch(app, FlatPicture(Quarters(101, 101), folder / "square.png"));
        EXPECT_THAT(app.ColorAt(OnScreen({-0.95, 0.95}, {10, 10})), IsNear(Red));
        EXPECT_THAT(app.ColorAt(OnScreen({-0.95, -0.95}, {10, 10})), IsNear(Blue));
        EXPECT_THAT(app.ColorAt(OnScreen({-1.06, 0.95}, {10, 10})), IsNear(Color::Black(), 0.3f));

        const RgbImage snapshot = VideoTextureManager::GetCurrentTexture();
        EXPECT_EQ(snapshot.width, snapshot.height);
        EXPECT_THAT(std::vector(snapshot.At(5, 5), snapshot.At(6, 5)), testing::ElementsAre(255, 0, 0));
    });
}

TEST(PictureDisplay, ReducesAPictureThatIsWiderThanATexture) {
    AppRig rig;
    rig.Run([](App& app) {
        const TempFolder folder;
        const PicturePtr strip =
            FlatPicture(Quarters(200, 40) + ",scale=20000:400:flags=neighbor", folder / "strip.png");
        Watch(app, strip);
        EXPECT_EQ(strip->Width, 20000);
        VideoTextureManager::Singleton()->SetCurVideoRatio(VideoRatio::TYPE_16_9);
        EXPECT_THAT(app.ColorAt(OnScreen({0.9, 0.9})), IsNear(Green));
    });
}

}  // namespace
}  // namespace RidizuZO
