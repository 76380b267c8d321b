// A host on the network that fills a room server's connections without ever presenting a token, by handshakes that it
// never finishes and by connections that say nothing, keeps no member out, and holds what it took only for a while.

#include <thread>

#include <enet/enet.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sched.h>
#include <unistd.h>

#include "platform/core/Clock.h"
#include "platform/scene/Scene.h"
#include "rooms/RoomMember.h"
#include "rooms/room/ZorvixNetworkAuthenticator.h"

namespace test {
namespace {

using namespace std::chrono_literals;

bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

/// A namespace beside this one, joined by a pair of virtual interfaces: this side .1, the stranger's .2. This side is
/// first a namespace of the test's own, which the server it starts shares: an interface that came up where the other
/// tests run would be a network that comes and goes under their programs.
struct StrangersNetwork {
    StrangersNetwork() {
        const std::string a = "zra" + tag, b = "zrb" + tag;
        isMade = unshare(CLONE_NEWNET) == 0 && Run("ip link set lo up") && Run("ip netns add " + name) &&
                 Run(fmt::format("ip link add {} type veth peer name {}", a, b)) &&
                 Run(fmt::format("ip link set {} netns {}", b, name)) &&
                 Run(fmt::format("ip addr add {}.1/24 dev {}", subnet, a)) && Run("ip link set " + a + " up") &&
                 Run(fmt::format("ip -n {} addr add {}.2/24 dev {}", name, subnet, b)) &&
                 Run(fmt::format("ip -n {} link set {} up", name, b));
    }
    ~StrangersNetwork() { Run("ip netns delete " + name); }

    /// Runs `work` with the sockets that it opens in the stranger's namespace.
    void AsStranger(const std::function<void()>& work) const {
        const int own = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        const int theirs = open(("/var/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(setns(theirs, CLONE_NEWNET), 0);
        work();
        ASSERT_EQ(setns(own, CLONE_NEWNET), 0);
        close(theirs);
        close(own);
    }

    /// More addresses of the stranger's, `count` of them.
    std::vector<std::string> MoreAddresses(int count) const {
        std::vector<std::string> addresses;
        for (int number = 10; number < 10 + count; ++number) {
            addresses.push_back(fmt::format("{}.{}", subnet, number));
            if (!Run(fmt::format("ip -n {} addr add {}/24 dev zrb{}", name, addresses.back(), tag))) return {};
        }
        return addresses;
    }

    std::string tag = std::to_string(getpid() % 60000);
    std::string name = "zorvix-strangers-" + tag;
    std::string subnet = fmt::format("10.{}.{}", 150 + getpid() / 256 % 100, getpid() % 256);
    bool isMade = false;
};

TEST(RoomSlots, AStrangerWhoFillsTheSlotsWithoutATokenKeepsNoMemberOut) {
    StrangersNetwork network;
    if (!network.isMade) GTEST_SKIP() << "No network namespaces here";
    platform::Clock::Drive();
    platform::Scene scene;
    TempFolder data;
    const std::uint16_t port = FreePort();
    const std::string host = network.subnet + ".1";
    Process server(
        fmt::format("env owner_token=owner-secret room_token=guest-secret server_token=server-secret {} "
                    "--room-server {}:{} --data {} --storage {}",
                    ZORVIX_PROGRAM, host, port, data.Path().string(), data.Path().string()));
    const std::string address = fmt::format("kcp:\\\\{}:{}", host, port);

    // Connections that never say who they are, and as many handshakes that are never finished.
    std::vector<std::unique_ptr<RoomMember>> silent;
    network.AsStranger([&] {
        for (int index = 0; index < 32; ++index) {
            auto& stranger = *silent.emplace_back(std::make_unique<RoomMember>("666"));
            stranger.client.OnConnected = [] {};
            stranger.Connect(address, "");
        }
        enet_initialize();
        ENetHost* raw = enet_host_create(nullptr, 32, 2, 0, 0);
        ENetAddress target{};
        enet_address_set_host_ip(&target, host.c_str());
        target.port = port;
        for (int index = 0; index < 32; ++index) enet_host_connect(raw, &target, 2, 0);
        enet_host_flush(raw);
        enet_host_destroy(raw);
    });
    std::vector<RoomMember*> all;
    for (const auto& stranger : silent) all.push_back(stranger.get());
    // The server has started, and taken what it takes of them.
    ASSERT_TRUE(RunUntil(
        all, [&] { return std::ranges::any_of(silent, [](const auto& s) { return s->client.IsConnected(); }); }, 60s))
        << server.Errors();

    // A member comes in at once, well before the stranger's connections would time out.
    RoomMember owner("100");
    all.push_back(&owner);
    owner.Connect(address, "owner-secret");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunUntil(all, [&] { return owner.auth.has_value(); }, 4s)) << server.Errors();
    EXPECT_EQ(owner.auth->code, 100);
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::duration<double>(RidizuZO::ZorvixNetworkAuthenticator::AuthenticationSeconds));
    owner.AddPlayer(RidizuZO::room::ZorvixSetRoomContextMessage{.sceneIndex = 0, .room_id = "r"});

    // The silent ones are let go, and a guest from the stranger's own address then comes in.
    EXPECT_TRUE(RunUntil(
        all, [&] { return std::ranges::none_of(silent, [](const auto& s) { return s->client.IsConnected(); }); }, 20s));
    std::unique_ptr<RoomMember> guest;
    network.AsStranger([&] {
        guest = std::make_unique<RoomMember>("200");
        guest->Connect(address, "guest-secret");
    });
    all.push_back(guest.get());
    ASSERT_TRUE(RunUntil(all, [&] { return guest->auth.has_value(); }, 10s));
    EXPECT_EQ(guest->auth->code, 200);
    EXPECT_EQ(owner.disconnects, 0);
}

/// A neighbour with many addresses begins handshakes from each, within what one address may hold, and finishes
/// none, asking again and again: together they would hold every connection of the server. A member who comes is let
/// in within a second all the same.
TEST(RoomSlots, HandshakesFromManyAddressesKeepNoMemberOut) {
    StrangersNetwork network;
    if (!network.isMade) GTEST_SKIP() << "No network namespaces here";
    const std::vector<std::string> addresses = network.MoreAddresses(25);
    ASSERT_EQ(addresses.size(), 25u);
    platform::Clock::Drive();
    platform::Scene scene;
    TempFolder data;
    const std::uint16_t port = FreePort();
    const std::string host = network.subnet + ".1";
    Process server(
        fmt::format("env owner_token=owner-secret room_token=guest-secret server_token=server-secret {} "
                    "--room-server {}:{} --data {} --storage {}",
                    ZORVIX_PROGRAM, host, port, data.Path().string(), data.Path().string()));
    const std::string address = fmt::format("kcp:\\\\{}:{}", host, port);
    {
        // The server is up once a guest gets in.
        RoomMember first("200");
        first.Connect(address, "guest-secret");
        ASSERT_TRUE(RunUntil({&first}, [&] { return first.auth.has_value(); }, 60s)) << server.Errors();
    }

    enet_initialize();
    std::vector<ENetHost*> strangers;
    ENetAddress target{};
    enet_address_set_host_ip(&target, host.c_str());
    target.port = port;
    const auto shake = [&] {
        network.AsStranger([&] {
            for (const std::string& from : addresses) {
                ENetAddress own{};
                enet_address_set_host_ip(&own, from.c_str());
                ENetHost* stranger = strangers.emplace_back(enet_host_create(&own, 4, 2, 0, 0));
                ASSERT_NE(stranger, nullptr);
                for (int index = 0; index < 4; ++index) enet_host_connect(stranger, &target, 2, 0);
                enet_host_flush(stranger);
            }
        });
    };
    for (int round = 0; round < 2; ++round) {
        shake();
        std::this_thread::sleep_for(500ms);  // The server takes them in.
    }

    RoomMember guest("200");
    guest.Connect(address, "guest-secret");
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    const bool isIn = RunUntil(
        {&guest},
        [&] {
            if (std::chrono::steady_clock::now() >= next && strangers.size() < 200) {
                shake();
                next += 200ms;
            }
            return guest.auth.has_value();
        },
        20s);
    ASSERT_TRUE(isIn) << server.Errors();
    EXPECT_EQ(guest.auth->code, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    for (ENetHost* stranger : strangers) enet_host_destroy(stranger);
}

/// The same neighbour finishes each handshake and then says nothing, connecting again as soon as the server lets a
/// connection go: a member who comes is let in within a second all the same.
TEST(RoomSlots, SilentConnectionsFromManyAddressesKeepNoMemberOut) {
    StrangersNetwork network;
    if (!network.isMade) GTEST_SKIP() << "No network namespaces here";
    const std::vector<std::string> addresses = network.MoreAddresses(25);
    ASSERT_EQ(addresses.size(), 25u);
    platform::Clock::Drive();
    platform::Scene scene;
    TempFolder data;
    const std::uint16_t port = FreePort();
    const std::string host = network.subnet + ".1";
    Process server(
        fmt::format("env owner_token=owner-secret room_token=guest-secret server_token=server-secret {} "
                    "--room-server {}:{} --data {} --storage {}",
                    ZORVIX_PROGRAM, host, port, data.Path().string(), data.Path().string()));
    const std::string address = fmt::format("kcp:\\\\{}:{}", host, port);
    {
        RoomMember first("200");
        first.Connect(address, "guest-secret");
        ASSERT_TRUE(RunUntil({&first}, [&] { return first.auth.has_value(); }, 60s)) << server.Errors();
    }

    enet_initialize();
    ENetAddress target{};
    enet_address_set_host_ip(&target, host.c_str());
    target.port = port;
    std::vector<ENetHost*> strangers;
    network.AsStranger([&] {
        for (const std::string& from : addresses) {
            ENetAddress own{};
            enet_address_set_host_ip(&own, from.c_str());
            ENetHost* stranger = strangers.emplace_back(enet_host_create(&own, 4, 2, 0, 0));
            ASSERT_NE(stranger, nullptr);
            for (int index = 0; index < 4; ++index) enet_host_connect(stranger, &target, 2, 0);
        }
    });
    int connected = 0;
    // Each stranger finishes its handshakes, answers the server's pings, and comes back when it is let go.
    const auto keepUp = [&] {
        for (ENetHost* stranger : strangers) {
            ENetEvent event;
            while (enet_host_service(stranger, &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) ++connected;
                if (event.type == ENET_EVENT_TYPE_DISCONNECT) enet_host_connect(stranger, &target, 2, 0);
                if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            }
        }
    };
    ASSERT_TRUE(RunUntil(
        {},
        [&] {
            keepUp();
            return connected >= 32;
        },
        20s));

    RoomMember guest("200");
    guest.Connect(address, "guest-secret");
    const auto start = std::chrono::steady_clock::now();
    const bool isIn = RunUntil(
        {&guest},
        [&] {
            keepUp();
            return guest.auth.has_value();
        },
        20s);
    ASSERT_TRUE(isIn) << server.Errors();
    EXPECT_EQ(guest.auth->code, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    for (ENetHost* stranger : strangers) enet_host_destroy(stranger);
}

}  // namespace
}  // namespace test
