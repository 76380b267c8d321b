// The network's screens under random hands, with every peer that `scripts/peers` starts: the Network channel and
// its login panels, the PC channel, YouTube's channels, the public rooms and the friends, and the feedback form.
// CI runs it under AddressSanitizer with the rest of the suite; ZORVIX_SEED repeats a run.

#include <nlohmann/json.hpp>

#include "hardening/Hardening.h"
#include "journeys/Monkey.h"
#include "platform/system/Preferences.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/list/CreateRoomScript.h"
#include "shell/InterfaceAnimation.h"
#include "shell/MainProcedure.h"
#include "support/Process.h"
#include "telemetry/UserFeedbackUIManager.h"

namespace test {
namespace {

namespace fs = std::filesystem;

/// `scripts/peers` in a folder of its own, until this object ends it with every peer.
class AllPeers {
    /// The script serves the library that it finds in its folder, and makes a large one only when there is none.
    static std::string SmallLibrary(const TempFolder& folder) {
        Ffmpeg("-f lavfi -i testsrc2=d=4:s=160x90:r=10 -f lavfi -i sine=d=4 -shortest -pix_fmt yuv420p",
               folder / "media" / "Sample.mp4");
        return "";
    }

public:
    AllPeers()
        : _script(SmallLibrary(_folder) + "python3 " + Quote(std::string(ZORVIX_SOURCE) + "/scripts/peers") + " " +
                  Quote(_folder.Path().string())) {
        if (!Eventually(
                [&] {
                    return _script.Output().find("Ctrl-C ends the peers.") != std::string::npos || !_script.IsRunning();
                },
                std::chrono::seconds(120))) {
            throw std::runtime_error("the peers did not start: " + _script.Errors());
        }
        if (!_script.IsRunning()) throw std::runtime_error("the peers failed: " + _script.Errors());
    }
    ~AllPeers() {
        _script.Signal(SIGTERM);
        (void)Eventually([&] { return !_script.IsRunning(); }, std::chrono::seconds(10));
    }

    /// The settings that lead the program to them.
    nlohmann::json Settings() const { return nlohmann::json::parse(ReadFile(_folder / "data" / "settings.json")); }
    /// How a user reaches each, as the script says it.
    std::string Said() const { return _script.Output(); }

private:
    TempFolder _folder;
    Process _script;
};

TEST(RandomNetworkActions, ThousandsOfRandomActionsOverTheNetworksScreensLeaveTheAppWhole) {
    const char* given = std::getenv("ZORVIX_SEED");
    const unsigned seed = given ? unsigned(std::stoul(given)) : std::random_device()();
    std::printf("The seed is %u: ZORVIX_SEED=%u repeats this run.\n", seed, seed);
    SCOPED_TRACE(fmt::format("ZORVIX_SEED={}", seed));

    AllPeers peers;
    std::printf("%s\n", peers.Said().c_str());
    const nlohmann::json settings = peers.Settings();
    BrowserRig rig;
    rig.AddFiles({"clip.mp4", "Films/second.mp4"});
    rig.beforeStart = [&] {
        for (const auto& [key, value] : settings.items()) {
            if (value.is_string()) platform::preferences::SetString(key, value.get<std::string>());
        }
        platform::preferences::SetString("PlatformUserId", "7001");
        platform::preferences::SetString("PlatformUserName", "Ada");
    };
    rig.Run([&](App& app) {
        // Casting, which that flag also needs, has files that this build does not package.
        MainProcedure::Singleton()->IsSubAccount = false;
        Monkey monkey(app, seed);
        const std::vector<std::function<void()>> starts = {
            [&] { app.Click("ChannelNetwork"); },
            [&] {
                app.Click("ChannelNetwork");
                app.Click("AddServer");
            },
            [&] { app.Click("ChannelQuillcast"); },
            [&] { app.Click("ChannelYoutube"); },
            [&] { app.Click("ChannelPubRooms"); },
            [&] {
                app.Click("ChannelPubRooms");
                app.Click("FriendsTab");
            },
            [] { UserFeedbackUIManager::ShowForm(); },
        };
        // The clicks may have asked for a room that is still on its way, one being made or one being entered while
        // the home still shows, which would take the user there later. A round ends once the app rests at home
        // outside every room, as a user who waited for it would find it.
        const auto& rooms = *MultiPlayerManager::Singleton();
        const auto outOfRooms = [&] { return rooms.EnterRoomStatus() == PlayerEnterRoomStatus::OutRoom; };
        const auto makingARoom = [&] {
            return App::Shows("CreateRoomPanel") &&
                   app.Find("CreateRoomPanel").Require<CreateRoomScript>().createRoomStatus ==
                       CreateRoomStatus::Creating;
        };
        const auto toRest = [&](std::size_t round) {
            ASSERT_TRUE(app.Until([&] { return !makingARoom(); }, std::chrono::seconds(30)))
                << "round " << round << ": the room asked for is never made";
            if (rooms.IsInRoom()) {
                InterfaceAnimation::Singleton()->BackToHome(false);
                ASSERT_TRUE(app.Until([] { return App::Shows("ExitRoomPanelOK"); })) << "round " << round;
            } else if (!input::IsAtHome() || !outOfRooms()) {
                InterfaceAnimation::Singleton()->BackToHome(false);
            }
            if (App::Shows("ExitRoomPanelOK")) app.Click("ExitRoomPanelOK");
            ASSERT_TRUE(app.Until([&] { return input::IsAtHome() && outOfRooms(); })) << "round " << round;
        };
        // Each action draws frames, so a thousand of them take a minute here; ZORVIX_ACTIONS asks for more in a round.
        const char* actions = std::getenv("ZORVIX_ACTIONS");
        const int actionsPerRound = actions ? std::stoi(actions) : 150;
        for (std::size_t round = 0; round < starts.size(); ++round) {
            // A pop-up that the clicks opened and left may stand before the round's start; the round then starts
            // there.
            try {
                starts[round]();
            } catch (const std::runtime_error&) {
            }
            for (int action = 0; action < actionsPerRound; ++action) monkey.Act();
            ASSERT_NO_FATAL_FAILURE(toRest(round));
        }
        std::printf("%d of %d clicks met the interface\n", monkey.clicksOnSomething, monkey.clicks);
        EXPECT_GT(monkey.clicksOnSomething, monkey.clicks / 2);
        // Still a usable app: a local film plays.
        app.Play(rig.Storage() / "clip.mp4");
    });
}

}  // namespace
}  // namespace test
