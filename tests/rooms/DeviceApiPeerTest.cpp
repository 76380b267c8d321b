// The device API stand-in starts a room server for each room created. A test that uses it leaves no process and no
// folder behind, whether the room server ends by itself or the stand-in is stopped under it.

#include "rooms/DeviceApiPeer.h"

#include <chrono>
#include <filesystem>
#include <memory>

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
