// The real program in a real window: start, point, click, watch, seek and go back.

#include <csignal>

#include <gmock/gmock.h>

#include "Journey.h"
#include "support/Sound.h"

namespace {

using namespace std::chrono_literals;
using namespace test;
using testing::HasSubstr;

constexpr int LeftButton = 1, RightButton = 3;
constexpr uint32_t Red = 0xFF0000, Blue = 0x0000FF;

// Positions in the plain window, which the stereo test maps through InEye. EndOfSeekBar has to
// land past 90 of the clip's 150 seconds, where the picture has turned blue.
constexpr Pixel FirstTile{380, 170}, Screen{640, 250}, Wall{100, 60}, EndOfSeekBar{760, 517};

/// Where a half of the stereo form shows what the plain window shows at `pixel`: each eye sees all of it at half the
/// size, with more above and below.
Pixel InEye(Pixel pixel, int eye) {
    // Each eye's half is 640 wide, and 180 is the band above the halved picture. FirstTile {380,
    // 170} becomes {190, 265} for eye 0 and {830, 265} for eye 1.
    return {eye * 640 + pixel.x / 2, 180 + pixel.y / 2};
}

class MainRoad : public Journey {
protected:
    // The clip and the settings are in place before the program starts, so that its first look at
    // the storage finds the film. At 2 frames a second, -g 4 puts a key frame at least every 2
    // seconds, which keeps seeks close to their target.
    explicit MainRoad(std::string_view headset = "window") {
        // Red, and blue for the last minute, with a steady tone.
        Ffmpeg(
            "-f lavfi -i 'color=red:s=160x90:r=2:d=150,drawbox=c=blue:t=fill:enable=gte(t\\,90)' "
            "-f lavfi -i sine=440:d=150:r=16000 -c:v libx264 -g 4 -c:a pcm_s16le",
            clip);
        WriteSettings();
        program.emplace(fmt::format(
            "{0} --headset {3} --storage {1}/storage --data {1}/data --audio {1}/sound.wav --automation {2}",
            Quote(Zorvix().string()), folder.Path().string(), port, headset));
    }

    // Returns without waiting for any effect, so a test follows it with Shows or Answers before it
    // relies on the result.
    void Click(Pixel pixel, int button = LeftButton) const {
        display.Do(fmt::format("mousemove {} {} click {}", pixel.x, pixel.y, button));
    }

    const std::filesystem::path clip = folder / "storage/Films/Red and blue.mkv";
};

TEST_F(MainRoad, WithTheMouse) {
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Red and blue")"));
    // The list can name the film before its tile is drawn, so the click waits for the tile's
    // colour too.
    ASSERT_TRUE(Shows(FirstTile, Red));
    Click(FirstTile);
    ASSERT_TRUE(Shows(Screen, Red));

    Click(Wall);
    ASSERT_TRUE(Answers("checkUI button PlayPause", "True"));
    ASSERT_TRUE(Answers("ShowPlayUI show show", "True"));  // Keeps it up, however slow the machine.
    Click(EndOfSeekBar);
    ASSERT_TRUE(Shows(Screen, Blue));

    ASSERT_TRUE(Answers("ShowPlayUI show hide", "True"));
    Click(Wall, RightButton);
    ASSERT_TRUE(Answers("checkUI button GlobalSettingButton", "True"));
    // The sound file and the database are read only after the program has ended, when it writes to
    // them no more.
    program->Signal(SIGTERM);
    EXPECT_EQ(program->Wait(), 0);
    EXPECT_THAT(program->Errors(), Not(HasSubstr("Unhandled exception")));

    const std::string bytes = Shell(fmt::format("ffmpeg -v error -i {} -f f32le -", (folder / "sound.wav").string()));
    std::vector<float> sound(bytes.size() / sizeof(float));
    std::memcpy(sound.data(), bytes.data(), sound.size() * sizeof(float));
    // 600 Hz is not in the clip. Comparing the two levels makes the check independent of how loud
    // the recording is.
    EXPECT_GT(ToneLevel(sound, 440), 10 * ToneLevel(sound, 600));
    const auto position = Shell(
        fmt::format("sqlite3 {} 'SELECT LastProgressTime FROM VideosDataTable'", (folder / "data/DBTest").string()));
    // Blue was on the screen before the return home, so the stored place is at least 90. The query
    // names no film, as the storage holds just this one.
    EXPECT_GE(std::stoi(position), 90);
}

class StereoRoad : public MainRoad {
protected:
    StereoRoad() : MainRoad("stereo") {}
};

TEST_F(StereoRoad, EachHalfShowsTheWholeHomeAndTakesTheMouse) {
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Red and blue")"));
    for (const int eye : {0, 1}) ASSERT_TRUE(Shows(InEye(FirstTile, eye), Red)) << eye;
    // The film is opened through the right half and the panel through the left, so both halves
    // have to map the mouse.
    Click(InEye(FirstTile, 1));
    for (const int eye : {0, 1}) ASSERT_TRUE(Shows(InEye(Screen, eye), Red)) << eye;
    Click(InEye(Wall, 0));
    EXPECT_TRUE(Answers("checkUI button PlayPause", "True"));
}

TEST_F(MainRoad, ThroughTheAutomationServer) {
    const std::string path = Quote(clip.string());
    // Ask throws until the server listens; this wait lets the single calls below go without
    // retries.
    ASSERT_TRUE(Answers("getCurrentPathList", clip.string()));
    EXPECT_EQ(Ask("dance"), (Json{{"version", "1.0"}, {"type", "Error"}, {"values", nullptr}}));
    EXPECT_EQ(Ask("checkUI button Nothing")["values"], (Json{{"result", "False"}, {"button", "Nothing"}}));
    EXPECT_EQ(Ask("Rcg_Result path /none rcgResult abc")["values"]["resultCode"], "1");
    EXPECT_EQ(Ask("Rcg_Result path /none rcgResult 2")["values"]["resultCode"], "3");
    // The same parameters in the other order: they are found by name, not by place.
    EXPECT_EQ(Ask("Rcg_Result rcgResult 2 path " + path)["values"]["result"], "True");
    // Here the code is a number, while Rcg_Result gives its codes as strings; the JSON comparison
    // tells them apart.
    EXPECT_EQ(Ask("Test_VideoType path /none")["values"]["result"]["resultCode"], 1);

    ASSERT_TRUE(Answers("clickButton button HomeDirectoryTab", "True"));
    ASSERT_TRUE(Answers("enterFolder folder Films", "True"));
    EXPECT_EQ(Ask("findItem name 'Red and blue' step 1")["values"]["result"], "True");
    EXPECT_EQ(Ask("playVideo video 'Red and blue'")["type"], "findItem");
    ASSERT_TRUE(Shows(Screen, Red));

    Ask("stopVideo");
    ASSERT_TRUE(Answers("checkUI button GlobalSettingButton", "True"));
    EXPECT_EQ(Ask("Test_VideoType path " + path)["values"]["result"]["resultMsg"], "Video play success");
}

}  // namespace
