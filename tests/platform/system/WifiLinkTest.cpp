/*
 * Checks which wireless interfaces count as up, using a temporary tree laid out like the kernel's
 * network class directory.
 */
#include "platform/system/WifiLink.h"

#include <gtest/gtest.h>

#include "support/Files.h"

namespace platform {
namespace {

TEST(WifiLink, OnlyWirelessInterfacesThatAreUpCount) {
    const test::TempFolder net;
    EXPECT_TRUE(WifiLink::InterfacesUp(net / "missing").empty());
    const auto interface = [&](const char* name, const char* state, const char* marker = nullptr) {
        test::WriteFile(net / name / "operstate", std::string(state) + "\n");
        if (marker != nullptr) std::filesystem::create_directories(net / name / marker);
    };
    // eth0 is up but has no wireless marker, and wlan1 has one but is dormant. Either marker name
    // is enough. wlan0 is made last yet expected first, so the result is sorted.
    interface("lo", "unknown");
    interface("eth0", "up");
    interface("wlp3s0", "up", "phy80211");
    interface("wlan1", "dormant", "wireless");
    interface("wlan0", "up", "wireless");
    EXPECT_EQ(WifiLink::InterfacesUp(net.Path()), (std::vector<std::string>{"wlan0", "wlp3s0"}));
    EXPECT_EQ(WifiLink::Current(net.Path()), std::nullopt)
        << "the driver of an interface that is not there answers nothing";
}

}  // namespace
}  // namespace platform
