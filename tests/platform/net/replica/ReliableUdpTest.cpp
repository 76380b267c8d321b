#include "platform/net/replica/ReliableUdp.h"

#include <chrono>
#include <thread>

#include <gmock/gmock.h>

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

}  // namespace
}  // namespace platform::net
