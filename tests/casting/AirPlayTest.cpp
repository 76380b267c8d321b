// AirPlay mirroring to its seam: nothing here can send AirPlay, so a stand-in for uxplay and a phone sends RTP from
// ffmpeg, a red picture and a 440 Hz tone, through the ports that the adapter hands to uxplay.

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <unistd.h>

#include "casting/CastNetwork.h"
#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/records/CastRecords.h"
#include "pcserver/cast/AirPlayReceiver.h"
#include "pcserver/cast/MediaRenderer.h"
#include "platform/render/RenderTarget.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/InterfaceAnimation.h"
#include "support/AppRig.h"
#include "support/Files.h"
#include "support/Sound.h"

namespace test {
namespace {

using namespace RidizuZO;

VideoPlayerCtrl& Player() {
    return *VideoPlayerCtrl::Singleton();
}

bool IsMirrorPlaying() {
    const MediaPtr& current = Player().CurrentMediaFileInfo();
    return current && current->Is<AirPlayVideoFileInfo>() && Player().CurrentState() == VideoplayerState::PLAYING;
}

bool ShowsRed() {
    const platform::Color centre = platform::ReadBack(Player().TexRGBA(), {8, 8}).At(4, 4);
    return centre.r > 0.8f && centre.g < 0.2f && centre.b < 0.2f;
}

void Send(const std::string& message) {
    EXPECT_EQ(AirPlayReceiver::Listener(message.data(), static_cast<std::int32_t>(message.size())), 0) << message;
}

/// A rig whose uxplay is the stand-in, with casting allowed under no name of the user's.
struct MirrorRig {
    TempFolder folder;
    AppRig rig;

    MirrorRig() {
        rig.stage.audio = (folder / "sound.wav").string();
        rig.beforeStart = [this] {
            setenv("PATH", (std::string(CAST_PEERS) + ":" + std::getenv("PATH")).c_str(), 1);
            setenv("UXPLAY_STAND_IN", folder.Path().c_str(), 1);
            PlayerPrefsSetting::SetIsAllowDlnaCasting(true);
        };
    }

    /// What the adapter started uxplay with, once it has.
    nlohmann::json Command(App& app) const {
        EXPECT_TRUE(app.Until([&] { return std::filesystem::exists(folder / "command.json"); }));
        return nlohmann::json::parse(ReadFile(folder / "command.json"));
    }
};

TEST(AirPlay, AMirroringShowsItsPictureAndSoundsItsToneAndItsEndGoesHome) {
    MirrorRig mirror;
    mirror.rig.Run([&](App& app) {
        const nlohmann::json command = mirror.Command(app);
        const auto& words = command["arguments"];
        const auto name = std::ranges::find(words, "-n");
        ASSERT_NE(name, words.end());
        EXPECT_EQ(*(name + 1), "ZORVIX VR[AirPlay]");  // The default name, with the mark right after it.
        const pid_t phone = command["pid"];

        kill(phone, SIGUSR1);
        ASSERT_TRUE(app.Until(IsMirrorPlaying));
        EXPECT_FALSE(InterfaceAnimation::Singleton()->IsInHomeInterface());
        ASSERT_TRUE(app.Until(ShowsRed));
        // The player listens for the picture on loopback alone, where the receiver sends it.
        const std::string video = *(std::ranges::find(words, "-vs") + 1);
        const std::string port = video.substr(video.find("port=") + 5);
        const std::string sockets = Shell("ss -H -uln sport = :" + port);
        EXPECT_NE(sockets.find("127.0.0.1:" + port), std::string::npos) << sockets;
        EXPECT_EQ(sockets.find("0.0.0.0:" + port), std::string::npos) << sockets;
        EXPECT_EQ(sockets.find("*:" + port), std::string::npos) << sockets;

        // A second "Connected" while the mirror plays leaves the player as it is.
        const MediaPtr shown = Player().CurrentMediaFileInfo();
        const std::string sdp = ReadFile(AirPlayReceiver::SdpFile());
        Send(R"({"Action":"Connected","URL":"v=0\r\n"})");
        // Nor does what the adapter could say wrongly.
        for (const std::string garbage : {"{nope", "[1,2]", R"({"Action":5})"}) {
            EXPECT_EQ(AirPlayReceiver::Listener(garbage.data(), static_cast<std::int32_t>(garbage.size())), -1);
        }
        EXPECT_EQ(AirPlayReceiver::Listener(nullptr, 4), -1);
        Send(R"({"Action":"Connected"})");
        Send(R"({"Action":"Rotate"})");
        app.Step(10);
        EXPECT_EQ(Player().CurrentMediaFileInfo(), shown);
        EXPECT_EQ(ReadFile(AirPlayReceiver::SdpFile()), sdp);
        EXPECT_TRUE(IsMirrorPlaying());

        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(app.Until([&] { return std::chrono::steady_clock::now() - start > std::chrono::seconds(2); }));
        kill(phone, SIGUSR2);
        EXPECT_TRUE(app.Until([] { return InterfaceAnimation::Singleton()->IsInHomeInterface(); }));
    });
    const std::string bytes =
        Shell(fmt::format("ffmpeg -v error -i {} -f f32le -", (mirror.folder / "sound.wav").string()));
    std::vector<float> sound(bytes.size() / sizeof(float));
    std::memcpy(sound.data(), bytes.data(), sound.size() * sizeof(float));
    EXPECT_GT(ToneLevel(sound, 440), 10 * ToneLevel(sound, 600));
}

TEST(AirPlay, WhenTheReceiverDiesUnderAMirroringThePlayerStopsAndHomeIsBack) {
    MirrorRig mirror;
    mirror.rig.Run([&](App& app) {
        const pid_t phone = mirror.Command(app)["pid"];
        kill(phone, SIGUSR1);
        ASSERT_TRUE(app.Until(IsMirrorPlaying));
        kill(phone, SIGKILL);
        EXPECT_TRUE(app.Until([] { return InterfaceAnimation::Singleton()->IsInHomeInterface(); }));
        EXPECT_TRUE(app.Until([] { return !Player().CurrentMediaFileInfo(); }));
    });
}

/// The names that an mDNS browse finds of a kind of service, with avahi's escapes undone.
std::string Announced(const std::string& bus, const std::string& service) {
    const std::string found = Shell("env DBUS_SYSTEM_BUS_ADDRESS=" + bus + " avahi-browse -tp " + service + " || true");
    std::string names;
    for (std::size_t at = 0; at < found.size(); ++at) {
        const bool isEscape = found[at] == '\\' && at + 3 < found.size() && std::isdigit(found[at + 1]);
        names += isEscape ? static_cast<char>(std::stoi(found.substr(at + 1, 3))) : found[at];
        if (isEscape) at += 3;
    }
    return names;
}

/// The real uxplay, on an mDNS responder of the test's own in a private network.
TEST(AirPlay, WithNoNameGivenTheHeadsetIsAnnouncedUnderTheDefaultNameAndItsMark) {
    for (const char* program : {"/usr/sbin/avahi-daemon", "/usr/bin/avahi-browse", "/usr/bin/dbus-daemon"}) {
        if (access(program, X_OK) != 0) GTEST_SKIP() << program << " is not installed";
    }
    CastNetwork network;
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    ASSERT_TRUE(network.EnterHeadset());
    TempFolder folder;
    const std::string bus = "unix:path=" + (folder / "bus").string();
    WriteFile(folder / "bus.conf", R"(<busconfig><type>system</type><listen>)" + bus + R"(</listen><auth>EXTERNAL</auth>
        <policy context="default"><allow user="*"/><allow own="*"/><allow send_type="method_call"/>
        <allow send_type="signal"/><allow send_type="method_return"/><allow send_type="error"/>
        <allow receive_type="method_call"/><allow receive_type="signal"/><allow receive_type="method_return"/>
        <allow receive_type="error"/></policy></busconfig>)");
    Process dbus("dbus-daemon --nofork --nopidfile --config-file=" + Quote((folder / "bus.conf").string()));
    // The responder gives up at once on a bus that is not there yet.
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(folder / "bus"); })) << dbus.Errors();
    // Its pid file and socket go to a /run of its own, and it never meets the machine's bus.
    Process avahi("env DBUS_SYSTEM_BUS_ADDRESS=" + bus +
                  " unshare -m sh -c 'mount -t tmpfs tmpfs /run && exec avahi-daemon --no-drop-root --no-chroot "
                  "--no-rlimits'");
    ASSERT_TRUE(Eventually([&] {
        return !Shell("env DBUS_SYSTEM_BUS_ADDRESS=" + bus + " avahi-browse -atp >/dev/null 2>&1 && echo up || true")
                    .empty();
    })) << avahi.Errors();

    AppRig rig;
    rig.beforeStart = [&] {
        setenv("DBUS_SYSTEM_BUS_ADDRESS", bus.c_str(), 1);
        PlayerPrefsSetting::SetIsAllowDlnaCasting(true);
    };
    rig.Run([&](App& app) {
        EXPECT_TRUE(app.Until([&] {
            return Announced(bus, "_airplay._tcp").find(";ZORVIX VR[AirPlay];") != std::string::npos;
        })) << Announced(bus, "_airplay._tcp")
            << avahi.Errors();
    });
}

/// What a phone sends that neither receiver knows is one warning line with its name, and changes nothing.
TEST(Casting, AnActionThatAReceiverDoesNotKnowIsOneWarningAndNothingElse) {
    using Listener = std::int32_t (*)(const char*, std::int32_t) noexcept;
    const struct {
        Listener listener;
        std::string action;
    } cases[] = {{AirPlayReceiver::Listener, "Paused"}, {MediaRenderer::Listener, "SetPlayMode"}};
    AppRig rig;
    rig.Run([&](App& app) {
        for (const auto& [listener, action] : cases) {
            const std::string message = nlohmann::json{{"Action", action}}.dump();
            EXPECT_EQ(listener(message.data(), static_cast<std::int32_t>(message.size())), 0) << action;
            app.Advance(0.2);
            const std::string log = ReadFile(LogHelper::LogPath());
            const std::string line = "Action '" + action + "' not implemented";
            const auto first = log.find(line);
            EXPECT_NE(first, std::string::npos) << log;
            EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "once only";
            EXPECT_FALSE(Player().CurrentMediaFileInfo()) << action;
            EXPECT_TRUE(InterfaceAnimation::Singleton()->IsInHomeInterface()) << action;
        }
    });
}

}  // namespace
}  // namespace test
