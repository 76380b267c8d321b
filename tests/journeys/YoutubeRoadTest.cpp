// The real program and its YouTube server, answering from canned replies: the server program's check at start, the
// channel with the mouse, and the server's end with the program's.

#include <csignal>
#include <list>

#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Journey.h"
#include "platform/net/FileServer.h"

namespace {

using namespace std::chrono_literals;
using namespace test;

constexpr Pixel YoutubeChannel{200, 268};

bool IsListening(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    const bool isOpen = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return isOpen;
}

class YoutubeRoad : public Journey {
protected:
    YoutubeRoad() {
        const Json video = {
            {"id", "v1"}, {"title", "A walk by the sea"}, {"duration", "90"}, {"view_count", "12 views"}};
        const Json nobodySignsIn = {{"signedInAfter", 1'000'000}};
        WriteFile(folder / "fixture/replies.json",
                  Json{{"login", nobodySignsIn}, {"lists", {{"getPlaylist?id=PLcurated", {{video}}}}}}.dump());
        WriteSettings({{"YoutubeServerPort", serverPort},
                       {"YoutubeServerFixtures", (folder / "fixture").string()},
                       {"YoutubeHomePlaylist", "PLcurated"},
                       {"DeviceApiHost", fmt::format("http://127.0.0.1:{}", hostPort)},
                       {"UserLogLevelFlag", 3}});
    }

    /// The device API host, with the program and its digest as given; an empty program is not there to fetch.
    void Publish(const std::string& program, const std::string& digest) {
        if (!program.empty()) WriteFile(folder / "host/s3/node/YoutubeQuestServer.cjs", program);
        WriteFile(folder / "host/s3/node/sha256.txt", digest);
        host.emplace(folder / "host", hostPort);
    }

    void Start() {
        std::filesystem::create_directories(folder / "storage");
        program.emplace(fmt::format("{0} --headset window --storage {1}/storage --data {1}/data --automation {2}",
                                    Quote(Zorvix().string()), folder.Path().string(), port));
    }

    /// Clicks the channel in the list once the list shows, and waits for the channel.
    bool OpenYoutube() const {
        if (!Answers("checkUI button ChannelYoutube", "True")) return false;
        display.Do(fmt::format("mousemove {} {} click 1", YoutubeChannel.x, YoutubeChannel.y));
        return Answers("checkUI button StartSearch", "True", 30s);
    }

    static std::string Packaged() { return ReadFile(Zorvix().replace_filename("assets/YoutubeQuestServer.cjs")); }
    static std::string DigestOf(const std::filesystem::path& file) {
        const std::string line = Shell("sha256sum " + Quote(file.string()));
        return line.substr(0, line.find(' '));
    }

    const std::uint16_t serverPort = FreePort();
    const std::uint16_t hostPort = FreePort();
    std::optional<platform::FileServer> host;
};

TEST_F(YoutubeRoad, AMatchingCachedProgramRunsWithoutADownloadAndItsPortIsFreeOnceTheProgramIsKilled) {
    WriteFile(folder / "data/YouTubeUser/YoutubeQuestServer.cjs", Packaged());
    // Only the digest can be fetched, so a start that downloaded would not run anything.
    Publish("", DigestOf(folder / "data/YouTubeUser/YoutubeQuestServer.cjs"));
    Start();
    ASSERT_TRUE(Eventually([&] { return IsListening(serverPort); }, 60s));
    ASSERT_TRUE(OpenYoutube());
    EXPECT_TRUE(Answers("getVideoList", "A walk by the sea"));
    EXPECT_THAT(Log(), testing::HasSubstr("node cjs Sha256 compare successfully."));
    EXPECT_THAT(Log(), testing::Not(testing::HasSubstr("Node ZIP file downloaded")));

    program->Signal(SIGKILL);
    program->Wait();
    EXPECT_TRUE(Eventually([&] { return !IsListening(serverPort); }, 10s)) << "the server outlived the program";
}

TEST_F(YoutubeRoad, ATamperedDownloadIsNeitherStoredNorRun) {
    const std::string packaged = Packaged();
    WriteFile(folder / "packaged.cjs", packaged);
    Publish(packaged + "\n// changed on the way\n", DigestOf(folder / "packaged.cjs"));
    Start();
    ASSERT_TRUE(Eventually([&] { return Log().find("does not match its published SHA-256") != std::string::npos; }));
    EXPECT_FALSE(std::filesystem::exists(folder / "data/YouTubeUser/YoutubeQuestServer.cjs"));
    EXPECT_FALSE(IsListening(serverPort));
    EXPECT_TRUE(OpenYoutube());
    EXPECT_FALSE(IsListening(serverPort));
}

TEST_F(YoutubeRoad, ThreeProgramsOnOneMachineEachReachYoutube) {
    // As for a room: each program has a data folder of its own that holds a copy of one settings file, and with it
    // one port for its YouTube server.
    Publish(Packaged(), DigestOf(Zorvix().replace_filename("assets/YoutubeQuestServer.cjs")));
    struct Instance {
        std::filesystem::path root;
        std::uint16_t automation = FreePort();
        std::optional<VirtualDisplay> display;
        std::optional<Process> program;
    };
    std::list<Instance> instances;
    for (const char* name : {"first", "second", "third"}) {
        Instance& instance = instances.emplace_back();
        instance.root = folder / name;
        WriteFile(instance.root / "data/settings.json", ReadFile(folder / "data/settings.json"));
        std::filesystem::create_directories(instance.root / "storage");
        instance.display.emplace();
        instance.program.emplace(
            fmt::format("env DISPLAY={} {} --headset window --storage {} --data {} --automation {}",
                        std::getenv("DISPLAY"), Quote(Zorvix().string()), (instance.root / "storage").string(),
                        (instance.root / "data").string(), instance.automation));
    }
    const auto ask = [](const Instance& instance, const std::string& command) {
        try {
            return Shell(fmt::format("/usr/bin/python3 {}/automation_client.py {} {} 2>&1", JOURNEYS,
                                     instance.automation, command));
        } catch (const std::runtime_error&) {
            return std::string();  // It does not listen yet.
        }
    };
    for (const Instance& instance : instances) {
        SCOPED_TRACE(instance.root.filename().string());
        EXPECT_TRUE(Eventually(
            [&] { return ask(instance, "clickButton button ChannelYoutube").find("True") != std::string::npos; },
            120s));
        EXPECT_TRUE(Eventually(
            [&] { return ask(instance, "getVideoList").find("A walk by the sea") != std::string::npos; }, 120s));
    }
    // One has the port of the settings; the other two say which they took.
    EXPECT_TRUE(IsListening(serverPort));
    int moved = 0;
    for (const Instance& instance : instances) {
        for (const auto& entry : std::filesystem::directory_iterator(instance.root / "data/Log")) {
            if (entry.is_regular_file())
                moved += ReadFile(entry.path()).find("The YouTube server's port") != std::string::npos;
        }
    }
    EXPECT_EQ(moved, 2);
}

}  // namespace
