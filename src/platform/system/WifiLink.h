#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// The Wi-Fi connection that the computer uses, as its driver tells it.
struct WifiLink {
    std::string interface;
    int frequencyMegahertz = 0;
    int speedMegabits = 0;  ///< The rate of the last frame sent; 0 when the driver does not tell.

    /// The first wireless interface that is up, if any. Any thread.
    static std::optional<WifiLink> Current(const std::filesystem::path& interfaces = "/sys/class/net");

    /// The names of the wireless interfaces whose link is up, in order.
    static std::vector<std::string> InterfacesUp(const std::filesystem::path& interfaces);
};

}  // namespace platform
