#include <chrono>

#include "media/VideoFileManager.h"
#include "media/records/LocalRecords.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/VideoTextureManager.h"
#include "playback/screen/Viewing.h"
#include "shell/InterfaceAnimation.h"
#include "shell/widgets/TipsManager.h"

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

TEST(PictureDisplay, AHugePictureOpensWhileFramesGoOnAndOneOverTheLimitGivesItsTip) {
    AppRig rig;
    rig.Run([](App& app) {
        const TempFolder folder;
        const auto open = [](const PicturePtr& picture) {
            VideoFileManager::Singleton()->SetCurrentPlayList({picture});
            InterfaceAnimation::Singleton()->Load(picture, false, true, SceneModelNames::VoidBackground);
        };
        // Within the pixel limit of the headset, which is 200 million, and far more than a frame can decode.
        const PicturePtr huge = FlatPicture("color=0x3050a0:s=16000x8000", folder / "huge.jpg");
        open(huge);
        std::chrono::steady_clock::duration longest{};
        const bool opens = app.Until([&] {
            const auto start = std::chrono::steady_clock::now();
            app.Step();
            longest = std::max(longest, std::chrono::steady_clock::now() - start);
            return VideoPlayerCtrl::Singleton()->CurrentState() == VideoplayerState::PAUSED && huge->Width > 0 &&
                   !VideoPlayerCtrl::Singleton()->Native().ImageNeedsDraw();
        });
        ASSERT_TRUE(opens);
        EXPECT_EQ(huge->Width, 16000);
        // Decoding it at once takes some seconds.
        EXPECT_LT(longest, std::chrono::seconds(1));
        EXPECT_THAT(app.ColorAt(OnScreen({0, 0})), IsNear(Color::Hex(0x3050a0), 0.05f));
        EXPECT_FALSE(TipsManager::Singleton()->IsShowing());

        open(FlatPicture("color=0x3050a0:s=21000x10000", folder / "over.jpg"));
        EXPECT_TRUE(app.Until([] {
            return TipsManager::Singleton()->IsShowing() &&
                   TipsManager::Singleton()->ShownText() == Caption("Tips File Not Exist"_term).Resolve();
        }));
    });
}

}  // namespace
}  // namespace RidizuZO
