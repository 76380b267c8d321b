#include "platform/net/replica/ReliableUdp.h"

#include <chrono>
#include <csignal>
#include <thread>

#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::net {
namespace {

using Clock = std::chrono::steady_clock;

bool Has(const std::vector<ReliableUdp::Event>& events, ReliableUdp::Event::Kind kind) {
    return std::ranges::any_of(events, [&](const ReliableUdp::Event& event) { return event.kind == kind; });
}

/// A client that stops answering, as a killed program does, is lost once it has been silent for the longest time-out,
/// however far apart the retries for what it never acknowledged have come to lie by then. It answered slowly before,
/// as a busy machine does, so that the retries begin a few hundred milliseconds apart and double from there.
TEST(ReliableUdp, APeerSilentForTheLongestTimeOutIsLostThen) {
    constexpr std::uint32_t Shortest = 2000, Longest = 2500;
    ReliableUdp server, client;
    server.SetTimeout(Shortest, Longest);
    ASSERT_TRUE(server.Listen({.host = "127.0.0.1", .port = 0}, 4)) << server.Error();
    ASSERT_TRUE(client.Connect({.host = "127.0.0.1", .port = server.Port()})) << client.Error();
    int connection = 0;
    for (const auto deadline = Clock::now() + std::chrono::seconds(10); connection == 0 && Clock::now() < deadline;) {
        for (const auto& event : server.Poll())
            if (event.kind == ReliableUdp::Event::Kind::Connected) connection = event.connection;
        (void)client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_NE(connection, 0);
    for (const auto slow = Clock::now() + std::chrono::seconds(3); Clock::now() < slow;) {
        (void)server.Send(connection, Channel::Reliable, std::vector<std::uint8_t>{0});
        (void)server.Poll();
        (void)client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }

    // From here the client is never polled again: what the server sends goes unanswered.
    const auto silent = Clock::now();
    bool isLost = false;
    while (!isLost && Clock::now() < silent + std::chrono::seconds(30)) {
        (void)server.Send(connection, Channel::Reliable, std::vector<std::uint8_t>{1, 2, 3});
        isLost = Has(server.Poll(), ReliableUdp::Event::Kind::Disconnected);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - silent);
    ASSERT_TRUE(isLost);
    EXPECT_GE(after.count(), Shortest);
    // A frame or two of the loop above beyond the longest time-out.
    EXPECT_LE(after.count(), Longest + 250);
}

/// A port of this machine that nothing listens at.
std::uint16_t ClosedPort() {
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    socklen_t length = sizeof address;
    EXPECT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    close(probe);
    return ntohs(address.sin_port);
}

/// A server in a process of its own, which a test can stop, let go on or kill, as a room server's machine does.
struct ServerProcess {
    ServerProcess() {
        int pipe[2];
        EXPECT_EQ(::pipe(pipe), 0);
        pid = fork();
        if (pid == 0) {
            ReliableUdp server;
            server.SetTimeout(20000, 20000);
            if (!server.Listen({.host = "127.0.0.1", .port = 0}, 4)) _exit(2);
            const std::uint16_t bound = server.Port();
            if (write(pipe[1], &bound, sizeof bound) != sizeof bound) _exit(3);
            while (true) {
                for (const auto& event : server.Poll()) {
                    if (event.kind == ReliableUdp::Event::Kind::Connected) {
                        (void)server.Send(event.connection, Channel::Reliable, std::vector<std::uint8_t>{1});
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        close(pipe[1]);
        EXPECT_EQ(read(pipe[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
        close(pipe[0]);
    }
    ~ServerProcess() {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid_t pid = 0;
    std::uint16_t port = 0;
};

/// Polls the client for up to `seconds`, until it has lost its connection; how long that took, or nothing.
std::optional<std::chrono::milliseconds> UntilLost(ReliableUdp& client, double seconds) {
    const auto start = Clock::now();
    while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
        if (Has(client.Poll(), ReliableUdp::Event::Kind::Disconnected)) {
            return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

/// A server's machine says when nothing listens at the server's port, as after the server was killed; a server that
/// only stands still keeps its port and says nothing. So a client gives up on the first within its patience, while
/// connecting and once connected, and waits for the second as long as for any silent link.
TEST(ReliableUdp, AServerWhosePortClosedIsLostWithinThePatienceAndOneThatStallsIsWaitedFor) {
    static constexpr std::uint32_t Connecting = 500, Connected = 1000;
    const auto client = [] {
        auto made = std::make_unique<ReliableUdp>();
        made->SetTimeout(20000, 20000);
        made->SetRefusalPatience(Connecting, Connected);
        return made;
    };

    // Nothing listens where the client goes.
    auto joining = client();
    ASSERT_TRUE(joining->Connect({.host = "127.0.0.1", .port = ClosedPort()}));
    const auto refused = UntilLost(*joining, 10);
    ASSERT_TRUE(refused);
    // The library's clock counts whole milliseconds and started before this one did, so it may be a few ahead.
    EXPECT_GE(refused->count(), Connecting - 5);
    EXPECT_LE(refused->count(), Connecting + 1000);
    EXPECT_TRUE(joining->WasRefused());

    // A server that stands still for three times the patience loses nobody; one that is killed is lost.
    ServerProcess server;
    auto member = client();
    ASSERT_TRUE(member->Connect({.host = "127.0.0.1", .port = server.port}));
    bool connected = false;
    for (const auto deadline = Clock::now() + std::chrono::seconds(10); !connected && Clock::now() < deadline;) {
        connected = Has(member->Poll(), ReliableUdp::Event::Kind::Connected);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(connected);
    ASSERT_EQ(kill(server.pid, SIGSTOP), 0);
    EXPECT_FALSE(UntilLost(*member, 3.0 * Connected / 1000));
    ASSERT_EQ(kill(server.pid, SIGCONT), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(UntilLost(*member, 1));

    ASSERT_EQ(kill(server.pid, SIGKILL), 0);
    const auto killed = Clock::now();
    const auto lost = UntilLost(*member, 15);
    ASSERT_TRUE(lost);
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - killed);
    EXPECT_LE(after.count(), Connected + 1500) << "the link's pings come half a second apart";
    EXPECT_TRUE(member->WasRefused());
}

}  // namespace
}  // namespace platform::net
