// The real program in a real OpenXR runtime, whose headset is simulated: home, a click of the trigger, and each eye's
// half of a side-by-side film, drawn by the scene and then by the compositor's layer.

#include <csignal>

#include <gmock/gmock.h>

#include "Journey.h"

namespace {

using namespace std::chrono_literals;
using namespace test;
using testing::HasSubstr;
using testing::Not;

constexpr uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF;

/// The runtime's window shows the left eye and the right side by side, at the top left; the screen is ahead.
constexpr Pixel LeftEyeScreen{160, 160}, RightEyeScreen{480, 160};
/// Only the runtime's window for keys and buttons is here, once ours has moved out of the way.
constexpr Pixel KeysWindow{1000, 200};

const std::filesystem::path Scripts = std::filesystem::path(JOURNEYS) / "../../scripts";

class HeadsetRoad : public Journey {
protected:
    void SetUp() override {
        if (std::system((Quote((Scripts / "with-headset").string()) + " --is-set-up").c_str()) != 0) {
            GTEST_SKIP() << "No OpenXR runtime is set up here: scripts/with-headset --set-up makes one.";
        }
        // Red on the left, blue on the right, with a sound that makes the file large enough to be listed. The name says
        // that the halves are each eye's, and the library holds enough of them that the resting laser is on a tile.
        const auto clip = Ffmpeg(
            "-f lavfi -i color=red:s=160x90:r=2:d=120 -f lavfi -i color=blue:s=160x90:r=2:d=120 "
            "-f lavfi -i sine=440:d=120:r=16000 -filter_complex [0][1]hstack -c:v libx264 -g 4 -c:a pcm_s16le",
            folder / "storage/Films/Halves 0 LR_Screen.mkv");
        for (int copy = 1; copy < 12; ++copy) {
            std::filesystem::create_hard_link(clip,
                                              folder / fmt::format("storage/Films/Halves {} LR_Screen.mkv", copy));
        }
    }

    /// Runs the program until `Quit`, with the layer mode on or off. Under the validation layer, which is older than
    /// OpenXR's binding to EGL, the program binds through GLX.
    void Start(bool useLayers, bool validates = true) {
        WriteSettings({{"OverlaySwitcher", useLayers ? 1 : 0}});
        std::filesystem::remove(validation);
        const std::string layers = fmt::format(
            "XR_ENABLE_API_LAYERS=XR_APILAYER_LUNARG_core_validation XR_CORE_VALIDATION_EXPORT_TYPE=text "
            "XR_CORE_VALIDATION_FILE_NAME={}",
            validation.string());
        program.emplace(fmt::format(
            "env {0} {1} --keys {2} --headset openxr --storage {3}/storage --data {3}/data --audio null --size 640x360 "
            "--automation {4}",
            validates ? layers : "", Quote((Scripts / "with-headset").string()), Quote(Zorvix().string()),
            folder.Path().string(), port));
        ASSERT_TRUE(Answers("checkUI button GlobalSettingButton", "True")) << program->Errors();
        ASSERT_TRUE(Eventually([&] {
            try {
                display.Do("search --name '^Zorvix$' windowmove 640 360");
                return true;
            } catch (const std::runtime_error&) {
                return false;  // Its window is not mapped yet.
            }
        }));
    }

    /// Asks the program to quit, or takes the runtime away from under it. Either way it quits as it would itself.
    void Quit(bool losesTheRuntime = false) {
        if (losesTheRuntime) {
            Shell(fmt::format("kill -KILL $(pgrep -P {} -f monado-service)", program->Id()));
        } else {
            program->Signal(SIGTERM);
        }
        EXPECT_EQ(program->Wait(), 0) << program->Errors();
        EXPECT_EQ(program->Errors().find("OpenXR runtime cannot") != std::string::npos, losesTheRuntime)
            << program->Errors();
        const std::string reported = std::filesystem::exists(validation) ? ReadFile(validation) : "";
        EXPECT_THAT(reported, Not(HasSubstr("VALID_ERROR")));
        EXPECT_THAT(reported, Not(HasSubstr("VUID")));
    }

    /// Each eye sees its own half, once the play panel, which shows both eyes one picture, is down.
    void ExpectEachEyeItsHalf() {
        ASSERT_TRUE(Answers("ShowPlayUI show hide", "True"));
        EXPECT_TRUE(Shows(LeftEyeScreen, Red));
        EXPECT_TRUE(Shows(RightEyeScreen, Blue));
        // Nor did the runtime refuse anything, such as the layer's images.
        EXPECT_THAT(program->Errors(), Not(HasSubstr("OpenXR runtime cannot")));
    }

    const std::filesystem::path validation = folder / "validation.txt";
};

TEST_F(HeadsetRoad, TheTriggerOpensAFilmWhoseHalvesGoToTheirEyes) {
    Start(false);
    // The runtime's controller rests, with the laser on a tile once the list shows them. The press is held until the
    // program has answered twice, in frames after it began, so that a frame sees it however slow the frames are.
    ASSERT_TRUE(Answers("getVideoList", R"("result_UI":[{"name":"Halves)"));
    display.Do(fmt::format("mousemove {} {} mousedown 1", KeysWindow.x, KeysWindow.y));
    for (int frame = 0; frame < 2; ++frame) ASSERT_TRUE(Answers("getVideoList", "Halves 11"));
    display.Do("mouseup 1");
    ASSERT_TRUE(Shows(LeftEyeScreen, Red));
    ExpectEachEyeItsHalf();
    Quit();
}

TEST_F(HeadsetRoad, OnACompositorLayerTheHalvesStillGoToTheirEyesAndALostRuntimeEndsTheProgram) {
    Start(true);
    ASSERT_TRUE(Answers("playVideo video 'Halves 3 LR Screen'", R"("result":"True")"));
    ExpectEachEyeItsHalf();
    Quit(true);
}

TEST_F(HeadsetRoad, WithoutTheValidationLayerItBindsThroughEglWhereTheRuntimeCan) {
    Start(false, false);
    ASSERT_TRUE(Answers("playVideo video 'Halves 5 LR Screen'", R"("result":"True")"));
    ExpectEachEyeItsHalf();
    Quit();
    EXPECT_THAT(program->Errors(), Not(HasSubstr("in place of EGL")));
}

// Without the check, which draws every frame, a head that stands still has the runtime show the eyes' last pictures
// again; the film's layer still takes each of its new frames.
TEST_F(HeadsetRoad, AStillRoomIsShownAgainUndrawnWhileTheFilmsLayerTakesItsNewFrames) {
    unsetenv("ZORVIX_CHECK_REDRAW");
    Ffmpeg(
        "-f lavfi -i color=red:s=160x90:r=10:d=20 -f lavfi -i color=lime:s=160x90:r=10:d=100 "
        "-f lavfi -i sine=440:d=120:r=16000 -filter_complex [0][1]concat -c:v libx264 -g 10 -c:a pcm_s16le",
        folder / "storage/Films/Turn 2D_Screen.mkv");
    Start(true);
    ASSERT_TRUE(Answers("playVideo video 'Turn 2D Screen'", R"("result":"True")"));
    ASSERT_TRUE(Answers("ShowPlayUI show hide", "True"));
    EXPECT_TRUE(Shows(LeftEyeScreen, Red));
    EXPECT_TRUE(Shows(LeftEyeScreen, Green, 40s));
    EXPECT_TRUE(Shows(RightEyeScreen, Green));
    Quit();
}

}  // namespace
