// Handshakes that a neighbour begins from many addresses and never finishes, each address within its bound.

#include <chrono>
#include <thread>

#include <enet/enet.h>
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/net/replica/ReliableUdp.h"

namespace platform::net {
namespace {

using Clock = std::chrono::steady_clock;

/// Four handshakes from each of 25 addresses would hold all 32 peers of a room server until they timed out, and a
/// member's handshake would find none free: the member is connected within a second all the same.
TEST(ReliableUdp, HandshakesNeverFinishedFromManyAddressesLeaveRoomForAMember) {
    ReliableUdp server, member;
    ASSERT_TRUE(server.Listen({.host = "127.0.0.1", .port = 0}, 32)) << server.Error();
    server.LimitPeersPerAddress(9);
    ENetAddress target{};
    enet_address_set_host_ip(&target, "127.0.0.1");
    target.port = server.Port();
    std::vector<ENetHost*> strangers;
    // They ask again and again, as a neighbour that means it does; none answers what the server sends.
    const auto shake = [&] {
        for (int number = 10; number < 35; ++number) {
            ENetAddress own{};
            enet_address_set_host_ip(&own, fmt::format("127.0.1.{}", number).c_str());
            ENetHost* stranger = strangers.emplace_back(enet_host_create(&own, 4, 2, 0, 0));
            ASSERT_NE(stranger, nullptr);
            for (int index = 0; index < 4; ++index) enet_host_connect(stranger, &target, 2, 0);
            enet_host_flush(stranger);
        }
    };
    shake();
    for (const auto until = Clock::now() + std::chrono::milliseconds(300); Clock::now() < until;) {
        (void)server.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    ASSERT_TRUE(member.Connect({.host = "127.0.0.1", .port = server.Port()})) << member.Error();
    const auto start = Clock::now();
    bool isConnected = false;
    for (auto next = start; !isConnected && Clock::now() - start < std::chrono::seconds(20);) {
        if (Clock::now() >= next && strangers.size() < 200) {
            shake();
            next += std::chrono::milliseconds(200);
        }
        (void)server.Poll();
        for (const auto& event : member.Poll())
            isConnected = isConnected || event.kind == ReliableUdp::Event::Kind::Connected;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(isConnected);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    for (ENetHost* stranger : strangers) enet_host_destroy(stranger);
}

}  // namespace
}  // namespace platform::net
