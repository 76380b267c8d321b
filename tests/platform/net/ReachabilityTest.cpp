#include "platform/net/Reachability.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>
#include <sched.h>

namespace platform {
namespace {

using namespace std::chrono_literals;

/// Whether the answer becomes `expected` within a few seconds of real time: the watcher asks once a second.
bool BecomesSoon(bool expected) {
    for (const auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;) {
        if (IsNetworkReachable() == expected) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

/// In a network namespace of the test's own, where the watcher starts too: loopback alone is no network, a link that
/// comes up with an address is one, and it is none again once that link goes down.
TEST(Reachability, FollowsALinkThatComesAndGoes) {
    std::thread([] {
        if (unshare(CLONE_NEWNET) != 0) GTEST_SKIP() << "No permission to make a network namespace";
        ASSERT_EQ(std::system("ip link set lo up"), 0);
        EXPECT_FALSE(IsNetworkReachable());

        ASSERT_EQ(std::system("ip link add zreacha type veth peer name zreachb && "
                              "ip addr add 10.201.0.1/24 dev zreacha && "
                              "ip link set zreacha up"),
                  0);
        EXPECT_TRUE(BecomesSoon(true));

        ASSERT_EQ(std::system("ip link set zreacha down"), 0);
        EXPECT_TRUE(BecomesSoon(false));
    }).join();
}

}  // namespace
}  // namespace platform
