// The real program with a real input method of the desktop: ibus and its Korean engine compose what the computer's
// keyboard types into a text field of the program, and the field keeps what they commit. The computer's Return
// submits the field, also what the VR keyboard's own input method still composes.

#include <filesystem>
#include <sstream>
#include <vector>

#include <gmock/gmock.h>

#include "Journey.h"
#include "peers/samba/SambaServer.h"

namespace {

using namespace test;
using testing::HasSubstr;

constexpr const char* Engine = "/usr/libexec/ibus-engine-hangul";

class DesktopInputMethod : public Journey {
protected:
    void SetUp() override {
        if (!SambaServer::IsInstalled()) GTEST_SKIP() << "Samba is not installed";
        if (Shell("command -v ibus-daemon || true").empty() || !std::filesystem::exists(Engine)) {
            GTEST_SKIP() << "ibus or its Korean engine is not installed";
        }
        server.emplace();
        // YouTube answers from canned replies: every search finds the same three videos.
        Json videos = Json::array();
        for (const char* id : {"v0", "v1", "v2"}) {
            videos.push_back({{"id", id}, {"title", fmt::format("Video {}", id)}, {"duration", "90"}});
        }
        WriteFile(folder / "fixture/replies.json",
                  Json{{"login", {{"signedInAfter", 1'000'000}}},
                       {"lists", {{"searchYouTube", Json::array({videos, videos, videos})}}}}
                      .dump());
        WriteSettings({{"SmbDiscoveryPort", 0},
                       {"YoutubeServerPort", FreePort()},
                       {"YoutubeServerFixtures", (folder / "fixture").string()},
                       {"UserLogLevelFlag", 3}});
        std::filesystem::create_directories(folder / "storage");
        std::filesystem::create_directories(folder / "config");

        // A session bus and an input method of the test's own, which write only into its folder.
        const std::string bus = "unix:path=" + (folder / "session-bus").string();
        session.emplace(fmt::format("dbus-daemon --session --nofork --address={}", Quote(bus)));
        ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(folder / "session-bus"); }));
        environment = fmt::format("env DBUS_SESSION_BUS_ADDRESS={} HOME={} XDG_CONFIG_HOME={} XDG_CACHE_HOME={}",
                                  Quote(bus), Quote(folder.Path().string()), Quote((folder / "config").string()),
                                  Quote((folder / "config").string()));
        inputMethod.emplace(environment + " ibus-daemon --replace --panel=disable --emoji-extension=disable");
        ASSERT_TRUE(Eventually([&] {
            return Shell(environment + " ibus engine hangul >/dev/null 2>&1 && " + environment +
                         " ibus engine 2>/dev/null || true") == "hangul\n";
        })) << inputMethod->Errors();

        // What the program asks of the input method, to see where it puts its candidates.
        const std::string address = Shell(environment + " ibus address");
        monitor.emplace(fmt::format("dbus-monitor --address {}", Quote(address.substr(0, address.size() - 1))));

        program.emplace(
            fmt::format("{0} SDL_IM_MODULE=ibus {1} --headset window --storage {2}/storage --data {2}/data "
                        "--audio null --automation {3}",
                        environment, Quote(Zorvix().string()), folder.Path().string(), port));
    }

    void TearDown() override {
        Journey::TearDown();
        // The engine and the daemon's helpers end with the daemon, and the daemon with its bus.
        program.reset();
        monitor.reset();
        if (inputMethod) inputMethod->Signal(SIGTERM);
        if (inputMethod) (void)inputMethod->Wait();
        session.reset();
    }

    void Type(const std::string& text) const { display.Do(fmt::format("type --delay 60 {}", Quote(text))); }
    void Press(const std::string& keys) const { display.Do("key --delay 100 " + keys); }

    /// Clicks at a point of the window, as the mouse does, and gives the program a moment to see it.
    void ClickAt(Pixel pixel) const {
        display.Do(fmt::format("mousemove {} {} sleep 0.3 click 1 sleep 0.3", pixel.x, pixel.y));
    }

    /// Whether the program asked its YouTube server to search for this, encoded.
    bool Searched(const std::string& query) const {
        return Eventually([&] { return Log().find("searchYouTube?query=" + query + "&") != std::string::npos; });
    }

    bool LoginPanelShows() const {
        return Answers("checkUI button SMBLoginSure", R"("result":"True")") &&
               Answers("checkUI button SMBLoginSure", R"("result":"True")");
    }

    std::optional<SambaServer> server;
    std::string environment;
    std::optional<Process> session;
    std::optional<Process> inputMethod;
    std::optional<Process> monitor;
};

/// The last place, in the window's pixels, where the program said that text is typed.
std::optional<Pixel> LastCursorLocation(const std::string& calls) {
    const std::size_t call = calls.rfind("member=SetCursorLocation");
    if (call == std::string::npos) return std::nullopt;
    std::istringstream lines(calls.substr(call));
    std::string line;
    std::vector<int> values;
    std::getline(lines, line);
    while (values.size() < 2 && std::getline(lines, line)) {
        std::istringstream words(line);
        std::string type;
        int value = 0;
        if (words >> type >> value && type == "int32") values.push_back(value);
    }
    if (values.size() < 2) return std::nullopt;
    return Pixel{values[0], values[1]};
}

TEST_F(DesktopInputMethod, KoreanComposedByTheDesktopsInputMethodNamesAServer) {
    ASSERT_TRUE(Answers("clickButton button ChannelNetwork", R"("result":"True")"));
    ASSERT_TRUE(Answers("clickButton button AddServer", R"("result":"True")"));
    ASSERT_TRUE(Answers("clickButton button AddSMBServer", R"("result":"True")"));
    ASSERT_TRUE(LoginPanelShows());
    // The engine starts in its Latin mode, in which keys pass as they are.
    Type(server->Host());
    Press("Return");
    ASSERT_TRUE(LoginPanelShows());
    // Shift and Space switch it to Hangul and back; going back commits the syllable that it still composes.
    Press("shift+space");
    Type("gksrmf");
    Press("shift+space");
    Press("Return");
    ASSERT_TRUE(Answers("getDeviceList", "한글")) << program->Errors();
    // The candidates open at the caret of the name field, which lies left of the window's middle.
    const std::optional<Pixel> caret = LastCursorLocation(monitor->Output());
    ASSERT_TRUE(caret) << monitor->Output().substr(0, 2000);
    EXPECT_GT(caret->x, 440);
    EXPECT_LT(caret->x, 840);
    EXPECT_GT(caret->y, 200);
    EXPECT_LT(caret->y, 360);
    EXPECT_THAT(
        Shell(fmt::format("sqlite3 {} {}", Quote((folder / "data/DBTest").string()),
                          Quote("SELECT DeviceName FROM DeviceTable WHERE DeviceID = '" + server->Host() + "'"))),
        HasSubstr("한글"));
}

TEST_F(DesktopInputMethod, TheComputersReturnSearchesWhatEitherKeyboardTypedInTheYoutubeSearch) {
    ASSERT_TRUE(Answers("clickButton button ChannelYoutube", R"("result":"True")"));
    ASSERT_TRUE(Answers("clickButton button StartSearch", R"("result":"True")", std::chrono::seconds(60)));
    // The VR keyboard opens in English, whose input method composes "film" over the keys, clicked with the mouse.
    for (const Pixel key : {Pixel{571, 588}, Pixel{695, 557}, Pixel{727, 588}, Pixel{734, 620}}) ClickAt(key);
    Press("Return");
    EXPECT_TRUE(Searched("film")) << program->Errors();
    EXPECT_TRUE(Answers("getVideoList", "Video v0"));

    // The desktop's input method composes Hangul in the emptied field, and the Return after it searches.
    ASSERT_TRUE(Answers("clickButton button SearchClear", R"("result":"True")"));
    Press("shift+space");
    Type("gksrmf");
    Press("shift+space");
    Press("Return");
    EXPECT_TRUE(Searched("%ED%95%9C%EA%B8%80")) << program->Errors();
}

}  // namespace
