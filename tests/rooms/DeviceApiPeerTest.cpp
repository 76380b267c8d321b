// The device API stand-in starts a room server for each room created. A test that uses it leaves no process and no
// folder behind, whether the room server ends by itself or the stand-in is stopped under it.

#include "rooms/DeviceApiPeer.h"

#include <chrono>
#include <filesystem>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/Files.h"

namespace test {
namespace {

bool IsAlive(int pid) {
    // A server that ended and waits to be reaped is a zombie, as good as gone.
    const std::filesystem::path stat = "/proc/" + std::to_string(pid) + "/stat";
    std::error_code error;
    if (!std::filesystem::exists(stat, error)) return false;
    std::string line;
    try {
        line = ReadFile(stat);
    } catch (const std::exception&) {
        return false;
    }
    const std::size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] != 'Z';
}

/// Creates a room as a signed-in user would; returns the stand-in's record of the server it started.
DeviceApiPeer::Json CreateRoom(const DeviceApiPeer& peer) {
    const std::string token =
        peer.Call("POST", "api/v1/user/login", "",
                  {{"platform", "oculus"}, {"account_info", {{"user_id", "5001"}, {"nonce", "n"}}}})["token"];
    peer.Call(
        "POST", "api/v1/room", token,
        {{"type", "public"}, {"name", "Film"}, {"region", "DE"}, {"scence", "CinemaSceneModel_3Cam"}, {"maxn", 5}});
    const DeviceApiPeer::Json servers = peer.Control("servers");
    if (servers.size() != 1) throw std::runtime_error("no room server was started: " + servers.dump());
    return servers[0];
}

TEST(DeviceApiPeer, TheFolderOfARoomServerThatEndedIsRemoved) {
    TempFolder scripts;
    // A room server whose owner left: it runs a moment and quits.
    WriteFile(scripts / "server.sh", "sleep 0.3\n");
    DeviceApiPeer peer("sh " + (scripts / "server.sh").string());
    const auto server = CreateRoom(peer);
    const std::filesystem::path folder = server["folder"].get<std::string>();
    EXPECT_TRUE(std::filesystem::exists(folder / "settings.json"));
    EXPECT_TRUE(Eventually([&] { return !std::filesystem::exists(folder); }, std::chrono::seconds(10)));
    EXPECT_EQ(peer.Control("servers")[0]["returncode"], 0) << "the ended server is still listed, with its code";
}

TEST(DeviceApiPeer, StoppingItEndsTheRoomServersItStartedAndRemovesTheirFolders) {
    TempFolder scripts;
    WriteFile(scripts / "server.sh", "exec sleep 600\n");
    for (const bool hangs : {false, true}) {
        SCOPED_TRACE(hangs ? "a stand-in that must be killed" : "a stand-in that ends when asked");
        auto peer = std::make_unique<DeviceApiPeer>("sh " + (scripts / "server.sh").string());
        const auto server = CreateRoom(*peer);
        const int pid = server["pid"];
        const std::filesystem::path folder = server["folder"].get<std::string>();
        ASSERT_TRUE(IsAlive(pid));
        if (hangs) {
            // Killed outright, it cannot stop its servers: the kernel does, as they were started to die with it.
            peer->Kill();
        }
        peer.reset();
        EXPECT_TRUE(Eventually([&] { return !IsAlive(pid); }, std::chrono::seconds(10)));
        EXPECT_FALSE(std::filesystem::exists(folder));
    }
}

}  // namespace
}  // namespace test

namespace test {
namespace {

/// The stand-in takes only what the headset sends: each of these requests differs from the wire in one point, and is
/// refused, as is a push channel opened otherwise than the headset opens it; the same requests as the headset sends
/// them pass.
TEST(DeviceApiPeer, RefusesEveryRequestOffTheWire) {
    DeviceApiPeer peer;
    peer.ExpectRefusals();
    const std::string token =
        peer.Call("POST", "api/v1/user/login", "",
                  {{"platform", "oculus"}, {"account_info", {{"user_id", "5001"}, {"nonce", "n"}}}})["token"];
    peer.Call("POST", "api/v1/user/heartbeat", token);
    peer.Call("POST", "api/v1/user/remark", token, {{"remark", "x"}, {"fid", 1}});
    peer.Call("GET", "api/v1/friend", token);
    ASSERT_THAT(peer.Refusals(), testing::IsEmpty());

    const auto send = [&](const std::string& options, const std::string& path) {
        return Shell("curl -s -o /dev/null -w '%{http_code}' -H " + Quote("Authorization: " + token) + " " + options +
                     " " + Quote(peer.BaseUrl() + path));
    };
    const std::string json = "-H 'Content-Type: application/json' --data-binary ";
    const auto indented = [](const DeviceApiPeer::Json& body) { return Quote(body.dump(2)); };
    const std::vector<std::tuple<std::string, std::string, std::string>> offTheWire = {
        {"a compact body", json + Quote(R"({"fid":1})"), "api/v1/friend/approval"},
        {"no Content-Type", "--data-binary " + indented({{"fid", 1}}), "api/v1/friend/approval"},
        {"a charset", "-H 'Content-Type: application/json; charset=utf-8' --data-binary " + indented({{"fid", 1}}),
         "api/v1/friend/approval"},
        {"a uid as text", json + indented({{"fid", "1"}}), "api/v1/friend/approval"},
        {"the keys in another order", json + indented({{"fid", 1}, {"remark", "x"}}), "api/v1/user/remark"},
        {"a missing key", "-X DELETE " + json + indented({{"fid", 1}}), "api/v1/friend/req"},
        {"an empty region",
         json + indented({{"type", "public"}, {"name", "Film"}, {"region", ""}, {"scence", "S"}, {"maxn", 5}}),
         "api/v1/room"},
        {"a body on GET", "-X GET " + json + indented({{"fid", 1}}), "api/v1/friend"},
        {"a body on a heartbeat", json + indented({{"fid", 1}}), "api/v1/user/heartbeat"},
        {"an unknown path", json + indented({{"fid", 1}}), "api/v1/user/delete"},
        {"PUT", "-X PUT", "api/v1/friend"},
    };
    for (const auto& [what, options, path] : offTheWire) {
        const std::size_t before = peer.Refusals().size();
        EXPECT_EQ(send(options, path), "400") << what;
        EXPECT_EQ(peer.Refusals().size(), before + 1) << what;
    }

    // The push channel: a "connection_init" before the start, and a payload other than "{}".
    const std::string port = peer.BaseUrl().substr(peer.BaseUrl().rfind(':') + 1, 5);
    const DeviceApiPeer::Json header = {{"host", "127.0.0.1"}, {"Authorization", token}};
    const std::string script =
        "import base64, os, socket, struct, sys\n"
        "def opened(payload):\n"
        "    s = socket.create_connection(('127.0.0.1', int(sys.argv[1].rstrip('/'))))\n"
        "    query = 'header=' + base64.b64encode(sys.argv[2].encode()).decode() + '&payload=' + payload\n"
        "    s.sendall(('GET /graphql?' + query + ' HTTP/1.1\\r\\nHost: 127.0.0.1:' + sys.argv[1].rstrip('/') +\n"
        "               '\\r\\nUpgrade: websocket\\r\\nConnection: Upgrade\\r\\nSec-WebSocket-Key: ' +\n"
        "               base64.b64encode(os.urandom(16)).decode() + '\\r\\nSec-WebSocket-Version: 13\\r\\n'\n"
        "               'Sec-WebSocket-Protocol: graphql-ws\\r\\n\\r\\n').encode())\n"
        "    return s, s.recv(4096).split(b' ')[1].decode()\n"
        "s, status = opened(base64.b64encode(b'{}').decode())\n"
        "text = b'{\"type\":\"connection_init\",\"payload\":{}}'\n"
        "mask = os.urandom(4)\n"
        "s.sendall(bytes([0x81, 0x80 | len(text)]) + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(text)))\n"
        "print(status, b'error' in s.recv(4096))\n"
        "print(opened(base64.b64encode(b'{ }').decode())[1])\n";
    const std::string said = Shell("python3 -c " + Quote(script) + " " + port + " " + Quote(header.dump()));
    EXPECT_EQ(said, "101 True\n400\n");
    EXPECT_EQ(peer.Refusals().size(), offTheWire.size() + 2) << peer.Refusals().dump();
}

}  // namespace
}  // namespace test
