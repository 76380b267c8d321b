// Discovery of SMB hosts, against wsdd announcing one on a private network of two namespaces.
#include "platform/native/smb/Discovery.h"

#include <condition_variable>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include "platform/native/smb/Brellon.h"
#include "support/Files.h"
#include "support/Process.h"

namespace {

struct Reports {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::pair<std::string, std::string>> found;
    std::vector<std::string> lost;
};

Reports& Seen() {
    static Reports reports;
    return reports;
}

void OnFound(const char* ip, int32_t ipLength, const char* name, int32_t nameLength) {
    std::lock_guard lock(Seen().lock);
    Seen().found.emplace_back(std::string(ip, ipLength), std::string(name, nameLength));
    Seen().changed.notify_all();
}

void OnLost(const char* id, int32_t length) {
    std::lock_guard lock(Seen().lock);
    Seen().lost.emplace_back(id, length);
    Seen().changed.notify_all();
}

bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

/// Two network namespaces joined by a pair of virtual interfaces, with multicast between them. Removed at the end.
/// With `isClientUp` false, the client's side has loopback alone until `BringUpClient`.
class PrivateNetwork {
public:
    explicit PrivateNetwork(bool isClientUp = true) : _tag(std::to_string(getpid() % 100000)) {
        const int subnet = 10 + getpid() % 200;
        _hostAddress = "10.231." + std::to_string(subnet) + ".1";
        _isMade = Run("ip netns add " + Server()) && Run("ip netns add " + Client()) &&
                  Run(fmt::format("ip link add zsa{0} type veth peer name zsb{0}", _tag)) &&
                  Run(fmt::format("ip link set zsa{} netns {}", _tag, Server())) &&
                  Run(fmt::format("ip link set zsb{} netns {}", _tag, Client())) &&
                  Run(fmt::format("ip -n {} addr add {}/24 dev zsa{}", Server(), _hostAddress, _tag)) &&
                  Run(fmt::format("ip -n {} addr add 10.231.{}.2/24 dev zsb{}", Client(), subnet, _tag)) &&
                  Run(fmt::format("ip -n {} link set zsa{} up multicast on", Server(), _tag)) &&
                  Run(fmt::format("ip -n {} link set lo up", Server())) &&
                  Run(fmt::format("ip -n {} link set lo up", Client())) &&
                  Run(fmt::format("ip -n {} route add 224.0.0.0/4 dev zsa{}", Server(), _tag)) &&
                  (!isClientUp || BringUpClient());
    }
    bool BringUpClient() const {
        return Run(fmt::format("ip -n {} link set zsb{} up multicast on", Client(), _tag)) &&
               Run(fmt::format("ip -n {} route add 224.0.0.0/4 dev zsb{}", Client(), _tag));
    }
    ~PrivateNetwork() {
        Run("ip netns delete " + Server());
        Run("ip netns delete " + Client());
    }

    bool IsMade() const { return _isMade; }
    std::string Server() const { return "zorvix-smb-server-" + _tag; }
    std::string Client() const { return "zorvix-smb-client-" + _tag; }
    std::string Interface() const { return "zsa" + _tag; }
    const std::string& HostAddress() const { return _hostAddress; }

    /// Moves the calling thread, and the threads that it starts from now on, into the client's namespace.
    bool EnterClient() const {
        const int fd = open(("/var/run/netns/" + Client()).c_str(), O_RDONLY | O_CLOEXEC);
        const bool entered = fd >= 0 && setns(fd, CLONE_NEWNET) == 0;
        if (fd >= 0) close(fd);
        return entered;
    }

private:
    std::string _tag;
    std::string _hostAddress;
    bool _isMade = false;
};

TEST(SmbDiscovery, AnAnnouncedHostIsFoundByNameAndLostWhenItStops) {
    if (access("/usr/sbin/wsdd", X_OK) != 0) GTEST_SKIP() << "wsdd is not installed";
    const PrivateNetwork network;
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    auto announcer = std::make_unique<test::Process>(fmt::format(
        "ip netns exec {} wsdd -4 -p -i {} -n ZorvixNAS -w HOMEGROUP", network.Server(), network.Interface()));
    ASSERT_TRUE(network.EnterClient());

    SetAddSambaDeviceCallback(OnFound);
    SetRemoveSambaDeviceCallback(OnLost);
    ZORVIXStartupSamba();
    {
        std::unique_lock lock(Seen().lock);
        ASSERT_TRUE(Seen().changed.wait_for(lock, std::chrono::seconds(20), [] { return !Seen().found.empty(); }))
            << announcer->Errors();
        EXPECT_EQ(Seen().found.front(), std::pair(network.HostAddress(), std::string("ZorvixNAS")));
    }
    // It answers each probe and announces itself more than once; it is found once.
    ZORVIXRefreshSamba();
    std::this_thread::sleep_for(std::chrono::seconds(2));

    announcer->Signal(SIGTERM);  // It says goodbye as it stops.
    {
        std::unique_lock lock(Seen().lock);
        ASSERT_TRUE(Seen().changed.wait_for(lock, std::chrono::seconds(20), [] { return !Seen().lost.empty(); }));
        EXPECT_EQ(Seen().lost.front(), network.HostAddress());
        EXPECT_EQ(Seen().found.size(), 1u);
    }
    ZORVIXShutdownSamba();
}

/// The search began with loopback alone, as on a headset whose Wi-Fi joins after the app started: once the network
/// comes, the host is found, and its goodbye, which only the multicast group hears, is heard at once.
TEST(SmbDiscovery, AnInterfaceThatComesLaterJoinsTheGroup) {
    if (access("/usr/sbin/wsdd", X_OK) != 0) GTEST_SKIP() << "wsdd is not installed";
    const PrivateNetwork network(false);
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    ASSERT_TRUE(network.EnterClient());
    {
        std::lock_guard lock(Seen().lock);
        Seen().found.clear();
        Seen().lost.clear();
    }
    SetAddSambaDeviceCallback(OnFound);
    SetRemoveSambaDeviceCallback(OnLost);
    ZORVIXStartupSamba();
    // The search has begun, with loopback alone: its socket for probes is open.
    ASSERT_TRUE(test::Eventually(
        [&] { return test::Shell(fmt::format("ip netns exec {} ss -Huan", network.Client())).size() > 0; }));
    ASSERT_TRUE(network.BringUpClient());
    auto announcer = std::make_unique<test::Process>(fmt::format(
        "ip netns exec {} wsdd -4 -p -i {} -n ZorvixNAS -w HOMEGROUP", network.Server(), network.Interface()));
    {
        std::unique_lock lock(Seen().lock);
        ASSERT_TRUE(Seen().changed.wait_for(lock, std::chrono::seconds(20), [] { return !Seen().found.empty(); }))
            << announcer->Errors();
        EXPECT_EQ(Seen().found.front().first, network.HostAddress());
    }
    // Without the group a host that leaves is noticed only after three probes in silence, 90 s.
    announcer->Signal(SIGTERM);
    {
        std::unique_lock lock(Seen().lock);
        ASSERT_TRUE(Seen().changed.wait_for(lock, std::chrono::seconds(20), [] { return !Seen().lost.empty(); }));
        EXPECT_EQ(Seen().lost.front(), network.HostAddress());
    }
    ZORVIXShutdownSamba();
}

/// Hellos of a host that names this machine's loopback, this machine itself or a third host as where it is: nobody is
/// asked for their metadata, and a real host announced after them is found as before.
TEST(SmbDiscovery, AHelloIsTakenOnlyFromTheHostThatItNames) {
    if (access("/usr/sbin/wsdd", X_OK) != 0) GTEST_SKIP() << "wsdd is not installed";
    const PrivateNetwork network;
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    const std::string prefix = network.HostAddress().substr(0, network.HostAddress().rfind('.'));
    const test::Process trap(
        fmt::format("ip netns exec {} python3 {}/cast/control_point.py trap 9999", network.Client(), ZORVIX_PEERS));
    std::string hellos;
    for (const std::string& where :
         {std::string("http://127.0.0.1:9999/a"), "http://" + prefix + ".2:9999/b", "http://" + prefix + ".9:9999/c"}) {
        hellos += fmt::format(
            R"(<?xml version="1.0"?><soap:Envelope xmlns:soap="http://www.w3.org/2003/05/soap-envelope" )"
            R"(xmlns:wsa="http://schemas.xmlsoap.org/ws/2004/08/addressing" )"
            R"(xmlns:wsd="http://schemas.xmlsoap.org/ws/2005/04/discovery"><soap:Header>)"
            R"(<wsa:Action>http://schemas.xmlsoap.org/ws/2005/04/discovery/Hello</wsa:Action></soap:Header>)"
            R"(<soap:Body><wsd:Hello><wsa:EndpointReference><wsa:Address>urn:uuid:{}</wsa:Address>)"
            R"(</wsa:EndpointReference><wsd:XAddrs>{}</wsd:XAddrs></wsd:Hello></soap:Body></soap:Envelope>)"
            "\n",
            where.back() == 'a'   ? "0a"
            : where.back() == 'b' ? "0b"
                                  : "0c",
            where);
    }
    const test::TempFolder folder;
    const auto file = folder / "hellos.txt";
    test::WriteFile(file, hellos);
    ASSERT_TRUE(network.EnterClient());
    SetAddSambaDeviceCallback(OnFound);
    SetRemoveSambaDeviceCallback(OnLost);
    ZORVIXStartupSamba();
    // Sent again and again until the real host is found, so that the search has read them before it.
    test::Process forger(
        fmt::format("ip netns exec {} python3 -c \"import socket,sys,time\n"
                    "s=socket.socket(socket.AF_INET,socket.SOCK_DGRAM)\n"
                    "s.setsockopt(socket.IPPROTO_IP,socket.IP_MULTICAST_IF,socket.inet_aton('{}'))\n"
                    "while True:\n"
                    " [s.sendto(l.encode(),('239.255.255.250',3702)) for l in open('{}').read().splitlines()]\n"
                    " print('round',flush=True)\n"
                    " time.sleep(0.2)\"",
                    network.Server(), network.HostAddress(), file.string()));
    // Several rounds of forgeries come first.
    while (forger.IsRunning() && forger.Output().size() < 3 * std::string_view("round\n").size()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    auto announcer = std::make_unique<test::Process>(fmt::format(
        "ip netns exec {} wsdd -4 -p -i {} -n ZorvixNAS -w HOMEGROUP", network.Server(), network.Interface()));
    {
        std::unique_lock lock(Seen().lock);
        ASSERT_TRUE(Seen().changed.wait_for(lock, std::chrono::seconds(20), [] { return !Seen().found.empty(); }))
            << announcer->Errors();
        EXPECT_EQ(Seen().found, (std::vector{std::pair(network.HostAddress(), std::string("ZorvixNAS"))}));
    }
    EXPECT_EQ(trap.Output(), "listening\n");
    ZORVIXShutdownSamba();
}

}  // namespace
