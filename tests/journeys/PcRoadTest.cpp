// The real program adds a PC by the address that it typed last time, opens the PC's folders and plays its film from
// the PC; the PC program then dies in the middle of the film, and the program goes on.
#include <gmock/gmock.h>

#include "Journey.h"
#include "pcserver/PcPeer.h"

namespace {

using namespace std::chrono_literals;
using namespace test;

constexpr uint32_t Red = 0xFF0000;
constexpr Pixel Screen{640, 250};

class PcRoad : public Journey {
protected:
    PcRoad() {
        Ffmpeg("-f lavfi -i color=red:s=320x180:r=5:d=120 -c:v libx264 -pix_fmt yuv420p",
               files / "v" / "a b#\xC3\xA9.mp4");
        WriteFile(files / "v" / "a b#\xC3\xA9.srt", "1\n00:00:00,000 --> 00:02:00,000\nFrom the PC\n");
        peer.emplace(PcPeer::Options{.shares = {{"/v", files / "v"}}});
        std::filesystem::create_directories(folder / "storage");
        WriteSettings({{"QuilcastHostAddress", peer->Host()}});
        program.emplace(
            fmt::format("{0} --headset window --storage {1}/storage --data {1}/data --audio null "
                        "--automation {2}",
                        Quote(Zorvix().string()), folder.Path().string(), port));
    }

    /// What the library answers, or nothing while it is not yet made.
    std::string Query(const std::string& statement) const {
        try {
            return Shell("sqlite3 -cmd '.timeout 10000' " + Quote((folder / "data/DBTest").string()) + " " +
                         Quote(statement) + " 2>/dev/null");
        } catch (const std::runtime_error&) {
            return "";
        }
    }

    /// Clicks a button once it shows.
    void Press(const std::string& button) const {
        ASSERT_TRUE(Answers("clickButton button " + button, R"("result":"True")")) << button;
    }

    TempFolder files;
    std::optional<PcPeer> peer;
};

TEST_F(PcRoad, APcAddedByItsAddressPlaysItsFilmAndItsDeathMidFilmHangsNothing) {
    Press("ChannelQuillcast");
    Press("AddQuillcastServer");
    Press("QuillcastLoginSure");
    const std::string id = peer->Host() + "&&zorvix&&dir_node&&";
    ASSERT_TRUE(Eventually([&] {
        return Query("select DeviceType from DeviceTable where DeviceID = '" + id + "'") ==
               "Quillcast_User_Customized\n";
    })) << program->Errors();

    // The PC's files open on the tab of all its files.
    Press("QuillcastFilesButton");
    ASSERT_TRUE(Answers("playVideo video 'a b#\xC3\xA9'", R"("result":"True")"));
    EXPECT_TRUE(Shows(Screen, Red));
    std::vector<std::string> asked;
    for (const auto& request : peer->Requests()) asked.push_back(request["path"]);
    EXPECT_THAT(asked, testing::Contains("/file?path=%2Fv%2Fa%20b%23%C3%A9.mp4"));
    EXPECT_THAT(asked, testing::Contains("/file?path=%2Fv%2Fa%20b%23%C3%A9.srt"));

    peer->Stop();
    std::this_thread::sleep_for(3s);
    ASSERT_TRUE(program->IsRunning());
    // Home again, the list asks the PC, which no longer answers, and shows it no more.
    ASSERT_TRUE(Answers("BackToHome", R"("result":"True")", 30s));
    Press("ChannelNetwork");
    Press("ChannelQuillcast");
    EXPECT_TRUE(Eventually(
        [&] { return Query("select Status from DeviceTable where DeviceID = '" + id + "'") == "Offline\n"; }));
    EXPECT_TRUE(program->IsRunning());
}

}  // namespace
