/*
 * Drives the running app through its automation server and compares the JSON answers with what the
 * interface shows. Each test fills the storage, starts the server on a free port inside Run, and
 * waits for the list before it sends the first command. Ask keeps the app's frames going while the
 * client works, and the tests advance the app further where a command's effect on the screen is to
 * be read.
 */
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "browser/FileScrollViewManager.h"
#include "library/DataBaseManager.h"
#include "library/TableNames.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/FirstScene.h"
#include "support/AppRig.h"
#include "support/Process.h"
#include "telemetry/automation/UIAutoSearch.h"

namespace RidizuZO {
namespace {

using namespace test;
using Json = nlohmann::json;

/// Sends one command through the client that the journeys use, which shares no code with the server, and runs the
/// app's frames until the answer comes.
Json Ask(App& app, std::uint16_t port, const std::string& command) {
    Process client(
        fmt::format("/usr/bin/python3 {}/automation_client.py {} {}", AUTOMATION_CLIENT_FOLDER, port, command));
    // Waiting for the client to exit, not for its first output, means that the answer is complete
    // when it is parsed. An ASSERT cannot be used in a function that returns a value, so after a
    // timeout the code goes on to parse, which throws on text that is not JSON.
    EXPECT_TRUE(app.Until([&] { return !client.IsRunning(); }));
    return Json::parse(client.Output());
}

std::vector<std::string> VisibleNames() {
    std::vector<std::string> names;
    for (SceneObject* tile : UIAutoSearch::VisibleTiles(UIAutoSearch::TileKind::File)) {
        names.push_back(UIAutoSearch::TextOf(*tile, "Name"));
    }
    return names;
}

TEST(Automation, TheScrollbarCommandMovesTheListFromTopToBottom) {
    AppRig rig;
    const auto clip = rig.AddClip("video000.mp4");
    // The clip itself is number 000 and the copies are 001 to 199, which makes the 200 files
    // awaited below.
    for (int index = 1; index < 200; ++index) {
        std::filesystem::copy_file(clip, rig.Storage() / fmt::format("video{:03}.mp4", index));
    }
    const std::uint16_t port = FreePort();
    rig.Run([&](App& app) {
        StartAutomation("127.0.0.1", port);
        ASSERT_TRUE(app.Until(
            [&] { return FileScrollViewManager::Singleton()->GetFileListCount(ScrollViewType::AllFiles) == 200; }));
        // The expected order is taken from the app, so the test does not depend on how the list is
        // sorted.
        const Json paths = Ask(app, port, "getCurrentPathList")["values"]["list"];
        ASSERT_EQ(paths.size(), 200);
        const auto nameOf = [](const Json& path) {
            return std::filesystem::path(path.get<std::string>()).stem().string();
        };

        // 1 is the top of the list and 0 its bottom. The result is the text "True" or "False", not
        // a JSON boolean.
        EXPECT_EQ(Ask(app, port, "updateScrollbar step 1")["values"]["result"], "True");
        app.Advance(1);
        EXPECT_THAT(VisibleNames(), testing::Contains(testing::HasSubstr(nameOf(paths.front()))));

        EXPECT_EQ(Ask(app, port, "updateScrollbar step 0")["values"]["result"], "True");
        app.Advance(1);
        const auto bottom = VisibleNames();
        EXPECT_THAT(bottom, testing::Contains(testing::HasSubstr(nameOf(paths.back())))) << "the list is at its end";
        // Without this check, a list that showed all its tiles at once would pass.
        EXPECT_THAT(bottom, testing::Not(testing::Contains(testing::HasSubstr(nameOf(paths.front())))));
        EXPECT_EQ(Ask(app, port, "updateScrollbar step abc")["values"]["result"], "False");
    });
}

TEST(Automation, DeviceCommandsActOnServersAndFileCommandsOnFilesAlone) {
    AppRig rig;
    rig.AddClip("clip28.mp4");
    const std::uint16_t port = FreePort();
    rig.Run([&](App& app) {
        StartAutomation("127.0.0.1", port);
        // Until the clip's tile is there, a command would be refused for want of a tile, and the
        // refusal below would prove nothing.
        ASSERT_TRUE(app.Until([] { return VisibleNames() == std::vector<std::string>{"clip28"}; }));

        const Json atHome = Ask(app, port, "enterDevice device clip28")["values"];
        EXPECT_EQ(atHome["result"], "False");
        EXPECT_EQ(Ask(app, port, "getDeviceList")["values"]["result_UI"], Json::array());
        // Lets the app run on, so that a playback that starts late is noticed too.
        app.Advance(1);
        EXPECT_EQ(VideoPlayerCtrl::Singleton()->CurrentMediaFileInfo(), nullptr) << "the clip was played";

        // A server found once the search that opening the channel starts has begun.
        app.Click("ChannelNetwork");
        ASSERT_TRUE(app.Until([] { return App::Shows("NetworkDevicesScrollView/SearchingNotice"); }));
        DataBaseManager::Singleton()->AddOrUpdateDevice("nas", "NAS", DeviceTable::DeviceType_SMB);
        ASSERT_TRUE(app.Until([] { return UIAutoSearch::FindTile(UIAutoSearch::TileKind::Device, "NAS") != nullptr; }));
        std::vector<std::string> devices;
        const Json reply = Ask(app, port, "getDeviceList");
        for (const Json& tile : reply["values"]["result_UI"]) devices.push_back(tile["name"]);
        // Contains leaves room for other devices that the search may find.
        EXPECT_THAT(devices, testing::Contains("NAS"));

        EXPECT_EQ(Ask(app, port, "enterFolder folder NAS")["values"]["result"], "False");
        EXPECT_EQ(Ask(app, port, "getVideoList")["values"]["result_UI"], Json::array());
        // The tile that enterFolder refused is accepted here under the same name, so the refusal
        // was due to the tile's kind.
        EXPECT_EQ(Ask(app, port, "enterDevice device NAS")["values"]["result"], "True");
    });
}

}  // namespace
}  // namespace RidizuZO
