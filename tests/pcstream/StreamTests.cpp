/*
 * Streams from a test PC into the client on a GL stage and checks pictures, sound, input, failures
 * and what is left behind. The fixture makes a connector for each test; Connect hands it callbacks
 * that store statuses, texture actions, metrics and the display in members, and the tests wait on
 * those members through Pump. Pump drives the client with a stage step and an update per frame,
 * which a plain sleep would not do. A PeerScreen and a PcPeer must be up before Connect, and tests
 * that go round again disconnect before the next Connect.
 */
#include <set>

#include <dirent.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "PcPeer.h"
#include "pcstream/native/PlayerAPIInterface.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Texture.h"
#include "support/Stage.h"

namespace RidizuZO {
namespace {

using test::PcPeer;
using test::PeerScreen;

constexpr const char* Uuid = "3c2f6f0e-5d1a-4b8e-9a77-21d1c0ffee00";

// Counts "." and ".." and, for /proc/self/fd, the handle that opendir itself holds. These are the
// same in each call, so compare two results rather than reading one alone; a folder that does not
// open counts 0.
int CountEntries(const char* folder) {
    int count = 0;
    if (DIR* dir = opendir(folder)) {
        while (readdir(dir)) ++count;
        closedir(dir);
    }
    return count;
}

/// The stream's front and library on a stage with OpenGL, against the test PC.
class Stream : public testing::Test {
protected:
    void SetUp() override {
        // The fixture is built anew for each test, but the interface is one per process and is
        // initialized once.
        static bool initialized = false;
        if (!initialized) PlayerAPIInterface::instance().initialize({});
        initialized = true;
        _audio = &platform::SceneObject::Create("Sound").Add<platform::AudioSource>();
        _connector = PlayerAPIInterface::instance().create_high(_audio);
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT leaves its stream open. It is closed here, with a
        // few more frames, while the members that the callbacks write to still exist.
        if (_connector->IsConnected()) _connector->disconnect();
        PumpFor(0.05);
    }

    void Connect(const PcPeer& peer, std::string uuid = Uuid, int width = 1280, int height = 719) {
        PAIHighStreamSettings settings;
        settings.videoBitrate = 20;
        settings.videoFps = 60;
        settings.videoPreset = 1;
        settings.videoWidth = width;
        settings.videoHeight = height;
        settings.volume = 100;
        settings.mouse = MouseMode::Absolute;
        settings.selectId = 1;
        settings.mute = 0;
        settings.framePacing = 2;
        // Counts start again with each connection. texture, metrics and display keep the last
        // stream's values until a callback replaces them, so wait for a change there before
        // relying on them.
        statuses.clear();
        actions.clear();
        PAIHighStreamCallback callback{
            .callbackStatus = [this](StreamStatus s) { statuses.push_back(s); },
            .callbackTextureAction =
                [this](TextureAction a, const std::shared_ptr<platform::Texture>& t) {
                    actions.push_back(a);
                    texture = t;
                },
            .callbackMetrics = [this](const Metrics& m) { metrics = m; },
            .callbackDisplay = [this](const Display& d) { display = d; },
        };
        _connector->connect({.server = {.ice = "stun:127.0.0.1:3478,,",
                                        .signalServer = peer.SignalingUrl(uuid),
                                        .id = "pull-zorvix",
                                        .remoteId = "push-zorvix"},
                             .settings = settings,
                             .callback = callback});
    }

    /// Runs frames, each with the front's update, until the condition holds.
    bool Pump(const std::function<bool()>& condition, double seconds = 15) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            _stage.Step();
            PlayerAPIInterface::instance().update();
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    void PumpFor(double seconds) {
        (void)Pump([] { return false; }, seconds);
    }

    bool Has(StreamStatus s) const { return std::ranges::find(statuses, s) != statuses.end(); }
    int Count(TextureAction a) const { return static_cast<int>(std::ranges::count(actions, a)); }

    /// The texture's pixel, in rows from the bottom.
    std::uint32_t Pixel(int x, int y) const {
        // Reads back the whole texture for one pixel. It needs a texture already delivered and x
        // and y inside it. Row 0 is the bottom; the result is 0xRRGGBB with alpha dropped.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(texture->Width()) * texture->Height() * 4);
        glBindTexture(GL_TEXTURE_2D, texture->Handle());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * texture->Width() + x) * 4;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    }

    // Declared first and so destroyed last: the connector and the texture go while the stage still
    // stands.
    test::Stage _stage;
    platform::AudioSource* _audio = nullptr;
    std::unique_ptr<HighConnector> _connector;
    std::vector<StreamStatus> statuses;
    std::vector<TextureAction> actions;
    // Empty until the first texture action, then whatever the latest one passed.
    std::shared_ptr<platform::Texture> texture;
    Metrics metrics;
    Display display;
};

/// Matches a colour whose channels are each within 48 of the expected ones, as the encoder leaves them.
bool Near(std::uint32_t got, std::uint32_t want) {
    for (int shift : {0, 8, 16}) {
        // Works on one byte at a time: 0xF01020 is near 0xFF0000 with differences of 15, 16 and
        // 32, while 0xFF3100 is not, as 0x31 is 49.
        if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 48) {
            return false;
        }
    }
    return true;
}

TEST_F(Stream, APairedPcShowsItsDesktopUprightAndUnmirrored) {
    PeerScreen screen(1366, 768);
    for (const bool h265 : {false, true}) {
        SCOPED_TRACE(h265 ? "H.265" : "H.264");
        PcPeer peer({.monitors = {&screen}, .paint = true, .h265 = h265, .paired = {Uuid}});
        // Both ends have to be told: the PC encodes in H.265 only for a headset that takes it.
        _connector->enable_use_h265(h265);
        Connect(peer);
        ASSERT_TRUE(Pump([&] { return Count(TextureAction::FirstRender) == 1 && Count(TextureAction::Update) >= 3; }))
            << peer.Output();
        EXPECT_TRUE(Has(StreamStatus::Connected));
        ASSERT_EQ(display.screens.size(), 1u);
        EXPECT_EQ(display.screens[0].resolutions[0].width, 1366);
        // 1280 by 719 was asked for: the encoder pads the odd row, and the picture shows without it.
        EXPECT_EQ(texture->Width(), 1280);
        EXPECT_EQ(texture->Height(), 719);
        EXPECT_EQ(Count(TextureAction::Create), 1);
        // Bottom row first: blue is bottom left, white bottom right, red top left, green top right.
        EXPECT_PRED2(Near, Pixel(100, 100), 0x0000FFu);
        EXPECT_PRED2(Near, Pixel(1180, 100), 0xFFFFFFu);
        EXPECT_PRED2(Near, Pixel(100, 620), 0xFF0000u);
        EXPECT_PRED2(Near, Pixel(1180, 620), 0x00FF00u);
        // Row 718 is the topmost of 719, where a padding row would show if it were not cut off.
        EXPECT_PRED2(Near, Pixel(100, 718), 0xFF0000u);
        // The first round's metrics are still there in the second, so the test waits for the
        // format to change before it reads the rest.
        ASSERT_TRUE(Pump([&] { return metrics.videoFormat == (h265 ? "h265" : "h264"); }));
        // The pair in use, as the PC names it, and the ICE servers that it was given.
        EXPECT_EQ(metrics.conn.remotePort, peer.Port());
        EXPECT_GT(metrics.conn.localPort, 0);
        EXPECT_NE(metrics.conn.localPort, peer.Port());
        EXPECT_EQ(metrics.conn.localIP, "127.0.0.1");
        EXPECT_EQ(metrics.conn.remoteIP, "127.0.0.1");
        EXPECT_EQ(metrics.conn.localFamily, "ipv4");
        EXPECT_EQ(metrics.conn.remoteTransportType, "tcp");
        EXPECT_NE(peer.Output().find(R"("servers":[{"urls":"stun:127.0.0.1:3478"}])"), std::string::npos)
            << peer.Output();
        // What the PC was asked for, as the settings give it.
        for (const char* field : {R"("bitrate":20766720)", R"("fps":60)", R"("preset":1)", R"("pacing":2)",
                                  R"("width":1280)", R"("height":719)", R"("mute":0)"}) {
            EXPECT_NE(peer.Output().find(field), std::string::npos) << field << '\n' << peer.Output();
        }
        // The peer goes at the end of this round, so the stream has to end before it.
        _connector->disconnect();
    }
}

TEST_F(Stream, ThePcsCursorIsDrawnWhereItsPointerIs) {
    PeerScreen screen(640, 480);
    PcPeer peer({.monitors = {&screen}, .paint = true, .paired = {Uuid}});
    screen.Run("xdotool mousemove 100 100");
    Connect(peer, Uuid, 640, 480);
    // Rows from the bottom, below and right of the hot spot, where the cursor's image lies over the red quarter.
    const auto covered = [this] {
        // 479 - y turns a row from the top into one from the bottom. A missing or differently
        // sized texture counts as not covered.
        if (!texture || texture->Height() != 480) return false;
        for (int y = 100; y < 116; ++y) {
            for (int x = 100; x < 116; ++x) {
                if (!Near(Pixel(x, 479 - y), 0xFF0000u)) return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(Pump([&] { return Count(TextureAction::Update) >= 3 && covered(); })) << peer.Output();
    // The cursor follows the PC's pointer, and leaves the desktop as it was behind it.
    screen.Run("xdotool mousemove 400 300");
    ASSERT_TRUE(Pump([&] { return !covered(); })) << peer.Output();
    // covered() is also false without a fitting texture, so the desktop's red is checked directly.
    EXPECT_PRED2(Near, Pixel(108, 479 - 108), 0xFF0000u);
}

TEST_F(Stream, PointerButtonsWheelAndKeysReachThePc) {
    PeerScreen screen(1024, 768);
    PcPeer peer({.monitors = {&screen}, .paired = {Uuid}});
    // xev's window fills the display and prints the button and key events it gets, which makes its
    // output the record of what arrived.
    test::Process events(
        fmt::format("env DISPLAY={} xev -geometry 1024x768+0+0 -event keyboard -event button", screen.Name()));
    // What reaches the display before the window shows goes to nobody.
    screen.Run("timeout 30 xdotool search --sync --onlyvisible --name 'Event Tester' >/dev/null");
    Connect(peer, Uuid, 1024, 768);
    ASSERT_TRUE(Pump([&] { return Has(StreamStatus::Connected); })) << peer.Output();
    PAIHighStream& stream = PAIHighStream::instance();
    stream.send_mouse_pos(1, 5, 5, 10, 10);  // Refused: control is off.
    _connector->enable_control(true);
    // The middle goes out as (32767, 32767), just short of it: the pixel before the middle, and not the display's own
    // middle, where its pointer starts.
    _connector->send_mouse_pos(1, 5, 5, 10, 10);
    // Eventually and not Pump: input goes out without frames of the client being run.
    ASSERT_TRUE(test::Eventually([&] { return screen.Pointer() == std::pair{511, 383}; }, std::chrono::seconds(10)))
        << peer.Output() << screen.Pointer().first << "," << screen.Pointer().second;
    _connector->send_mouse_pos(1, 2.5f, 7.5f, 10, 10);
    // A quarter of the way along pixels 0 to 1023 is 255.75 and three quarters along 0 to 767 is
    // 575.25, so the nearest pixel is (256, 575).
    ASSERT_TRUE(test::Eventually([&] { return screen.Pointer() == std::pair{256, 575}; }));
    _connector->send_mouse_pos(1, 10.5f, 5, 10, 10);  // Off the monitor: nothing moves.

    _connector->send_mouse_key(PA_BUTTON_LEFT, PA_BUTTON_DOWN);
    _connector->send_mouse_key(PA_BUTTON_LEFT, PA_BUTTON_UP);
    // X reports a wheel step down as a press of button 5, which is looked for below.
    _connector->send_wheel(-120);
    constexpr int VkShift = 0x10, VkH = 0x48, VkI = 0x49;
    _connector->send_lock_key_status(PA_CAPS, PA_OFF);
    _connector->send_key(VkShift, PA_KEY_DOWN);
    _connector->send_key(VkH, PA_KEY_DOWN);
    _connector->send_key(VkH, PA_KEY_UP);
    _connector->send_key(VkShift, PA_KEY_UP);
    _connector->send_lock_key_status(PA_CAPS, PA_ON);
    _connector->send_key(VkI, PA_KEY_DOWN);
    _connector->send_key(VkI, PA_KEY_UP);
    _connector->send_lock_key_status(PA_CAPS, PA_OFF);
    auto seen = [&events](const std::string& what) { return events.Output().find(what) != std::string::npos; };
    // xev prints the character with its code in hexadecimal: 48 is H, where a small h would be 68.
    EXPECT_TRUE(test::Eventually([&] {
        return seen("button 1,") && seen("button 5,") && seen("(48) \"H\"") && seen("(49) \"I\"");
    })) << events.Output();
    EXPECT_TRUE(seen("(256,575)")) << "the click lands where the pointer is";
    // Checked after the later events have come through, so the off-monitor position sent before
    // them would have shown by now.
    EXPECT_EQ(screen.Pointer(), (std::pair{256, 575}));
}

TEST_F(Stream, ThePcsToneIsHeardOnceTenBlocksWait) {
    PeerScreen screen(640, 480);
    for (const bool pcm : {false, true}) {
        SCOPED_TRACE(pcm ? "PCM" : "Opus");
        PcPeer peer({.monitors = {&screen}, .pcm = pcm, .paired = {Uuid}});
        // 1024 floats are 512 frames of two channels. Sound stays within -1 to 1, so a -7 marks a
        // sample left untouched.
        std::vector<float> samples(1024, -7);
        PlayerAPIInterface::instance().on_audio_filter_read(samples, 2);
        EXPECT_EQ(samples[0], -7) << "nothing connected: the engine's samples stay";
        Connect(peer, Uuid, 640, 480);
        ASSERT_TRUE(Pump([&] { return Has(StreamStatus::Connected); }));
        float loudest = 0;
        ASSERT_TRUE(Pump([&] {
            // Cleared before each read, so sound of an earlier read cannot count.
            std::ranges::fill(samples, 0.0f);
            PlayerAPIInterface::instance().on_audio_filter_read(samples, 2);
            loudest = std::ranges::max(samples | std::views::transform([](float s) { return std::abs(s); }));
            return loudest > 0.2f;
        }));
        EXPECT_LE(loudest, 0.3f);
        // A tone of 440 Hz crosses zero 880 times a second: about 9 times in 512 frames of two channels.
        int crossings = 0;
        // Steps by 2 to follow one channel. At 48000 frames a second, 512 of them last 10.7 ms,
        // which makes 880 * 0.0107 = 9.4 crossings.
        for (std::size_t i = 2; i < samples.size(); i += 2) crossings += (samples[i - 2] < 0) != (samples[i] < 0);
        EXPECT_NEAR(crossings, 9, 2);
        ASSERT_TRUE(Pump([&] { return metrics.audioFormat == (pcm ? "pcm" : "opus"); }));
        // The next round expects its samples untouched, which needs nothing connected.
        _connector->disconnect();
    }
}

TEST_F(Stream, APcThatFailsIsReportedAndLeavesTheStreamClosable) {
    struct Case {
        const char* name;
        std::string fail;
        bool paired;
        bool killed;
    };
    PeerScreen screen(640, 480);
    for (const Case& c : {Case{"garbage", "garbage", true, false}, Case{"never answers", "silent", true, false},
                          Case{"not paired", "", false, false}, Case{"killed mid-stream", "", true, true}}) {
        SCOPED_TRACE(c.name);
        PcPeer peer({.monitors = {&screen},
                     .fail = c.fail,
                     .paired = c.paired ? std::vector<std::string>{Uuid} : std::vector<std::string>{}});
        Connect(peer, Uuid, 640, 480);
        // Killed after the first picture, so that the failure meets a running stream and not a
        // starting one.
        if (c.killed) {
            ASSERT_TRUE(Pump([&] { return Count(TextureAction::FirstRender) == 1; }));
            peer.Kill();
        }
        // Connect cleared the statuses, so an error from the case before cannot satisfy this.
        EXPECT_TRUE(Pump([&] { return Has(StreamStatus::Error); }, 20));
        _connector->disconnect();
        EXPECT_FALSE(PAIHighStream::instance().IsInitialized());
    }
}

TEST_F(Stream, ManyStreamsLeaveNoThreadsFilesNorTexturesBehind) {
    PeerScreen screen(320, 240);
    PcPeer peer({.monitors = {&screen}, .paired = {Uuid}});
    // One stream goes first, so that threads and files which the first use sets up for good are in
    // the counts already.
    Connect(peer, Uuid, 320, 240);
    ASSERT_TRUE(Pump([&] { return Count(TextureAction::FirstRender) == 1; }));
    _connector->disconnect();
    PumpFor(0.2);
    const int threads = CountEntries("/proc/self/task"), files = CountEntries("/proc/self/fd");
    std::set<unsigned> names;
    for (int cycle = 0; cycle < 50; ++cycle) {
        Connect(peer, Uuid, 320, 240);
        ASSERT_TRUE(Pump([&] { return Count(TextureAction::FirstRender) == 1; })) << cycle;
        names.insert(texture->Handle());
        _connector->disconnect();
    }
    PumpFor(0.2);
    EXPECT_EQ(CountEntries("/proc/self/task"), threads);
    EXPECT_EQ(CountEntries("/proc/self/fd"), files);
    // Each stream's texture went with it.
    EXPECT_EQ(std::ranges::count_if(names, [](unsigned name) { return glIsTexture(name) == GL_TRUE; }), 0);
}

}  // namespace
}  // namespace RidizuZO

namespace RidizuZO {
namespace {

TEST_F(Stream, AnotherMonitorAtAnotherSizeKeepsThePicturesComing) {
    PeerScreen one(640, 480), two(800, 600), three(1024, 768);
    // Monitor ids count from 1 in this order, so id 2 is the 800 by 600 one.
    PcPeer peer({.monitors = {&one, &two, &three}, .paired = {Uuid}});
    Connect(peer, Uuid, 640, 480);
    ASSERT_TRUE(Pump([&] { return Count(TextureAction::Update) >= 3; }));
    // Quickly round all three, as clicks on the panel do, and back to the second.
    for (const auto [id, width, height] : {std::tuple{2, 800, 600}, {3, 1024, 768}, {1, 640, 480}, {2, 800, 600}}) {
        // Starts from the settings in force, so the switch changes the monitor and its size and
        // nothing else.
        PAIHighStreamSettings next = PAIHighStream::instance().CurrentSettings();
        next.selectId = id;
        next.videoWidth = width;
        next.videoHeight = height;
        _connector->apply_settings(next);
        // A fixed 50 ms rather than a wait for the new picture, so a switch may come while the
        // last is still under way.
        PumpFor(0.05);
    }
    ASSERT_TRUE(Pump([&] { return texture->Width() == 800; })) << peer.Output();
    const int before = Count(TextureAction::Update);
    EXPECT_TRUE(Pump([&] { return Count(TextureAction::Update) > before + 10; })) << peer.Output();
}

}  // namespace
}  // namespace RidizuZO

namespace RidizuZO {
namespace {

TEST_F(Stream, APlainVideoStreamPlaysIntoItsOwnTextureUntilItEnds) {
    test::TempFolder folder;
    // One second at 30 pictures a second: 30 red pictures in all, which the bounds on updates()
    // below rest on.
    const auto clip =
        test::Ffmpeg("-f lavfi -i color=c=red:s=320x240:r=30:d=1 -c:v libx264 -pix_fmt yuv420p", folder / "red.mp4");
    std::vector<StreamStatus> lowStatuses;
    std::vector<TextureAction> lowActions;
    std::shared_ptr<platform::Texture> lowTexture;
    ASSERT_TRUE(Pump([] { return PAILowStreamManager::instance().IsInitialized(); }));
    auto connector = PlayerAPIInterface::instance().create_low(
        {.url = clip.string(),
         .callbackStatus = [&](StreamStatus s) { lowStatuses.push_back(s); },
         .callbackTextureAction =
             [&](TextureAction a, const std::shared_ptr<platform::Texture>& t) {
                 lowActions.push_back(a);
                 lowTexture = t;
             }});
    connector->connect();
    auto updates = [&] { return std::ranges::count(lowActions, TextureAction::Update); };
    ASSERT_TRUE(Pump([&] { return updates() >= 5; })) << lowStatuses.size();
    EXPECT_EQ(lowStatuses.front(), StreamStatus::Connected);
    EXPECT_EQ(std::ranges::count(lowActions, TextureAction::Create), 1);
    EXPECT_EQ(std::ranges::count(lowActions, TextureAction::FirstRender), 1);
    // Pixel() reads the fixture's texture, so this one is put there.
    texture = lowTexture;
    EXPECT_EQ(texture->Width(), 320);
    EXPECT_PRED2(Near, Pixel(160, 120), 0xFF0000u);
    // A second of pictures, at their own pace: it has not ended yet, and it does within two seconds.
    EXPECT_LT(updates(), 30);
    EXPECT_TRUE(Pump([&] { return lowStatuses.back() == StreamStatus::Disconnected; }, 3));
    // 20 of 30 leaves room for pictures skipped when a frame comes late.
    EXPECT_GE(updates(), 20);
    connector->disconnect();

    lowStatuses.clear();
    auto missing = PlayerAPIInterface::instance().create_low(
        {.url = (folder / "none.mp4").string(), .callbackStatus = [&](StreamStatus s) { lowStatuses.push_back(s); }});
    missing->connect();
    EXPECT_TRUE(Pump([&] { return !lowStatuses.empty(); }));
    // Exactly one status so far: a file that is not there reports an error with no Connected
    // before it.
    EXPECT_EQ(lowStatuses, std::vector{StreamStatus::Error});
    missing->disconnect();
    // Runs the frames after the disconnect while lowStatuses, which the callback writes to, still
    // exists.
    PumpFor(0.05);
}

}  // namespace
}  // namespace RidizuZO
