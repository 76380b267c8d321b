// Paired with a PC by its PIN, the program keeps the install id that the PC now knows only in its settings, and the
// PIN nowhere at all.

#include <regex>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "hardening/Hardening.h"
#include "pcserver/PcServerRecords.h"
#include "pcstream/PcPeer.h"
#include "pcstream/PlayerAPIManager.h"
#include "pcstream/native/PAIHighStream.h"

namespace test {
namespace {

namespace fs = std::filesystem;

bool ShowsTheDesktop() {
    const auto& texture = PAIHighStream::instance().CurrentTexture();
    return PlayerAPIManager::IsPlaying() && texture && PAIHighStream::instance().RenderedFrames() > 2;
}

TEST(NoSecret, APcsPinIsKeptNowhereAndItsInstallIdOnlyInTheSettings) {
    constexpr const char* Pin = "8642";
    PeerScreen screen(640, 360);
    PcPeer peer({.monitors = {&screen}, .pin = Pin});
    BrowserRig rig;
    rig.Run([&](App& app) {
        auto pc = std::make_shared<QuillcastDeviceInfo>();
        pc->ip = peer.Ip();
        pc->port = std::to_string(peer.Port());
        PlayerAPIManager::Singleton()->CheckAuth(pc);
        app.Find("QuillcastPinUI/Card/Body/Frames");
        for (const char digit : std::string(Pin)) {
            TypeOnTheKeyboard(std::string(1, digit));
            app.Step();
        }
        ASSERT_TRUE(app.Until(ShowsTheDesktop)) << peer.Output();
    });
    const std::string settings = ReadFile(rig.Data() / "settings.json");
    const std::string id = nlohmann::json::parse(settings).value("PlayerAPIUUIDKey", "");
    ASSERT_EQ(id.size(), 36u) << settings;
    std::string elsewhere;
    for (const auto& entry : fs::recursive_directory_iterator(rig.Data())) {
        if (entry.is_regular_file() && entry.path().filename() != "settings.json") elsewhere += ReadFile(entry.path());
    }
    EXPECT_THAT(elsewhere, testing::Not(testing::HasSubstr(id)));
    // Four digits may be part of a longer number, such as a port or a time, which is no PIN.
    EXPECT_FALSE(std::regex_search(elsewhere + settings, std::regex(std::string("(^|[^0-9])") + Pin + "([^0-9]|$)")));
}

}  // namespace
}  // namespace test
