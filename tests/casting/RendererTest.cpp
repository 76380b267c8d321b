// The DLNA renderer of the real program, cast to by a control point of ours across a private network.

#include <gtest/gtest.h>
#include <netdb.h>
#include <signal.h>

#include "casting/CastNetwork.h"
#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/records/CastRecords.h"
#include "pcserver/cast/MediaRenderer.h"
#include "platform/native/dlna/UpnpStack.h"
#include "platform/net/PeerAddress.h"
#include "playback/environment/ScreenFadeScript.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shares/dlna/DLNAManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/MainProcedure.h"
#include "support/Files.h"
#include "textentry/ZorVixKeyboardManager.h"

namespace test {
namespace {

using namespace RidizuZO;

const char Metadata[] =
    R"(<DIDL-Lite xmlns="urn:schemas-upnp-org:metadata-1-0/DIDL-Lite/" xmlns:d="http://purl.org/dc/elements/1.1/" )"
    R"(xmlns:upnp="urn:schemas-upnp-org:metadata-1-0/upnp/"><item id="1" parentID="0" restricted="1">)"
    R"(<d:title>Evening &amp; Film</d:title><upnp:class>object.item.videoItem</upnp:class></item></DIDL-Lite>)";

void TypeOnTheKeyboard(const std::string& text) {
    for (const char key : text)
        ZorVixKeyboardManager::Singleton()->OnVRKeyboardButtonClick.Raise(std::u16string(1, key));
}

std::string Trim(const std::string& text) {
    const auto start = text.find_first_not_of(" \r\n");
    return start == std::string::npos ? "" : text.substr(start, text.find_last_not_of(" \r\n") - start + 1);
}

VideoPlayerCtrl& Player() {
    return *VideoPlayerCtrl::Singleton();
}

bool IsCastPlaying(const std::string& url) {
    const MediaPtr& current = Player().CurrentMediaFileInfo();
    return current && current->Is<DlnaCastVideoFileInfo>() && current->PathOrUrl == url &&
           Player().CurrentState() == VideoplayerState::PLAYING;
}

std::string Udn(const std::filesystem::path& data) {
    const std::string text = ReadFile(data / "private" / "MediaRenderer" / "description.xml");
    const auto start = text.find("<UDN>");
    return start == std::string::npos ? "" : text.substr(start + 5, text.find("</UDN>") - start - 5);
}

/// A name of the hosts file that the resolver reads as this machine, though its text does not say so.
std::optional<std::string> NameOfThisMachine() {
    for (const char* name : {"runsc", "ip6-localhost", "ip6-loopback", "vm"}) {
        if (platform::peer::IsThisMachine(name)) continue;
        addrinfo hints{};
        hints.ai_flags = AI_NUMERICSERV;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(name, "80", &hints, &found) != 0) continue;
        const bool isHere = platform::peer::IsThisMachine(platform::peer::Numeric(found->ai_addr));
        freeaddrinfo(found);
        if (isHere) return name;
    }
    return std::nullopt;
}

/// The phone serves the film that it casts.
struct Fixture {
    CastNetwork network;
    TempFolder files;
    std::string film = "http://" + network.SenderAddress() + ":8631/film.mp4";
    std::unique_ptr<Process> server;

    Fixture() {
        Ffmpeg("-f lavfi -i testsrc=size=320x180:rate=25 -f lavfi -i sine=f=440 -t 180 -pix_fmt yuv420p -c:a aac",
               files / "film.mp4");
        // Inside the namespace the port is the test's own.
        server = std::make_unique<Process>(
            network.InSender(Quoted({"python3", CAST_PEERS "/control_point.py", "serve", (files / "film.mp4").string(),
                                     "8631", network.SenderAddress()})));
    }
};

/// The whole road: the user allows casting under a name of their own, a phone finds the headset by it, casts a film
/// and drives it, and the renderer answers as the player stands.
TEST(Casting, AControlPointFindsTheHeadsetByItsTypedNameAndDrivesTheFilm) {
    Fixture fixture;
    const CastNetwork& network = fixture.network;
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    ASSERT_TRUE(network.EnterHeadset());
    const std::string film = fixture.film;

    AppRig rig;
    // uxplay starts too, and must not reach a responder of the machine's, which would announce it beyond the test.
    rig.beforeStart = [] { setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zorvix-bus", 1); };
    rig.Run([&](App& app) {
        MainProcedure::Singleton()->IsSubAccount = false;
        app.Click("GlobalSettingButton");
        app.Click("GeneralPageButton");
        app.Click("GlobalSetting/Casting");
        ASSERT_TRUE(App::Shows("CastingPannel"));
        EXPECT_FALSE(PlayerPrefsSetting::GetIsAllowDlnaCasting());  // Not before a name is given.
        TypeOnTheKeyboard("A&B");
        app.Click("CastingNameSure");
        EXPECT_TRUE(PlayerPrefsSetting::GetIsAllowDlnaCasting());
        EXPECT_EQ(PlayerPrefsSetting::GetDlnaCastDeviceName(), "A&B");
        EXPECT_NE(ReadFile(MediaRenderer::DescriptionFile()).find("<friendlyName>A&amp;B</friendlyName>"),
                  std::string::npos);

        const std::string location = Trim(ControlPoint(app, network, {"find", "A&B"}));
        ASSERT_FALSE(location.empty());
        EXPECT_EQ(Call(app, network, location, "AVTransport", "GetTransportInfo")["CurrentTransportState"],
                  "NO_MEDIA_PRESENT");

        // Controllers send Play right after the address: the film opens and plays, it does not pause.
        Call(app, network, location, "AVTransport", "SetAVTransportURI",
             {"CurrentURI=" + film, std::string("CurrentURIMetaData=") + Metadata});
        Call(app, network, location, "AVTransport", "Play", {"Speed=1"});
        ASSERT_TRUE(app.Until([&] { return IsCastPlaying(film); }));
        EXPECT_EQ(Player().CurrentMediaFileInfo()->FileName(), "Evening & Film");
        EXPECT_FALSE(InterfaceAnimation::Singleton()->IsInHomeInterface());
        EXPECT_EQ(Call(app, network, location, "AVTransport", "GetTransportInfo")["CurrentTransportState"], "PLAYING");

        Call(app, network, location, "AVTransport", "Seek", {"Unit=REL_TIME", "Target=0:01:30"});
        ASSERT_TRUE(app.Until([] { return Player().CurrentPositionDouble() >= 90; }));
        EXPECT_LT(Player().CurrentPositionDouble(), 100);
        const nlohmann::json position = Call(app, network, location, "AVTransport", "GetPositionInfo");
        EXPECT_EQ(position["TrackURI"], film);
        EXPECT_EQ(position["TrackDuration"], "0:03:00");
        EXPECT_EQ(position["RelTime"].get<std::string>().substr(0, 6), "0:01:3");

        for (const auto& [desired, level] : {std::pair{100, 15}, {50, 7}, {6, 0}, {50, 7}}) {
            Call(app, network, location, "RenderingControl", "SetVolume", {"DesiredVolume=" + std::to_string(desired)});
            EXPECT_TRUE(app.Until([&] { return Player().GetAndroidVolume() == level; })) << desired;
            EXPECT_EQ(Call(app, network, location, "RenderingControl", "GetVolume")["CurrentVolume"],
                      std::to_string(desired));
        }
        // An un-mute gives back the level from before the mute.
        Call(app, network, location, "RenderingControl", "SetMute", {"DesiredMute=1"});
        EXPECT_TRUE(app.Until([] { return Player().GetAndroidVolume() == 0; }));
        EXPECT_EQ(Call(app, network, location, "RenderingControl", "GetMute")["CurrentMute"], "1");
        Call(app, network, location, "RenderingControl", "SetMute", {"DesiredMute=0"});
        EXPECT_TRUE(app.Until([] { return Player().GetAndroidVolume() == 7; }));

        // Pause only pauses and Play only plays, however often they come; subscribers hear of each change.
        Process watcher(network.InSender(
            Quoted({"python3", CAST_PEERS "/control_point.py", "watch", location, "AVTransport", "30"})));
        ASSERT_TRUE(app.Until([&] { return watcher.Output().find("subscribed") != std::string::npos; }));
        for (const char* action : {"Pause", "Pause"}) {
            Call(app, network, location, "AVTransport", action);
            EXPECT_TRUE(app.Until([] { return Player().CurrentState() == VideoplayerState::PAUSED; })) << action;
        }
        EXPECT_EQ(Call(app, network, location, "AVTransport", "GetTransportInfo")["CurrentTransportState"],
                  "PAUSED_PLAYBACK");
        for (const char* action : {"Play", "Play"}) {
            Call(app, network, location, "AVTransport", action, {"Speed=1"});
            EXPECT_TRUE(app.Until([&] { return IsCastPlaying(film); })) << action;
        }
        EXPECT_TRUE(app.Until([&] {
            const std::string heard = watcher.Output();
            const auto paused = heard.find(R"(TransportState val=\"PAUSED_PLAYBACK\")");
            return paused != std::string::npos &&
                   heard.find(R"(TransportState val=\"PLAYING\")", paused) != std::string::npos;
        })) << watcher.Output();

        // The watchdog that restarts the search for media servers leaves the renderer and its cast alone.
        DLNAManager::Restart();
        EXPECT_EQ(Call(app, network, location, "AVTransport", "GetTransportInfo")["CurrentTransportState"], "PLAYING");
        EXPECT_TRUE(IsCastPlaying(film));

        // Anyone on the network may cast: a local file, or a server of the headset's own, is refused with the fault
        // of a resource that is not there; the headset calls none of them and plays on as it was.
        const std::string headset = Trim(Shell(network.InHeadset("ip -4 -o addr show scope global")));
        const std::string own =
            headset.substr(headset.find("inet ") + 5, headset.find('/') - headset.find("inet ") - 5);
        Process trap(network.InHeadset(Quoted({"python3", CAST_PEERS "/control_point.py", "trap", "9999"})));
        ASSERT_TRUE(app.Until([&] { return trap.Output().find("listening") != std::string::npos; }));
        // Nor are events sent anywhere but to the subscriber's own host.
        for (const std::string& callback : {std::string("http://127.0.0.1:9999/"), "http://" + own + ":9999/"}) {
            EXPECT_EQ(Trim(ControlPoint(app, network, {"subscribe", location, "AVTransport", callback})), "412")
                << callback;
        }
        for (const std::string& refused :
             {std::string("file:///etc/passwd"), std::string("http://127.0.0.1:9999/signOut"),
              std::string("rtsp://127.0.0.1:9999/"), std::string("http://localhost:9999/"),
              std::string("HTTP://LocalHost.:9999/"), std::string("http://127.1:9999/"),
              std::string("http://2130706433:9999/"), std::string("http://[::1]:9999/"),
              std::string("http://[::ffff:127.0.0.1]:9999/"), std::string("http://0.0.0.0:9999/"),
              std::string("http://user@127.0.0.1:9999/"), "http://" + own + ":9999/"}) {
            EXPECT_EQ(Call(app, network, location, "AVTransport", "SetAVTransportURI", {"CurrentURI=" + refused}),
                      nlohmann::json({{"error", 716}}))
                << refused;
        }
        for (const auto& [service, action] : {std::pair{"AVTransport", "Frobnicate"},
                                              {"RenderingControl", "SetAVTransportURI"},
                                              {"AVTransport", "SetVolume"}}) {
            EXPECT_EQ(Call(app, network, location, service, action, {"CurrentURI=file:///etc/passwd"}),
                      nlohmann::json({{"error", 401}}))
                << service << " " << action;
        }
        app.Step(30);
        EXPECT_TRUE(IsCastPlaying(film));
        EXPECT_EQ(Call(app, network, location, "AVTransport", "GetMediaInfo")["CurrentURI"], film);
        EXPECT_EQ(trap.Output(), "listening\n");

        Call(app, network, location, "AVTransport", "Stop");
        EXPECT_TRUE(app.Until([] { return Player().CurrentState() != VideoplayerState::PLAYING; }));
        EXPECT_TRUE(app.Until([&] {
            return Call(app, network, location, "AVTransport", "GetTransportInfo")["CurrentTransportState"] ==
                   "STOPPED";
        }));
        app.Step(100);  // Past the player's report of the end of the stopped stream.
        EXPECT_FALSE(InterfaceAnimation::Singleton()->IsInHomeInterface());  // The play interface stays.
    });
    const std::string udn = Udn(rig.Data());
    ASSERT_FALSE(udn.empty());

    // Casting stays allowed, and the headset is the same device to the network after a restart.
    rig.Run([&](App& app) {
        const std::string location = Trim(ControlPoint(app, network, {"find", "A&B"}));
        ASSERT_FALSE(location.empty());
        EXPECT_EQ(Udn(rig.Data()), udn);
        const std::string served =
            ControlPoint(app, network, {"call", location, "ConnectionManager", "GetProtocolInfo"});
        EXPECT_NE(served.find("http-get:*:video/mp4:*"), std::string::npos);
    });
}

/// A control point on the headset itself may cast what the headset serves on its loopback.
TEST(Casting, TheHeadsetItselfMayCastFromItsLoopback) {
    Fixture fixture;
    const CastNetwork& network = fixture.network;
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    ASSERT_TRUE(network.EnterHeadset());
    Process server(network.InHeadset(Quoted({"python3", CAST_PEERS "/control_point.py", "serve",
                                             (fixture.files / "film.mp4").string(), "8633", "127.0.0.1"})));
    const std::string film = "http://127.0.0.1:8633/film.mp4";
    const auto here = [&](App& app, const std::vector<std::string>& words) {
        std::vector<std::string> command{"python3", CAST_PEERS "/control_point.py"};
        command.insert(command.end(), words.begin(), words.end());
        Process point(network.InHeadset(Quoted(command)));
        EXPECT_TRUE(app.Until([&] { return !point.IsRunning(); }, std::chrono::seconds(40)));
        EXPECT_EQ(point.Wait(), 0) << point.Errors();
        return Trim(point.Output());
    };

    AppRig rig;
    rig.beforeStart = [] {
        setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zorvix-bus", 1);
        PlayerPrefsSetting::SetIsAllowDlnaCasting(true);
        PlayerPrefsSetting::SetDlnaCastDeviceName("Here");
    };
    rig.Run([&](App& app) {
        const std::string location = here(app, {"find", "Here"});
        ASSERT_FALSE(location.empty());
        EXPECT_EQ(here(app, {"call", location, "AVTransport", "SetAVTransportURI", "CurrentURI=" + film}), "{}");
        EXPECT_TRUE(app.Until([&] { return IsCastPlaying(film); }));
    });
}

/// A stock control point from npm, as shipped: its HTTP agent keeps each connection for the next action.
TEST(Casting, AStockControlPointThatKeepsItsConnectionsDrivesTheFilm) {
    Fixture fixture;
    const CastNetwork& network = fixture.network;
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    ASSERT_TRUE(network.EnterHeadset());
    AppRig rig;
    rig.beforeStart = [] {
        setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zorvix-bus", 1);
        PlayerPrefsSetting::SetIsAllowDlnaCasting(true);
        PlayerPrefsSetting::SetDlnaCastDeviceName("Stock");
    };
    rig.Run([&](App& app) {
        const std::string location = Trim(ControlPoint(app, network, {"find", "Stock"}));
        ASSERT_FALSE(location.empty());
        Process stock(network.InSender(Quoted({"node", CAST_PEERS "/node/drive.js", location, fixture.film})));
        ASSERT_TRUE(app.Until([&] { return !stock.IsRunning(); }, std::chrono::seconds(120)));
        EXPECT_EQ(stock.Wait(), 0) << stock.Errors();
        EXPECT_EQ(stock.Output(), "load ok\npause ok\nplay ok\nseek ok\nvolume ok\nstop ok\n");
        EXPECT_NE(Player().CurrentState(), VideoplayerState::PLAYING);
    });
}

/// One host of the network opens connections to the renderer and leaves them idle: the headset still answers the
/// phone of another.
TEST(Casting, IdleConnectionsOfOneHostLeaveTheRendererAnsweringOthers) {
    Fixture fixture;
    const CastNetwork& network = fixture.network;
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    ASSERT_TRUE(network.EnterHeadset());
    const std::string subnet = network.SenderAddress().substr(0, network.SenderAddress().rfind('.'));
    const std::string idler = subnet + ".3";
    ASSERT_EQ(Shell(network.InSender("ip addr add " + idler + "/24 dev zcb" + network.HeadsetInterface().substr(3))),
              "");
    AppRig rig;
    rig.beforeStart = [] {
        setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zorvix-bus", 1);
        PlayerPrefsSetting::SetIsAllowDlnaCasting(true);
        PlayerPrefsSetting::SetDlnaCastDeviceName("Busy");
    };
    rig.Run([&](App& app) {
        const std::string location = Trim(ControlPoint(app, network, {"find", "Busy"}));
        ASSERT_FALSE(location.empty());
        const std::string server = location.substr(7, location.find('/', 7) - 7);
        const std::string host = server.substr(0, server.rfind(':'));
        const std::string port = server.substr(server.rfind(':') + 1);
        Process idle(network.InSender(
            Quoted({"python3", "-c",
                    "import socket,sys,time\n"
                    "held=[]\n"
                    "for _ in range(150):\n"
                    "  try: held.append(socket.create_connection((sys.argv[1],int(sys.argv[2])),5,(sys.argv[3],0)))\n"
                    "  except OSError: pass\n"
                    "print('holding',flush=True)\n"
                    "time.sleep(600)",
                    host, port, idler})));
        ASSERT_TRUE(app.Until([&] { return idle.Output() == "holding\n"; }, std::chrono::seconds(60)));
        Call(app, network, location, "AVTransport", "SetAVTransportURI", {"CurrentURI=" + fixture.film});
        EXPECT_TRUE(app.Until([&] { return IsCastPlaying(fixture.film); }));
        EXPECT_EQ(Call(app, network, location, "AVTransport", "GetTransportInfo")["CurrentTransportState"], "PLAYING");
    });
}

/// A headset whose network comes after the app started is found, and cast to, once it does; and a stop that anyone
/// on the headset can ask of the UPnP stack only makes it start again.
TEST(Casting, TheRendererFollowsTheNetworkThatComesLateAndAStackThatStops) {
    Fixture fixture;
    const CastNetwork& network = fixture.network;
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    ASSERT_TRUE(network.EnterHeadset());
    const std::string link = network.HeadsetInterface();
    ASSERT_EQ(Shell(network.InHeadset("ip link set " + link + " down")), "");

    AppRig rig;
    rig.beforeStart = [] {
        setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zorvix-bus", 1);
        PlayerPrefsSetting::SetIsAllowDlnaCasting(true);
        PlayerPrefsSetting::SetDlnaCastDeviceName("Late");
    };
    rig.Run([&](App& app) {
        app.Step(60);  // Started with loopback alone.
        // The link comes up with its IPv6 address still tentative for a while, as a Wi-Fi that joins does.
        Shell(network.InHeadset("ip link set " + link + " up multicast on; ip route add 224.0.0.0/4 dev " + link));
        const auto cameAt = std::chrono::steady_clock::now();
        std::string location = Trim(ControlPoint(app, network, {"find", "Late", "15"}));
        ASSERT_FALSE(location.empty()) << ReadFile(LogHelper::LogPath());
        EXPECT_LT(std::chrono::steady_clock::now() - cameAt, std::chrono::seconds(15));
        Call(app, network, location, "AVTransport", "SetAVTransportURI", {"CurrentURI=" + fixture.film});
        ASSERT_TRUE(app.Until([&] { return IsCastPlaying(fixture.film); }));

        // The stack's stop socket takes a word from anyone on this machine.
        const std::string stops = Shell(network.InHeadset("ss -H -uln src 127.0.0.1"));
        ASSERT_FALSE(stops.empty());
        std::string ports;
        for (std::size_t at = stops.find("127.0.0.1:"); at != std::string::npos; at = stops.find("127.0.0.1:", at + 1))
            ports += " " + stops.substr(at + 10, stops.find_first_of(" \n", at) - at - 10);
        Shell(
            network.InHeadset("python3 -c \"import socket,sys; s=socket.socket(socket.AF_INET,socket.SOCK_DGRAM); "
                              "[s.sendto(b'ShutDown\\0', ('127.0.0.1', int(p))) for p in sys.argv[1:]]\"" +
                              ports));
        location = Trim(ControlPoint(app, network, {"find", "Late", "15"}));
        ASSERT_FALSE(location.empty()) << ReadFile(LogHelper::LogPath());
        EXPECT_EQ(Call(app, network, location, "AVTransport", "GetTransportInfo")["CurrentTransportState"], "PLAYING");

        // The link goes, and comes back: the stack starts again on it, and the headset is cast to as before.
        Shell(network.InHeadset("ip link set " + link + " down"));
        ASSERT_TRUE(app.Until([] { return !platform::dlna::UpnpStack::Instance().IsRunning(); }));
        Shell(network.InHeadset("ip link set " + link + " up multicast on; ip route add 224.0.0.0/4 dev " + link));
        location = Trim(ControlPoint(app, network, {"find", "Late", "15"}));
        ASSERT_FALSE(location.empty()) << ReadFile(LogHelper::LogPath());
        Call(app, network, location, "AVTransport", "SetAVTransportURI", {"CurrentURI=" + fixture.film});
        EXPECT_TRUE(app.Until([&] { return IsCastPlaying(fixture.film); }));
    });
}

/// A film whose index lies at its end, from a server that sends every request the whole file: the player cannot reach
/// the index without a range and tells the headset's user. The control point, which heard 200 for the address and
/// for Play, hears of it too, in the transport's status, through its query and its events; until it casts another.
TEST(Casting, ACastThatCannotPlayIsReportedToTheControlPoint) {
    Fixture fixture;
    const CastNetwork& network = fixture.network;
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    ASSERT_TRUE(network.EnterHeadset());
    Process phone(network.InSender(Quoted({"python3", CAST_PEERS "/control_point.py", "serve",
                                           (fixture.files / "film.mp4").string(), "8633", "", "0", "noranges"})));
    const std::string unplayable = "http://" + network.SenderAddress() + ":8633/film.mp4";

    AppRig rig;
    rig.beforeStart = [] {
        setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zorvix-bus", 1);
        PlayerPrefsSetting::SetIsAllowDlnaCasting(true);
        PlayerPrefsSetting::SetDlnaCastDeviceName("Den");
    };
    rig.Run([&](App& app) {
        const std::string location = Trim(ControlPoint(app, network, {"find", "Den"}));
        ASSERT_FALSE(location.empty());
        Process watcher(network.InSender(
            Quoted({"python3", CAST_PEERS "/control_point.py", "watch", location, "AVTransport", "60"})));
        ASSERT_TRUE(app.Until([&] { return watcher.Output().find("subscribed") != std::string::npos; }));
        const auto status = [&] { return Call(app, network, location, "AVTransport", "GetTransportInfo"); };
        EXPECT_EQ(status()["CurrentTransportStatus"], "OK");

        EXPECT_EQ(Call(app, network, location, "AVTransport", "SetAVTransportURI", {"CurrentURI=" + unplayable}),
                  nlohmann::json::object());
        EXPECT_EQ(Call(app, network, location, "AVTransport", "Play", {"Speed=1"}), nlohmann::json::object());
        ASSERT_TRUE(app.Until([&] { return status()["CurrentTransportStatus"] == "ERROR_OCCURRED"; },
                              std::chrono::seconds(60)));
        EXPECT_EQ(status()["CurrentTransportState"], "STOPPED");
        EXPECT_TRUE(InterfaceAnimation::Singleton()->IsInHomeInterface());
        EXPECT_TRUE(app.Until([&] {
            return watcher.Output().find(R"(TransportStatus val=\"ERROR_OCCURRED\")") != std::string::npos;
        })) << watcher.Output();

        // A film that plays clears it.
        Call(app, network, location, "AVTransport", "SetAVTransportURI", {"CurrentURI=" + fixture.film});
        Call(app, network, location, "AVTransport", "Play", {"Speed=1"});
        ASSERT_TRUE(app.Until([&] { return IsCastPlaying(fixture.film); }));
        const nlohmann::json playing = status();
        EXPECT_EQ(playing["CurrentTransportState"], "PLAYING");
        EXPECT_EQ(playing["CurrentTransportStatus"], "OK");
    });
}

/// A phone that casts again while the headset is on its way home from a cast that it could not play: the second
/// film, accepted, plays and stays in the play interface.
TEST(Casting, AFilmCastWhileTheHeadsetGoesHomeFromAFailedCastPlays) {
    Fixture fixture;
    const CastNetwork& network = fixture.network;
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    ASSERT_TRUE(network.EnterHeadset());
    const std::string nowhere = "http://" + network.SenderAddress() + ":8639/film.mp4";  // Nothing listens there.

    AppRig rig;
    rig.beforeStart = [] {
        setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zorvix-bus", 1);
        PlayerPrefsSetting::SetIsAllowDlnaCasting(true);
        PlayerPrefsSetting::SetDlnaCastDeviceName("Den");
    };
    rig.Run([&](App& app) {
        const auto& shell = *InterfaceAnimation::Singleton();
        const std::string location = Trim(ControlPoint(app, network, {"find", "Den"}));
        ASSERT_FALSE(location.empty());
        Call(app, network, location, "AVTransport", "SetAVTransportURI", {"CurrentURI=" + nowhere});
        ASSERT_TRUE(app.Until([&] { return !shell.IsInHomeInterface() && ScreenFadeScript::Singleton()->Alpha() > 0; }))
            << "The failed cast did not start for home";

        // The renderer answers from its own thread, so the headset runs no frame while the phone casts again.
        Process again(network.InSender(Quoted({"python3", CAST_PEERS "/control_point.py", "call", location,
                                               "AVTransport", "SetAVTransportURI", "CurrentURI=" + fixture.film})));
        ASSERT_EQ(again.Wait(), 0) << again.Errors();
        EXPECT_EQ(nlohmann::json::parse(again.Output(), nullptr, false), nlohmann::json::object());
        app.Advance(1);
        ASSERT_FALSE(shell.IsInHomeInterface());
        ASSERT_TRUE(app.Until([&] { return IsCastPlaying(fixture.film); }));
        ASSERT_TRUE(app.Until([] { return Player().CurrentPosition() > 2; }));
        EXPECT_TRUE(IsCastPlaying(fixture.film));
        EXPECT_FALSE(shell.IsInHomeInterface());
        EXPECT_EQ(ScreenFadeScript::Singleton()->Alpha(), 0);
        EXPECT_EQ(Call(app, network, location, "AVTransport", "GetTransportInfo")["CurrentTransportState"], "PLAYING");
    });
}

/// A cast that passes the address check but leads back to the headset: a redirect to its loopback or its own
/// address, over HTTP or from an RTSP server, a list whose entries name its loopback, a name that resolves to it.
/// None of them reaches the headset's servers, whatever proxies the environment lets the player go round, and the
/// phone's own films, over HTTP, HLS and RTSP, and through an
/// RTSP redirect to another machine, play at once after them.
TEST(Casting, NothingThatACastLeadsToReachesTheHeadsetItself) {
    Fixture fixture;
    const CastNetwork& network = fixture.network;
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    ASSERT_TRUE(network.EnterHeadset());
    const std::string headset = Trim(Shell(network.InHeadset("ip -4 -o addr show scope global")));
    const std::string own = headset.substr(headset.find("inet ") + 5, headset.find('/') - headset.find("inet ") - 5);
    Process trap(network.InHeadset(Quoted({"python3", CAST_PEERS "/control_point.py", "trap", "9999"})));
    Process lure(network.InSender(Quoted({"python3", CAST_PEERS "/control_point.py", "lure", "8634", ""})));
    const std::string neighbour = "http://" + network.SenderAddress() + ":8634";
    Process rtspLure(
        network.InSender(Quoted({"python3", CAST_PEERS "/rtsp.py", "moved", "8636", network.SenderAddress()})));
    const std::string rtspNeighbour = "rtsp://" + network.SenderAddress() + ":8636";
    Process camera(network.InSender(
        Quoted({"/usr/bin/python3", CAST_PEERS "/rtsp.py", "serve", "8637", network.SenderAddress()})));
    const std::string cameraFilm = "rtsp://" + network.SenderAddress() + ":8637/film";
    const TempFolder hls;
    Ffmpeg("-f lavfi -i testsrc=size=320x180:rate=25 -t 30 -pix_fmt yuv420p -f hls -hls_time 4 -hls_list_size 0",
           hls / "list.m3u8");
    Process phone(network.InSender(Quoted(
        {"python3", CAST_PEERS "/control_point.py", "serve", hls.Path().string(), "8635", network.SenderAddress()})));
    const std::string list = "http://" + network.SenderAddress() + ":8635/list.m3u8";
    struct Cast {
        std::string address;
        const Process* server;  ///< Which of the neighbour's servers is asked, and what it prints then.
        std::string asked;
    };
    std::vector<Cast> casts{
        {neighbour + "/moved?to=http://127.0.0.1:9999/film.mp4", &lure, "asked /moved"},
        {neighbour + "/moved?to=http://[::1]:9999/film.mp4", &lure, "asked /moved"},
        {neighbour + "/moved?to=http://" + own + ":9999/film.mp4", &lure, "asked /moved"},
        {neighbour + "/moved?to=https://127.0.0.1:9999/film.mp4", &lure, "asked /moved"},
        {neighbour + "/list.m3u8?to=http://127.0.0.1:9999/segment.ts", &lure, "asked /list.m3u8"},
        {neighbour + "/list.m3u?to=http://127.0.0.1:9999/film.mp4", &lure, "asked /list.m3u"},
        {neighbour + "/list.m3u?to=ftp://127.0.0.1:9999/film.mp4", &lure, "asked /list.m3u"},
        {neighbour + "/list.pls?to=http://127.0.0.1:9999/film.mp4", &lure, "asked /list.pls"},
        {rtspNeighbour + "/film?to=rtsp://127.0.0.1:9999/film", &rtspLure, "asked OPTIONS"},
        {rtspNeighbour + "/film?to=rtsp://[::1]:9999/film", &rtspLure, "asked OPTIONS"},
        {rtspNeighbour + "/film?to=rtsp://" + own + ":9999/film", &rtspLure, "asked OPTIONS"},
        {rtspNeighbour + "/film?to=http://127.0.0.1:9999/film", &rtspLure, "asked OPTIONS"},
    };
    if (const auto name = NameOfThisMachine()) casts.push_back({"http://" + *name + ":9999/film.mp4", nullptr, ""});

    AppRig rig;
    rig.beforeStart = [&own] {
        setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zorvix-bus", 1);
        PlayerPrefsSetting::SetIsAllowDlnaCasting(true);
        PlayerPrefsSetting::SetDlnaCastDeviceName("Hall");
        // As many a desktop sets it, for a proxy that the player must not be let round, with a server of the
        // user's that is kept from the proxy and a pattern of digits that takes 127.0.0.1 too.
        for (const char* name : {"no_proxy", "NO_PROXY"})
            setenv(name, ("nas.example,localhost,127.0.0.1,0.1,::1,10.1.2.3," + own).c_str(), 1);
    };
    rig.Run([&](App& app) {
        ASSERT_TRUE(app.Until([&] { return trap.Output().find("listening") != std::string::npos; }));
        ASSERT_TRUE(app.Until([&] { return camera.Output().find("serving") != std::string::npos; })) << camera.Errors();
        const std::string location = Trim(ControlPoint(app, network, {"find", "Hall"}));
        ASSERT_FALSE(location.empty());
        for (const auto& cast : casts) {
            const std::size_t asked = cast.server != nullptr ? cast.server->Output().size() : 0;
            EXPECT_EQ(Call(app, network, location, "AVTransport", "SetAVTransportURI", {"CurrentURI=" + cast.address}),
                      nlohmann::json::object())
                << cast.address;
            // The headset takes the cast and tries it, and the player gives up on it.
            EXPECT_TRUE(app.Until([&] {
                return cast.server == nullptr || cast.server->Output().find(cast.asked, asked) != std::string::npos;
            })) << cast.address;
            // A cast that cannot be played ends at home.
            EXPECT_TRUE(app.Until([] {
                return InterfaceAnimation::Singleton()->IsInHomeInterface() && !Player().CurrentMediaFileInfo();
            })) << cast.address;
            EXPECT_EQ(trap.Output(), "listening\n") << cast.address;
        }
        // The phone's own film, cast right after, plays from the phone, and so do its HLS list, its camera's RTSP
        // and a redirect to that.
        for (const std::string& film : {fixture.film, list, cameraFilm, rtspNeighbour + "/film?to=" + cameraFilm}) {
            EXPECT_EQ(Call(app, network, location, "AVTransport", "SetAVTransportURI", {"CurrentURI=" + film}),
                      nlohmann::json::object());
            const auto start = std::chrono::steady_clock::now();
            EXPECT_TRUE(app.Until([&] { return IsCastPlaying(film); })) << film;
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << film;
            app.Step(30);
        }
        EXPECT_EQ(trap.Output(), "listening\n");
        // What names other machines still keeps their films from the proxy.
        EXPECT_STREQ(std::getenv("no_proxy"), "nas.example,10.1.2.3");
    });
}

/// A phone that serves the film it casts, and dies mid-film: the player stops cleanly and home is back.
TEST(Casting, WhenThePhoneThatServesTheFilmDiesThePlayerStopsAndGoesHome) {
    Fixture fixture;
    const CastNetwork& network = fixture.network;
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    ASSERT_TRUE(network.EnterHeadset());
    // Slow enough that the player cannot have it all before the phone dies.
    Process phone(network.InSender(Quoted({"python3", CAST_PEERS "/control_point.py", "serve",
                                           (fixture.files / "film.mp4").string(), "8632", "", "60000"})));
    const std::string film = "http://" + network.SenderAddress() + ":8632/film.mp4";

    AppRig rig;
    rig.beforeStart = [] {
        setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zorvix-bus", 1);
        PlayerPrefsSetting::SetIsAllowDlnaCasting(true);
        PlayerPrefsSetting::SetDlnaCastDeviceName("Den");
    };
    rig.Run([&](App& app) {
        const std::string location = Trim(ControlPoint(app, network, {"find", "Den"}));
        ASSERT_FALSE(location.empty());
        Call(app, network, location, "AVTransport", "SetAVTransportURI", {"CurrentURI=" + film});
        Call(app, network, location, "AVTransport", "Play", {"Speed=1"});
        ASSERT_TRUE(app.Until([&] { return IsCastPlaying(film); }));
        phone.Signal(SIGKILL);
        EXPECT_TRUE(app.Until([] { return InterfaceAnimation::Singleton()->IsInHomeInterface(); }));
        EXPECT_TRUE(app.Until([] { return !Player().CurrentMediaFileInfo(); }));
    });
}

}  // namespace
}  // namespace test
