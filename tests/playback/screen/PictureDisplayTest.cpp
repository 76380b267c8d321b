/*
 * Opens generated pictures in a running app and judges them by the colours at points in the world,
 * by the snapshot taken of them and by the time a step takes. Each test has a rig of its own and
 * keeps its files in a temporary folder for as long as the run lasts. The first three tests go
 * through Watch, which returns once the picture is up. The last loads its pictures itself, because
 * it has to time the steps that Watch would hide.
 */
#include <chrono>

#include "media/VideoFileManager.h"
#include "media/records/LocalRecords.h"
#include "platform/native/player/ZorvixPlayer.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/VideoTextureManager.h"
#include "playback/screen/Viewing.h"
#include "shell/InterfaceAnimation.h"
#include "shell/widgets/TipsManager.h"
#include "support/OwnTime.h"

namespace RidizuZO {
namespace {

using namespace test;

PicturePtr FlatPicture(const std::string& filters, const std::filesystem::path& file) {
    const auto picture =
        std::make_shared<LocalPictureFileInfo>(Ffmpeg("-filter_complex " + Quote(filters) + " -frames:v 1", file));
    // Layout class 2 is the flat screen, which OnScreen measures.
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
        // -1.06 of a half width of 5 is 5.3 to the left: just off a square screen, but well inside
        // the 8.89 of a 16:9 one, so a stretched picture fails here.
        EXPECT_THAT(app.ColorAt(OnScreen({-1.06, 0.95}, {10, 10})), IsNear(Color::Black(), 0.3f));

        const RgbImage snapshot = VideoTextureManager::GetCurrentTexture();
        EXPECT_EQ(snapshot.width, snapshot.height);
        // The range from one pixel to the next holds the three bytes of pixel (5, 5). Red there
        // means that the snapshot's rows start at the picture's top.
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
        // The record keeps the width of the file, not of the reduced texture.
        EXPECT_EQ(strip->Width, 20000);
        // In its own 50:1 shape the strip would be about 0.36 high, and the point below, 4.5 above
        // the middle, would miss it.
        VideoTextureManager::Singleton()->SetCurVideoRatio(VideoRatio::TYPE_16_9);
        EXPECT_THAT(app.ColorAt(OnScreen({0.9, 0.9})), IsNear(Green));
    });
}

TEST(PictureDisplay, ASphereAndItsCubemapGiveTheSameRoom) {
    AppRig rig;
    rig.stage.headset.eyeSize = {96, 96};
    rig.Run([](App& app) {
        const TempFolder folder;
        // No two directions of this world look alike.
        const std::string world =
            "nullsrc=s=1024x512,format=gbrp,geq="
            "r='128+120*sin(3*sin(2*PI*X/W)*sin(PI*Y/H)+0.5)':g='128+120*sin(3*cos(PI*Y/H)+0.3)':"
            "b='128+120*sin(3*cos(2*PI*X/W)*sin(PI*Y/H)+1)'";
        // Each channel follows one component of a pixel's direction and stays between 8 and 248,
        // so nothing is clipped.
        const auto sphere = Ffmpeg("-filter_complex " + Quote(world) + " -frames:v 1", folder / "sphere.png");
        const auto cubemap = Ffmpeg(fmt::format("-i {} -vf v360=equirect:eac:w=1536:h=1024", Quote(sphere.string())),
                                    folder / "cubemap.png");
        const auto views = [&](const std::filesystem::path& file, int layoutClass) {
            const auto picture = std::make_shared<LocalPictureFileInfo>(file);
            picture->UserSetType = layoutClass;
            Watch(app, picture);
            std::vector<uint8_t> seen;
            // Ahead, right, behind, left, nearly up and nearly down: one look at each face of the
            // cube.
            for (const Vector2& heading : {Vector2(0, 0), {90, 10}, {180, -10}, {-90, 0}, {30, 80}, {-30, -80}}) {
                app.Input().head.rotation = Euler(-heading.y, heading.x, 0);
                std::ranges::copy(app.Look().Rgb(), std::back_inserter(seen));
            }
            return seen;
        };
        const std::vector<uint8_t> fromSphere = views(sphere, 1);
        const std::vector<uint8_t> fromCubemap = views(cubemap, 9);
        ASSERT_EQ(fromSphere.size(), fromCubemap.size());
        double difference = 0;
        // The bytes become int before the subtraction, so a negative difference does not wrap.
        for (size_t i = 0; i < fromSphere.size(); ++i) difference += std::abs(fromSphere[i] - fromCubemap[i]);
        EXPECT_LT(difference / double(fromSphere.size()), 3);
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
        // By the main thread's own clock: a busy machine's waits for a processor are not the program's.
        std::chrono::nanoseconds longest{};
        // The step runs inside the condition so that the main thread's time for each one can be
        // taken.
        const bool opens = app.Until([&] {
            const auto start = OwnTime();
            app.Step();
            longest = std::max(longest, OwnTime() - start);
            return VideoPlayerCtrl::Singleton()->CurrentState() == VideoplayerState::PAUSED && huge->Width > 0 &&
                   !ZorvixRenderPluginImageNeedsDraw();
        });
        ASSERT_TRUE(opens);
        EXPECT_EQ(huge->Width, 16000);
        // Decoding it at once takes some seconds.
        EXPECT_LT(longest, BuildSlowdown * std::chrono::seconds(1));
        EXPECT_THAT(app.ColorAt(OnScreen({0, 0})), IsNear(Color::Hex(0x3050a0), 0.05f));
        EXPECT_FALSE(TipsManager::Singleton()->IsShowing());

        // This is 210 million pixels, past the limit; the picture before had 128 million.
        open(FlatPicture("color=0x3050a0:s=21000x10000", folder / "over.jpg"));
        EXPECT_TRUE(app.Until([] {
            return TipsManager::Singleton()->IsShowing() &&
                   TipsManager::Singleton()->ShownText() == Caption("Tips File Not Exist"_term).Resolve();
        }));
    });
}

}  // namespace
}  // namespace RidizuZO
