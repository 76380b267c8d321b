// The renderer's UPnP server as a neighbour on the network meets it: requests sent in odd ways, too large, held open
// from many addresses, and a stop of the stack, while a real control point goes on being served.

#include <fstream>

#include <gtest/gtest.h>

#include "casting/CastNetwork.h"
#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/records/CastRecords.h"
#include "platform/native/dlna/UpnpStack.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "support/Files.h"

namespace test {
namespace {

using namespace RidizuZO;

std::string Trim(const std::string& text) {
    const auto start = text.find_first_not_of(" \r\n");
    return start == std::string::npos ? "" : text.substr(start, text.find_last_not_of(" \r\n") - start + 1);
}

bool IsCastPlaying(const std::string& url) {
    const MediaPtr& current = VideoPlayerCtrl::Singleton()->CurrentMediaFileInfo();
    return current && current->Is<DlnaCastVideoFileInfo>() && current->PathOrUrl == url &&
           VideoPlayerCtrl::Singleton()->CurrentState() == VideoplayerState::PLAYING;
}

/// The resident memory of this process, which the app runs in, in MB.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

/// A headset that casting is allowed on, a phone that serves a film, and a neighbour on the same link.
struct Front {
    CastNetwork network;
    TempFolder files;
    std::string film = "http://" + network.SenderAddress() + ":8641/film.mp4";
    std::unique_ptr<Process> server;
    AppRig rig;

    Front() {
        Ffmpeg("-f lavfi -i testsrc=size=320x180:rate=25 -t 120 -pix_fmt yuv420p", files / "film.mp4");
        server = std::make_unique<Process>(
            network.InSender(Quoted({"python3", CAST_PEERS "/control_point.py", "serve", (files / "film.mp4").string(),
                                     "8641", network.SenderAddress()})));
        rig.beforeStart = [] {
            setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zorvix-bus", 1);
            PlayerPrefsSetting::SetIsAllowDlnaCasting(true);
            PlayerPrefsSetting::SetDlnaCastDeviceName("Front");
        };
    }

    /// The neighbour's words, run in the sender's namespace; what it printed once it ended.
    std::string Neighbour(App& app, const std::vector<std::string>& words) const {
        std::vector<std::string> command{"python3", CAST_PEERS "/neighbour.py"};
        command.insert(command.end(), words.begin(), words.end());
        Process neighbour(network.InSender(Quoted(command)));
        EXPECT_TRUE(app.Until([&] { return !neighbour.IsRunning(); }, std::chrono::seconds(120))) << words[0];
        EXPECT_EQ(neighbour.Wait(), 0) << neighbour.Errors();
        return Trim(neighbour.Output());
    }

    /// A real control point's description and action, answered within a second.
    void ExpectServedWithinASecond(App& app, const std::string& location) const {
        const std::string took = Neighbour(app, {"timed", location});
        ASSERT_NE(took, "failed");
        EXPECT_LT(std::stod(took), 1.0) << took;
    }

    /// Addresses of the sender's besides its own, `count` of them from `.first` on.
    std::vector<std::string> MoreAddresses(int first, int count) const {
        const std::string subnet = network.SenderAddress().substr(0, network.SenderAddress().rfind('.'));
        std::string commands;
        std::vector<std::string> addresses;
        for (int number = first; number < first + count; ++number) {
            addresses.push_back(subnet + "." + std::to_string(number));
            commands += "ip addr add " + addresses.back() + "/24 dev zcb" + network.HeadsetInterface().substr(3) + ";";
        }
        EXPECT_EQ(Shell(network.InSender("sh -c '" + commands + "'")), "");
        return addresses;
    }
};

std::pair<std::string, std::string> HostAndPort(const std::string& location) {
    const std::string server = location.substr(7, location.find('/', 7) - 7);
    return {server.substr(0, server.rfind(':')), server.substr(server.rfind(':') + 1)};
}

/// Events go only to the subscriber's own host, however the SUBSCRIBE is cut, folded or spelled, and a callback
/// longer than its addresses need is refused; a real subscriber hears every change all the while.
TEST(CastingFront, ACallbackToAnotherHostIsRefusedHoweverTheRequestIsSent) {
    Front front;
    if (!front.network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    ASSERT_TRUE(front.network.EnterHeadset());
    front.rig.Run([&](App& app) {
        const std::string location = Trim(ControlPoint(app, front.network, {"find", "Front"}));
        ASSERT_FALSE(location.empty());
        const std::string own = HostAndPort(location).first;
        Process trap(front.network.InHeadset(Quoted({"python3", CAST_PEERS "/control_point.py", "trap", "9998"})));
        ASSERT_TRUE(app.Until([&] { return trap.Output().find("listening") != std::string::npos; }));
        Process watcher(front.network.InSender(
            Quoted({"python3", CAST_PEERS "/control_point.py", "watch", location, "AVTransport", "60"})));
        ASSERT_TRUE(app.Until([&] { return watcher.Output().find("subscribed") != std::string::npos; }));

        for (const std::string& callback : {std::string("http://127.0.0.1:9998/"), "http://" + own + ":9998/"}) {
            for (const auto& [spelling, status] : {std::pair{"whole", "412"},
                                                   {"split", "412"},
                                                   {"bytes", "412"},
                                                   {"folded", "400"},
                                                   {"spaced", "400"}}) {
                EXPECT_EQ(front.Neighbour(app, {"subscribe", location, "AVTransport", callback, spelling}), status)
                    << spelling << " " << callback;
            }
        }
        // A callback that names the neighbour itself, but at a length no address needs.
        EXPECT_EQ(front.Neighbour(app, {"big", location, "AVTransport", "1", "2000"}), "412");
        const double before = ResidentMegabytes();
        const std::string statuses = front.Neighbour(app, {"big", location, "AVTransport", "100", "1000000"});
        EXPECT_TRUE(statuses == "413" || statuses == "413 closed" || statuses == "closed") << statuses;
        EXPECT_LT(ResidentMegabytes() - before, 20) << before;

        // The user's renderer is as it was: a cast plays, its subscriber hears of it, and nothing went to the trap.
        Call(app, front.network, location, "AVTransport", "SetAVTransportURI", {"CurrentURI=" + front.film});
        EXPECT_TRUE(app.Until([&] { return IsCastPlaying(front.film); }));
        EXPECT_TRUE(app.Until([&] {
            return watcher.Output().find(R"(TransportState val=\"PLAYING\")") != std::string::npos;
        })) << watcher.Output();
        front.ExpectServedWithinASecond(app, location);
        app.Step(30);
        EXPECT_EQ(trap.Output(), "listening\n");
    });
}

/// A control point that waits for "100 Continue" before it sends its action is told to go on, and one whose body
/// would be too large is refused before it sends it.
TEST(CastingFront, AControlPointThatWaitsToSendItsBodyIsToldToGoOn) {
    Front front;
    if (!front.network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    ASSERT_TRUE(front.network.EnterHeadset());
    front.rig.Run([&](App& app) {
        const std::string location = Trim(ControlPoint(app, front.network, {"find", "Front"}));
        ASSERT_FALSE(location.empty());
        EXPECT_EQ(front.Neighbour(app, {"expect", location, "0"}), "100 200");
        EXPECT_EQ(front.Neighbour(app, {"expect", location, "100000"}), "413");
        front.ExpectServedWithinASecond(app, location);
    });
}

/// Many addresses of one neighbour hold connections open, idle or sending a byte now and then: the renderer's
/// server is all the same a second away for a host that holds none.
TEST(CastingFront, ConnectionsHeldFromManyAddressesLeaveOthersServedWithinASecond) {
    Front front;
    if (!front.network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    ASSERT_TRUE(front.network.EnterHeadset());
    const std::vector<std::string> idlers = front.MoreAddresses(10, 38);
    const std::vector<std::string> slow = front.MoreAddresses(50, 38);
    front.rig.Run([&](App& app) {
        const std::string location = Trim(ControlPoint(app, front.network, {"find", "Front"}));
        ASSERT_FALSE(location.empty());
        const auto [host, port] = HostAndPort(location);
        std::vector<std::string> words{"python3", CAST_PEERS "/neighbour.py", "hold", host, port, "300", "0"};
        words.insert(words.end(), idlers.begin(), idlers.end());
        Process idle(front.network.InSender(Quoted(words)));
        words[6] = "1";
        words.resize(7);
        words.insert(words.end(), slow.begin(), slow.end());
        Process slowloris(front.network.InSender(Quoted(words)));
        ASSERT_TRUE(app.Until([&] { return idle.Output().starts_with("holding"); }, std::chrono::seconds(60)));
        ASSERT_TRUE(app.Until([&] { return slowloris.Output().starts_with("holding"); }, std::chrono::seconds(60)));

        for (int round = 0; round < 4; ++round) front.ExpectServedWithinASecond(app, location);
        Call(app, front.network, location, "AVTransport", "SetAVTransportURI", {"CurrentURI=" + front.film});
        EXPECT_TRUE(app.Until([&] { return IsCastPlaying(front.film); }));
        EXPECT_EQ(Call(app, front.network, location, "AVTransport", "GetTransportInfo")["CurrentTransportState"],
                  "PLAYING");
        EXPECT_TRUE(idle.IsRunning() && slowloris.IsRunning());
    });
}

/// Anyone on the headset may tell the UPnP stack to stop: it is back within about a second, on the port that the
/// network knew, while a neighbour holds connections to that port, and the cast plays on.
TEST(CastingFront, AStoppedStackIsBackOnItsPortWithinASecond) {
    Front front;
    if (!front.network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    ASSERT_TRUE(front.network.EnterHeadset());
    const std::vector<std::string> holders = front.MoreAddresses(10, 6);
    front.rig.Run([&](App& app) {
        const std::string location = Trim(ControlPoint(app, front.network, {"find", "Front"}));
        ASSERT_FALSE(location.empty());
        const auto [host, port] = HostAndPort(location);
        std::vector<std::string> words{"python3", CAST_PEERS "/neighbour.py", "hold", host, port, "48", "0"};
        words.insert(words.end(), holders.begin(), holders.end());
        Process holder(front.network.InSender(Quoted(words)));
        ASSERT_TRUE(app.Until([&] { return holder.Output().starts_with("holding"); }, std::chrono::seconds(60)));
        Call(app, front.network, location, "AVTransport", "SetAVTransportURI", {"CurrentURI=" + front.film});
        ASSERT_TRUE(app.Until([&] { return IsCastPlaying(front.film); }));

        const std::string stops = Shell(front.network.InHeadset("ss -H -uln src 127.0.0.1"));
        std::string ports;
        for (std::size_t at = stops.find("127.0.0.1:"); at != std::string::npos; at = stops.find("127.0.0.1:", at + 1))
            ports += " " + stops.substr(at + 10, stops.find_first_of(" \n", at) - at - 10);
        ASSERT_FALSE(ports.empty());
        const auto stoppedAt = std::chrono::steady_clock::now();
        Shell(front.network.InHeadset(
            "python3 -c \"import socket,sys; s=socket.socket(socket.AF_INET,socket.SOCK_DGRAM); "
            "[s.sendto(b'ShutDown\\0', ('127.0.0.1', int(p))) for p in sys.argv[1:]]\"" +
            ports));
        // Served again, at the same address: the stack stopped, and started again behind the same port.
        ASSERT_TRUE(app.Until([] {
            return ReadFile(LogHelper::LogPath()).find("lost its interface or its server") != std::string::npos;
        }));
        bool served = false;
        for (int tries = 0; tries < 200 && !served; ++tries)
            served = front.Neighbour(app, {"timed", location}) != "failed";
        ASSERT_TRUE(served);
        const auto back = std::chrono::steady_clock::now() - stoppedAt;
        EXPECT_LT(back, std::chrono::milliseconds(1500)) << ReadFile(LogHelper::LogPath());
        EXPECT_EQ(Trim(ControlPoint(app, front.network, {"find", "Front"})), location);
        EXPECT_EQ(Call(app, front.network, location, "AVTransport", "GetTransportInfo")["CurrentTransportState"],
                  "PLAYING");
        EXPECT_TRUE(IsCastPlaying(front.film));
        EXPECT_TRUE(holder.IsRunning());
    });
}

}  // namespace
}  // namespace test
