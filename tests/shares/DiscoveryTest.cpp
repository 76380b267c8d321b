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
class PrivateNetwork {
public:
    PrivateNetwork() : _tag(std::to_string(getpid() % 100000)) {
        const int subnet = 10 + getpid() % 200;
        _hostAddress = "10.231." + std::to_string(subnet) + ".1";
        _isMade = Run("ip netns add " + Server()) && Run("ip netns add " + Client()) &&
                  Run(fmt::format("ip link add zsa{0} type veth peer name zsb{0}", _tag)) &&
                  Run(fmt::format("ip link set zsa{} netns {}", _tag, Server())) &&
                  Run(fmt::format("ip link set zsb{} netns {}", _tag, Client())) &&
                  Run(fmt::format("ip -n {} addr add {}/24 dev zsa{}", Server(), _hostAddress, _tag)) &&
                  Run(fmt::format("ip -n {} addr add 10.231.{}.2/24 dev zsb{}", Client(), subnet, _tag)) &&
                  Run(fmt::format("ip -n {} link set zsa{} up multicast on", Server(), _tag)) &&
                  Run(fmt::format("ip -n {} link set zsb{} up multicast on", Client(), _tag)) &&
                  Run(fmt::format("ip -n {} link set lo up", Server())) &&
                  Run(fmt::format("ip -n {} link set lo up", Client())) &&
                  Run(fmt::format("ip -n {} route add 224.0.0.0/4 dev zsa{}", Server(), _tag)) &&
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

}  // namespace
