/*
 * Tests the link to older PC programs from the text of single packets up to the browser's
 * channels. The packet and record tests compare exact text, since the other side depends on its
 * form. The session tests start a real socket.io server as a child process, pump frames so that
 * socket events are delivered, and read the server's log to see what reached it. The search uses
 * fixed ports and broadcasts, so its tests run themselves again in a network namespace; the outer
 * run only checks the exit status of the inner one.
 */
#include <gmock/gmock.h>
#include <sys/wait.h>

#include "browser/BrowserRig.h"
#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "pcserver/OldQuillcastManager.h"
#include "pcserver/legacy/LegacyCommands.h"
#include "pcserver/legacy/QuillcastWebScocketModel.h"
#include "pcserver/socketio/SocketIOClient.h"
#include "support/Process.h"
#include "support/TestLibrary.h"

namespace RidizuZO {
namespace {

using namespace test;
using namespace SocketIO;
using LegacyCommands::ServerCammandType;
using testing::ElementsAre;

TEST(SocketIOPackets, FramesReadAndWriteAsTheServerSpeaksThem) {
    const SocketIOPacket event = SocketIOPacket::Parse(R"(42["serverMessage",{"command":"x"}])");
    // The first digit, 4, is the engine's message type and the second, 2, the event type. No
    // number stands before the data, so the ID is -1.
    EXPECT_EQ(std::tuple(event.EnginePacketType, event.SocketPacketType, event.ID),
              std::tuple(EngineIOPacketType::MESSAGE, SocketIOPacketType::EVENT, -1));
    EXPECT_EQ(event.Data()->dump(), R"(["serverMessage",{"command":"x"}])");

    const SocketIOPacket ack = SocketIOPacket::Parse("437[1]");
    // In "437[1]" the 4 is a message, the 3 an acknowledgement and the 7 its ID; the data begins
    // at the bracket.
    EXPECT_EQ(std::tuple(ack.SocketPacketType, ack.ID), std::tuple(SocketIOPacketType::ACK, 7));
    const SocketIOPacket chat = SocketIOPacket::Parse("42/chat,12[\"a\"]");
    // A namespace starts with a slash and ends at the comma; the digits after it are the ID.
    EXPECT_EQ(std::tuple(chat.Nsp, chat.ID), std::tuple("/chat", 12));
    // The opening packet has an engine type alone, so its JSON follows the first digit directly.
    EXPECT_EQ(SocketIOPacket::Parse("0{\"sid\":\"s\",\"pingInterval\":300}")._data["pingInterval"], 300);
    EXPECT_THAT([] { SocketIOPacket::Parse("4x"); }, testing::Throws<SocketIOException>());

    // A binary frame completes an event that announced it; its placeholder reads as the bytes after the byte 4.
    SocketIOPacket binary = SocketIOPacket::Parse(R"(451-["file",{"_placeholder":true,"num":0}])");
    // In "451-" the 5 is a binary event and the 1 the number of attachments to come. Until that
    // many have arrived there is no data to read.
    EXPECT_FALSE(binary.Data());
    binary.Attachments.push_back(std::string("\x04") + "abc");
    const std::vector<std::uint8_t> bytes = (*binary.Data())[1].get_binary();
    EXPECT_EQ(bytes, std::vector<std::uint8_t>({0x61, 0x62, 0x63}));

    EXPECT_EQ(SocketIOPacket::Ping().Encode(), "2");
    // The JSON is written over several lines with an indent of two, and an ID of -1 is left out.
    // The checks compare the text with its line breaks.
    EXPECT_EQ(SocketIOPacket::Event("hello", Json::array(), -1).Encode(), "42[\n  \"hello\"\n]");
    EXPECT_EQ(SocketIOPacket::Ack(7, Json::array({1})).Encode(), "437[\n  1\n]");
    SocketIOPacket withName = SocketIOPacket::Event("a", Json::array(), 3);
    withName.Nsp = "/chat";
    EXPECT_EQ(withName.Encode(), "42/chat,3[\n  \"a\"\n]");
    // Raw bytes are moved out of the JSON into Attachments and a numbered placeholder takes their
    // place. The event's text goes first and the bytes follow as a packet of their own, led by the
    // byte 4.
    const SocketIOPacket upload = SocketIOPacket::Event("up", Json::array({Json::binary({1, 2})}));
    EXPECT_EQ(upload.Encode(), "451-[\n  \"up\",\n  {\n    \"_placeholder\": true,\n    \"num\": 0\n  }\n]");
    EXPECT_EQ(SocketIOPacket::BinaryPacket(upload.Attachments.at(0)), std::string("\x04\x01\x02", 3));
}

TEST(LegacyCommands, RecordsKeepTheirKeysInOrderAndBadItemsAreLeftOut) {
    // Compared as text and not as JSON, because the order of the keys and the lack of spaces
    // matter: the PC refuses a search that differs in either.
    EXPECT_EQ(LegacyCommands::CmdSearch("hs1"),
              R"({"command":"search","project":"ashhound","deviceId":"hs1","deviceType":"vr","udpPort":"6881"})");
    EXPECT_EQ(LegacyCommands::CmdItemList("f1", "hs1").dump(),
              R"({"command":"getItemListFromTree","itemId":"f1","deviceId":"hs1","dir":""})");
    EXPECT_EQ(LegacyCommands::ParseCommand("getMediaListResult"), ServerCammandType::getMediaListResult);
    // A command may come as its name or as its number in text. Names must match in letter case, so
    // "activeplay" becomes error.
    EXPECT_EQ(LegacyCommands::ParseCommand("4"), ServerCammandType::updateItemListFromTree);
    EXPECT_EQ(LegacyCommands::ParseCommand("activeplay"), ServerCammandType::error);

    // The object is left open so that a case can add fields; an addition has to begin with a
    // comma.
    const auto item = [](const char* extra) {
        return Json::parse(std::string(R"({"id":"m1","name":"Film","url":"http://10.0.0.2:8080/m1","exists":true)") +
                           extra + "}");
    };
    const auto film = LegacyCommands::CmdVideonfo(item(R"(,"duration":5999,"ratioTypeFor2DScreen":"2.35x1",
        "ADDEDTIME":1000,"subtitles":[{"url":"http://10.0.0.2:8080/s.srt"},{"url":"file:///etc/passwd"}])"));
    ASSERT_TRUE(film);
    // Milliseconds become whole seconds, 5999 to 5, and the time added becomes ticks. ADDEDTIME is
    // found in spite of its capitals, and "2.35x1" reads as 5.
    EXPECT_EQ(std::tuple(film->video->Duration, film->video->AspectRatio, film->video->SortTime),
              std::tuple(5, 5, 1000 * ticks::PerMillisecond));
    // A subtitle that is not an http address is dropped, and the film itself is kept.
    EXPECT_THAT(film->subtitles, ElementsAre("http://10.0.0.2:8080/s.srt"));
    // An unknown ratio gives 0 and does not cost the film its place.
    EXPECT_EQ(LegacyCommands::CmdVideonfo(item(R"(,"ratioTypeFor2DScreen":"5x4")"))->video->AspectRatio, 0);
    // A film is left out when it is marked as bad, when "exists" is not given, or when its address
    // is a plain path.
    EXPECT_FALSE(LegacyCommands::CmdVideonfo(item(R"(,"isBadMedia":true)")));
    EXPECT_FALSE(LegacyCommands::CmdVideonfo(Json::parse(R"({"id":"m2","url":"http://a/b"})")));
    EXPECT_FALSE(LegacyCommands::CmdVideonfo(Json::parse(R"({"id":"m3","url":"/etc/passwd","exists":true})")));

    std::string error;
    EXPECT_FALSE(LegacyCommands::CmdSearchResult("{\"ip\":\"1.2.3.4\"}", error));
    EXPECT_FALSE(LegacyCommands::CmdSearchResult("not json", error));
    EXPECT_EQ(LegacyCommands::CmdSearchResult(R"({"computerId":"c","ip":"1.2.3.4","port":"9"})", error)->Ip, "1.2.3.4");

    // Anyone may answer the search: what an answer leaves in the list is as long as a PC's needs to be.
    const std::string huge(60'000, 'x');
    // Well formed but far too long. Name and address list are shortened to at most 256 bytes and
    // 16 entries.
    const Json answer{{"computerId", "c"},
                      {"ip", "1.2.3.4"},
                      {"port", "9"},
                      {"computerName", huge},
                      {"ips", std::vector<std::string>(500, "1.2.3.4")}};
    const auto pc = LegacyCommands::CmdSearchResult(answer.dump(), error);
    ASSERT_TRUE(pc);
    EXPECT_LE(pc->ServerComputerName.size(), 256U);
    EXPECT_LE(pc->Ips.size(), 16U);
    // These three cannot be shortened without naming another PC, so an overlong one refuses the
    // whole answer.
    for (const char* key : {"computerId", "ip", "port"}) {
        Json refused = answer;
        refused[key] = huge;
        EXPECT_FALSE(LegacyCommands::CmdSearchResult(refused.dump(), error)) << key;
    }
}

/// A server's records are read by their declared keys in any letter case; what is missing or of the wrong kind reads
/// as its default, and what the record does not declare is dropped.
TEST(LegacyCommands, ServerRecordsReadByTheirDeclaredKeys) {
    namespace Records = LegacyCommands::Records;
    // A null in read marks input that is not an object. Wrong kinds show in the cases: the text
    // "10" and the fraction-style 1e3 both read as 0. A list of texts with one number in it reads
    // as empty, while a list of records loses just the item that is not a record.
    const struct Case {
        const Records::Record& record;
        const char* received;
        const char* read;
    } cases[] = {
        {Records::CmdActiveSetTime, R"({"COMMAND":"activeSetTime","Time":90,"extra":1})",
         R"({"command":"activeSetTime","time":90,"deviceId":""})"},
        {Records::CmdUpdatePlayerAbLoop, R"({"command":"updatePlayerAbLoop","pointA":"10","pointB":1e3})",
         R"({"command":"updatePlayerAbLoop","deviceId":"","pointA":0,"pointB":0})"},
        {Records::CmdDeleteVideos, R"({"command":"deleteMedias","list":["a",2]})",
         R"({"command":"deleteMedias","list":[]})"},
        {Records::CmdUpdateReadyVideoToClients, R"({"command":"x","media":{"ID":"m1","exists":true}})",
         R"({"command":"x","media":{"id":"m1","name":"","size":0,"addedTime":0,"duration":0,"url":"",)"
         R"("thumbnail":"","thumbnailWidth":0,"thumbnailHeight":0,"md5":"","userVRSetting":0,"defaultVRSetting":0,)"
         R"("width":0,"height":0,"orientDegree":"","rotationFor2DScreen":0,"ratioTypeFor2DScreen":"","subtitles":[],)"
         R"("souceType":"","sourceFrom":"","exists":true,"isBadMedia":false,"playTime":0}})"},
        {Records::CmdUpdateItemListFromTreeResult, R"({"command":"u","list":[{"id":"f","type":"folder"},3]})",
         R"({"command":"u","deviceId":"","path":"","list":[{"id":"f","name":"","size":0,"addedTime":0,"path":"",)"
         R"("type":"folder"}]})"},
        {Records::CmdActivePlay, "[1]", nullptr},
    };
    for (const Case& test : cases) {
        const Json read = Records::Read(test.record, Json::parse(test.received));
        if (test.read) {
            EXPECT_EQ(read.dump(), test.read) << test.received;
        } else {
            EXPECT_EQ(read["command"], "") << test.received;
            // The record comes back complete, with defaults only. The one more than its keys is
            // "command", which is not among them.
            EXPECT_EQ(read.size(), Records::CmdActivePlay.keys.size() + 1);
        }
    }
    // The addresses are compared, so the lookup has to give the declared record itself and not an
    // equal copy.
    EXPECT_EQ(&LegacyCommands::RecordOfCommand(ServerCammandType::activePlay), &Records::CmdActivePlay);
    EXPECT_EQ(&LegacyCommands::RecordOfCommand(ServerCammandType::deleteMedia), &Records::CmdDeleteVideo);
    EXPECT_EQ(
        LegacyCommands::CmdAddDevice("hs1", "Headset").dump(),
        R"({"command":"addDevice","deviceId":"hs1","deviceName":"Headset","deviceType":"vr","showLoginCode":true})");
}

/// The real socket.io 2 server of older PC programs, started by the test.
class LegacyPeer {
public:
    explicit LegacyPeer(const std::string& options = {})
        : _process("node " + Quote(std::string(PC_PEERS) + "/legacy/legacy_pc.js") + " --ready " +
                   Quote((_folder / "ready").string()) + " --log " + Quote((_folder / "log").string()) + " " +
                   options) {
        // The wait also ends when the process dies, so a failed start is reported at once and not
        // after 30 seconds. The ready file is then looked for again to tell the two endings apart.
        if (!Eventually([&] { return std::filesystem::exists(_folder / "ready") || !_process.IsRunning(); },
                        std::chrono::seconds(30)) ||
            !std::filesystem::exists(_folder / "ready")) {
            throw std::runtime_error("the older PC did not start: " + _process.Errors());
        }
        // The server picks its own port and writes it into the ready file.
        port = ReadFile(_folder / "ready");
    }

    /// What the headset would never send fails the test, unless the test sends it itself.
    ~LegacyPeer() {
        // The log is read while the process and its folder still exist, as members are destroyed
        // after this body.
        if (_refusalsExpected) return;
        for (const Json& line : Log()) {
            if (line.contains("refused")) ADD_FAILURE() << "the older PC refused " << line.dump();
        }
    }
    LegacyPeer(const LegacyPeer&) = delete;
    LegacyPeer& operator=(const LegacyPeer&) = delete;
    void ExpectRefusals() { _refusalsExpected = true; }

    // Reads the whole log anew on each call, one JSON value to a line. Before the server has
    // written anything there is no log file, which counts as no lines.
    std::vector<Json> Log() const {
        std::vector<Json> lines;
        if (!std::filesystem::exists(_folder / "log")) return lines;
        std::istringstream text(ReadFile(_folder / "log"));
        for (std::string line; std::getline(text, line);) lines.push_back(Json::parse(line));
        return lines;
    }
    // A client message is logged as text that holds JSON, so it is parsed a second time to reach
    // its command.
    std::vector<std::string> Commands() const {
        std::vector<std::string> commands;
        for (const Json& line : Log()) {
            if (line.contains("clientMessage"))
                commands.push_back(Json::parse(line["clientMessage"].get<std::string>())["command"]);
        }
        return commands;
    }
    bool WasDisconnected() const {
        return std::ranges::any_of(Log(), [](const Json& line) { return line.contains("disconnected"); });
    }
    // The kill signal leaves the server no chance to say goodbye, so a client has to notice the
    // lost connection by itself.
    void Stop() { _process.Signal(SIGKILL); }

    std::string port;

private:
    // Declared before the process, whose command line names paths in it. It is destroyed after the
    // process too, so the folder outlives the server that writes there.
    TempFolder _folder;
    Process _process;
    bool _refusalsExpected = false;
};

/// A scene whose frames pump the socket's events, as the app's do.
class LegacySession : public testing::Test {
protected:
    // Each round runs one frame before it asks for the condition, because the socket's events
    // reach their handlers during frames. A loop that only slept would wait in vain.
    bool Frames(const std::function<bool()>& condition, std::chrono::seconds patience = std::chrono::seconds(20)) {
        return Eventually(
            [&] {
                library.Frame();
                return condition();
            },
            patience);
    }

    TestLibrary library;
    Subscriber subscriber;
    std::vector<std::pair<ServerCammandType, Json>> received;
};

TEST_F(LegacySession, TheHeadsetRegistersBeforeAskingForTheMediaList) {
    LegacyPeer peer;
    QuillcastWebScocketModel model;
    model.InitWebSocket("ws://127.0.0.1:" + peer.port, [&](ServerCammandType type, const Json& data) {
        received.emplace_back(type, data);
        // The media list is asked for from within the answer to the registration, which is what
        // fixes the order that the server sees.
        if (type == ServerCammandType::addDeviceResult) {
            model.SendMessageToServer(LegacyCommands::CmdGetVideoList("hs1"));
        }
    });
    model.SendMessageToServer(LegacyCommands::CmdAddDevice("hs1", "Headset"));
    // Six messages: the answer to the registration, four pieces of news and the media list.
    ASSERT_TRUE(Frames([&] { return received.size() >= 6; }));
    std::vector<ServerCammandType> types;
    for (const auto& [type, data] : received) types.push_back(type);
    // The PC's news for its other clients come through too, one by its number, for the headset to leave alone.
    EXPECT_THAT(types, ElementsAre(ServerCammandType::addDeviceResult, ServerCammandType::activePlay,
                                   ServerCammandType::deleteMedia, ServerCammandType::deleteAllMedias,
                                   ServerCammandType::updatePlayerState, ServerCammandType::getMediaListResult));
    // The log of the server confirms the order, and that the four pieces of news made the headset
    // send nothing.
    EXPECT_THAT(peer.Commands(), ElementsAre("addDevice", "getMediaList"));
    EXPECT_TRUE(model.IsSocketAlive());
}

TEST_F(LegacySession, TheClientPingsAServerThatNeverDoesAndSoStaysConnected) {
    // With this interval and timeout the server gives up after 500 + 500 ms without a ping, so a
    // client that did not ping would be dropped early in the wait.
    LegacyPeer peer("--ping-interval 500 --ping-timeout 500");
    bool isClosed = false;
    SocketIOClient client("ws://127.0.0.1:" + peer.port, 30000, 300000);
    client.OnClose.Subscribe(&subscriber, [&] { isClosed = true; });
    bool isOpen = false;
    client.OnOpen.Subscribe(&subscriber, [&] { isOpen = true; });
    client.Connect();
    ASSERT_TRUE(Frames([&] { return isOpen; }));
    // Four times what the server allows between two pings.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    // Runs for the full four seconds, pumping frames all the while. The patience of ten seconds
    // only has to be longer than that.
    ASSERT_TRUE(Frames([&] { return std::chrono::steady_clock::now() > until; }, std::chrono::seconds(10)));
    EXPECT_FALSE(isClosed);
    EXPECT_FALSE(peer.WasDisconnected());

    // The checks above would also hold if the client never reported a close, so the end shows that
    // it does.
    peer.Stop();
    EXPECT_TRUE(Frames([&] { return isClosed; }));
}

/// Acknowledgements and raw bytes cross the real server both ways: it acknowledges an event with what it got, then
/// sends the same as an event of its own that the client acknowledges once.
TEST_F(LegacySession, AcknowledgementsAndBytesGoBothWays) {
    LegacyPeer peer;
    SocketIOClient client("ws://127.0.0.1:" + peer.port, 30000, 300000);
    std::optional<Json> acknowledged;
    std::optional<Json> echoed;
    bool wasAcknowledgable = false;
    client.On("echoed", [&](SocketIOEvent& event) {
        echoed = event.Data;
        wasAcknowledgable = event.IsAcknowledgable();
        event.Acknowledge(Json::array({"thanks"}));
        // The second call must do nothing: an event is acknowledged once, and is no longer
        // acknowledgable after that.
        event.Acknowledge(Json::array({"again"}));
        EXPECT_FALSE(event.IsAcknowledgable());
    });
    client.Connect();
    // Sent right after Connect, before a frame has reported the connection as open, so the client
    // must keep the event until it can go out.
    client.Emit(
        "echo", [&](const Json& values) { acknowledged = values; }, Json::array({"film", Json::binary({1, 2, 255})}));
    ASSERT_TRUE(Frames([&] { return acknowledged && echoed; }));
    const Json expected = Json::array({"film", Json::binary({1, 2, 255})});
    EXPECT_EQ(*acknowledged, expected);
    EXPECT_EQ(*echoed, expected);
    EXPECT_TRUE(wasAcknowledgable);
    // The client's acknowledgement reaches the server after both values are in, so its log line
    // needs a wait of its own.
    ASSERT_TRUE(Frames(
        [&] { return std::ranges::any_of(peer.Log(), [](const Json& line) { return line.contains("acked"); }); }));
    std::vector<Json> heard;
    for (const Json& line : peer.Log()) {
        if (line.contains("echo")) heard.push_back(line["echo"]);
        if (line.contains("acked")) heard.push_back(line["acked"]);
    }
    // The server logs bytes as a list under "bytes". A second acknowledgement would show here as a
    // further entry with "again".
    EXPECT_THAT(heard, ElementsAre(Json::parse(R"(["film",{"bytes":[1,2,255]}])"), Json::parse(R"(["thanks"])")));
}

TEST_F(LegacySession, AServerThatNeverSaysConnectFailsTheConnection) {
    // A WebSocket server that accepts and then says nothing.
    Process silent("python3 -c " + Quote("import socket,time\ns=socket.socket();s.bind(('127.0.0.1',0));s.listen();"
                                         "print(s.getsockname()[1],flush=True)\nc,_=s.accept();time.sleep(60)"));
    // Waits for the line break, so that the port is not read while only some of its digits have
    // arrived.
    ASSERT_TRUE(Eventually([&] { return silent.Output().ends_with('\n'); }));
    const std::string port = silent.Output().substr(0, silent.Output().size() - 1);
    SocketIOClient client("ws://127.0.0.1:" + port, 1000, 300000);
    bool hasFailed = false;
    client.OnConnectFailed.Subscribe(&subscriber, [&] { hasFailed = true; });
    client.Connect();
    EXPECT_TRUE(Frames([&] { return hasFailed; }, std::chrono::seconds(30)));
}

/// The search is a broadcast on fixed ports, so a test of it runs in a network namespace of its own: the test runs
/// itself again inside one, with a loopback that carries broadcasts. True inside; outside, it has run the test there.
bool InItsOwnNetwork() {
    // The variable is set for the inner run alone. It tells that run to carry out the test, and
    // keeps it from starting itself once more.
    if (std::getenv("ZORVIX_IN_PC_NAMESPACE")) return true;
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    // Resolved out here, because inside the shell the same link would name the shell and not this
    // test program.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    // A new network namespace starts with its loopback down and no routes, so both are set up
    // first. The exec makes the test's exit status that of the shell, and the filter picks just
    // the current test.
    const std::string inside =
        "ip link set lo up && ip route add broadcast 255.255.255.255 dev lo && "
        "ZORVIX_IN_PC_NAMESPACE=1 exec " +
        Quote(self) + " --gtest_filter=" + test.test_suite_name() + "." + test.name();
    // Mapping the user to root inside the new namespace is what permits the network commands
    // without real root rights. The output is dropped, so only the exit status comes back.
    const int status = std::system(("unshare -rn sh -c " + Quote(inside) + " >/dev/null 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run inside the namespace failed";
    return false;
}

bool CanMakeANetwork() {
    // Inside the namespace the answer is yes without a second try. Outside, a trial run finds out
    // whether the system permits it.
    return std::getenv("ZORVIX_IN_PC_NAMESPACE") || std::system("unshare -rn true 2>/dev/null") == 0;
}

TEST_F(LegacySession, AnOlderPcAnswersTheSearchAndIsListedOnce) {
    if (!CanMakeANetwork()) GTEST_SKIP() << "no permission to make a network namespace";
    // The outer run stops here, with the inner one already finished and checked.
    if (!InItsOwnNetwork()) return;
    LegacyPeer peer("--udp --name 'Old PC'");
    // Set before the manager is created, so that its first search already goes to the broadcast
    // address.
    PlayerPrefsSetting::SetQuillcastSearchAddress("255.255.255.255");
    std::vector<std::shared_ptr<QuillcastServerInfo>> found;
    // The PC may be reported from another thread than the one that runs the frames, so the list is
    // touched only under this lock.
    std::mutex lock;
    ActionManager::OnQuillcastServerInfoUpdate.Subscribe(&subscriber, [&](std::shared_ptr<QuillcastServerInfo> pc) {
        std::lock_guard guard(lock);
        found.push_back(std::move(pc));
    });
    SceneObject::Create("Legacy").Add<OldQuillcastManager>();
    ASSERT_TRUE(Frames([&] {
        std::lock_guard guard(lock);
        return !found.empty();
    }));
    // A second search a few seconds later finds the same PC, which is not listed again.
    ASSERT_TRUE(Frames(
        [&] {
            // Two logged searches mean that the PC has been asked twice, which gives it the chance
            // to be listed twice.
            return std::ranges::count_if(peer.Log(), [](const Json& line) { return line.contains("datagram"); }) >= 2;
        },
        std::chrono::seconds(15)));
    // One more frame lets a report that is still waiting arrive before the list is counted.
    library.Frame();
    std::lock_guard guard(lock);
    ASSERT_EQ(found.size(), 1u);
    // The port is the one of the PC's WebSocket server, where a session connects, and not the one
    // for search answers.
    EXPECT_EQ(std::tuple(found[0]->FileName(), found[0]->Ip, found[0]->Port),
              std::tuple("Old PC", "127.0.0.1", peer.port));
    const std::string datagram = peer.Log().at(0)["datagram"];
    EXPECT_THAT(
        datagram,
        testing::MatchesRegex(
            R"(\{"command":"search","project":"ashhound","deviceId":"[^"]+","deviceType":"vr","udpPort":"6881"\})"));
}

/// The older PC answers only the search that the headset sends, and answers it at the headset's fixed port, whatever
/// port the datagram names; a message that is not one record in its compact JSON text is refused as well.
TEST_F(LegacySession, TheOlderPcRefusesWhatTheHeadsetNeverSends) {
    if (!CanMakeANetwork()) GTEST_SKIP() << "no permission to make a network namespace";
    if (!InItsOwnNetwork()) return;
    LegacyPeer peer("--udp");
    peer.ExpectRefusals();
    // Ends before the last key, so that one case can name another port and the valid search at the
    // end the right one.
    const std::string search = R"({"command":"search","project":"ashhound","deviceId":"hs1","deviceType":"vr",)";
    const std::vector<std::string> offTheWire = {
        "not json",
        search + R"("udpPort":"7000"})",
        R"({"project":"ashhound","command":"search","deviceId":"hs1","deviceType":"vr","udpPort":"6881"})",
        R"({"command": "search", "project": "ashhound", "deviceId": "hs1", "deviceType": "vr", "udpPort": "6881"})",
    };
    // The answering socket is bound before anything is sent, so an early answer is not lost. Its
    // timeout of ten seconds ends the script if none comes.
    std::string script =
        "import socket\n"
        "answers = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
        "answers.bind(('127.0.0.1', 6881))\n"
        "answers.settimeout(10)\n"
        "out = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n";
    // Dumping the text as JSON gives a quoted and escaped literal that Python reads as the same
    // string.
    for (const std::string& datagram : offTheWire)
        script += "out.sendto(" + Json(datagram).dump() + ".encode(), ('127.0.0.1', 6879))\n";
    // The valid search goes last. Its answer shows that the server outlived the four before it and
    // has read them, so their log lines can be checked next.
    script += "out.sendto(" + Json(search + R"("udpPort":"6881"})").dump() +
              ".encode(), ('127.0.0.1', 6879))\nprint(answers.recv(4096).decode())\n";
    const Json answer = Json::parse(Shell("python3 -c " + Quote(script)));
    EXPECT_EQ(answer["command"], "searchResult");
    EXPECT_EQ(answer["port"], peer.port);
    std::vector<std::string> refused;
    for (const Json& line : peer.Log()) {
        if (line.contains("refused")) refused.push_back(line["datagram"]);
    }
    // Equal lists mean that each bad datagram was refused once and in order, and that the valid
    // one was not refused.
    EXPECT_EQ(refused, offTheWire);

    SocketIOClient client("ws://127.0.0.1:" + peer.port, 30000, 300000);
    bool isOpen = false;
    client.OnOpen.Subscribe(&subscriber, [&] { isOpen = true; });
    client.Connect();
    ASSERT_TRUE(Frames([&] { return isOpen; }));
    // Four ways to be wrong: spaces in the text, an array in place of a record, a JSON object
    // where text is due, and a second argument.
    const std::vector<Json> messages = {Json::array({R"({ "command": "getMediaList" })"}),
                                        Json::array({R"(["getMediaList"])"}),
                                        Json::array({Json::object({{"command", "getMediaList"}})}),
                                        Json::array({R"({"command":"getMediaList"})", "more"})};
    for (const Json& arguments : messages) client.Emit("clientMessage", arguments);
    // The four datagrams are already in the log, so the count has to reach 4 + 4 = 8.
    EXPECT_TRUE(Frames([&] {
        return std::ranges::count_if(peer.Log(), [](const Json& line) { return line.contains("refused"); }) ==
               static_cast<std::ptrdiff_t>(offTheWire.size() + messages.size());
    }));
}

/// Older PCs are not stored, yet the search brings them into the PC channel, where one opens and lists its media and
/// its folders, and into the network channel, where it lists its folders. Items that cannot be listed are left out, and
/// the rest listed; what the PC tells its other clients, such as deleting a film, changes nothing.
TEST(LegacyPcChannels, AnOlderPcFoundBySearchShowsInTheNetworkAndThePcChannel) {
    if (!CanMakeANetwork()) GTEST_SKIP() << "no permission to make a network namespace";
    if (!InItsOwnNetwork()) return;
    TempFolder lists;
    Ffmpeg("-f lavfi -i color=green:64x36 -frames:v 1", lists / "thumbnail.png");
    // Only "Film" can be listed. The others fail one rule each: "exists" is false, the address is
    // not http, or the size is not a number.
    WriteFile(lists / "media.json",
              R"([{"id":"m1","name":"Film","url":"http://127.0.0.1:9/m1.mp4","exists":true,"size":100,"duration":5999,
                   "thumbnail":"http://127.0.0.1:$PORT/thumbnail/m1.png"},
                  {"id":"m2","name":"Gone","url":"http://127.0.0.1:9/m2.mp4","exists":false},
                  {"id":"m3","name":"Local","url":"file:///etc/hostname","exists":true},
                  {"id":"m4","name":"Odd","url":"http://127.0.0.1:9/m4.mp4","exists":true,"size":"big"}])");
    // The root folder mixes two good items with four to leave out: a folder without an ID, two
    // media that the list above does not offer, and a playlist.
    WriteFile(lists / "folders.json",
              R"({"":[{"id":"f1","name":"Trips","type":"folder"},{"name":"No id","type":"folder"},
                                             {"id":"m3","type":"media"},{"id":"m9","type":"media"},
                                             {"id":"p1","name":"Playlist","type":"playlist"},
                                             {"id":"m1","name":"Film","type":"media"}]})");
    LegacyPeer peer("--udp --name 'Old PC' --media " + Quote((lists / "media.json").string()) + " --folders " +
                    Quote((lists / "folders.json").string()) + " --thumbnail " +
                    Quote((lists / "thumbnail.png").string()));
    BrowserRig rig;
    // Has to be in place before the app starts, since the app begins to search by itself.
    rig.beforeStart = [] { PlayerPrefsSetting::SetQuillcastSearchAddress("255.255.255.255"); };
    rig.Run([&lists](App& app) {
        app.Click("ChannelQuillcast");
        ClickTile(app, "Old PC");
        ASSERT_TRUE(app.Until([] { return App::Shows("QuillcastSelect"); }));
        // Its media list is all its files; its folders are listed from its root.
        app.Click("QuillcastFilesButton");
        EXPECT_TRUE(app.Until([] { return NamesOn() == Names{"Film"}; })) << testing::PrintToString(NamesOn());
        // Its tile asks the PC for the thumbnail that the media list names, which becomes the film's cover.
        ASSERT_TRUE(app.Until([] { return Library().GetVideoHasCustomThumbnail("http://127.0.0.1:9/m1.mp4"); }));
        const auto cover = Library().GetVideoCustomThumbnail("http://127.0.0.1:9/m1.mp4");
        ASSERT_TRUE(cover);
        // Equal length shows that the whole PNG arrived and was stored at its original size.
        EXPECT_EQ(cover->Bytes.size(), std::filesystem::file_size(lists / "thumbnail.png"));
        app.Click("QuillcastDirectoryTab");
        // The names are sorted because only which items are listed is checked, not their order.
        EXPECT_TRUE(app.Until([] {
            Names names = NamesOn();
            std::ranges::sort(names);
            return names == Names{"Film", "Trips"};
        })) << testing::PrintToString(NamesOn());
        // The network channel opens a session of its own to the same PC, and shows the same two
        // folder items.
        app.Click("ChannelNetwork");
        ClickTile(app, "Old PC");
        // Its session opens, and its folders are listed there.
        ASSERT_TRUE(app.Until(
            [] { return ScrollViewManager::Singleton()->CurScrollViewType() == ScrollViewType::NetworkDirectory; }));
        EXPECT_TRUE(app.Until([] {
            Names names = NamesOn();
            std::ranges::sort(names);
            return names == Names{"Film", "Trips"};
        })) << testing::PrintToString(NamesOn());
    });
}

/// The folders that a PC was asked for, with the milliseconds at which it was.
std::vector<std::pair<std::string, std::int64_t>> FoldersAskedFor(const LegacyPeer& peer) {
    // Keeps the requests in the order in which the PC logged them. The root folder is asked for
    // with an empty ID, and repeated requests are kept, since their number is checked.
    std::vector<std::pair<std::string, std::int64_t>> asked;
    for (const Json& line : peer.Log()) {
        if (!line.contains("clientMessage")) continue;
        const Json command = Json::parse(line["clientMessage"].get<std::string>());
        if (command["command"] == "getItemListFromTree") asked.emplace_back(command["itemId"], line["at"]);
    }
    return asked;
}

/// A folder that the PC never answers for holds up the next request for 5 s, and no longer: the PC that the user
/// went back to and entered again lists its folders then, on a session of its own.
TEST(LegacyPcChannels, AFolderThatThePcNeverListsGivesWayAfterFiveSeconds) {
    if (!CanMakeANetwork()) GTEST_SKIP() << "no permission to make a network namespace";
    if (!InItsOwnNetwork()) return;
    TempFolder lists;
    // The root holds one folder, f1, which is also the one that the PC is told to stay silent
    // about.
    WriteFile(lists / "folders.json", R"({"":[{"id":"f1","name":"Trips","type":"folder"}]})");
    const LegacyPeer peer("--udp --name 'Old PC' --silent-folder f1 --folders " +
                          Quote((lists / "folders.json").string()));
    BrowserRig rig;
    rig.beforeStart = [] { PlayerPrefsSetting::SetQuillcastSearchAddress("255.255.255.255"); };
    rig.Run([&peer](App& app) {
        app.Click("ChannelNetwork");
        ClickTile(app, "Old PC");
        ASSERT_TRUE(app.Until([] { return NamesOn() == Names{"Trips"}; }));
        ClickTile(app, "Trips");
        // Waits until the PC has both requests, for the root and for f1. Going back earlier could
        // leave the silent request unsent, and nothing would be held up.
        ASSERT_TRUE(app.Until([&peer] { return FoldersAskedFor(peer).size() == 2; }));
        EXPECT_THAT(NamesOn(), testing::IsEmpty());
        app.PressBack();
        // The PC is entered again while f1 is still unanswered, so the new request for its root
        // has to wait its turn.
        ClickTile(app, "Old PC");
        EXPECT_TRUE(app.Until([] { return NamesOn() == Names{"Trips"}; })) << testing::PrintToString(NamesOn());
    });
    const auto asked = FoldersAskedFor(peer);
    // Exactly three: root, f1, root. A fourth would mean that a request was sent again.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(std::tuple(asked[0].first, asked[1].first, asked[2].first), std::tuple("", "f1", ""));
    const std::int64_t waited = asked[2].second - asked[1].second;
    // Both times come from the PC's log, so they include the way there. The 100 ms below five
    // seconds allow for an f1 request that was logged later than it was sent.
    EXPECT_GE(waited, 4900);
    EXPECT_LT(waited, 25000);  // Room for a slow machine to enter the PC again.
}

}  // namespace
}  // namespace RidizuZO
