/*
 * Finds the wireless interfaces that are up and reports frequency and speed for the first, by
 * name, that gives a usable frequency. `InterfacesUp` reads the folder of interfaces, and
 * `Current` then puts its questions to the driver through `Ask`.
 */
#include "platform/system/WifiLink.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <linux/wireless.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/core/FileIo.h"

namespace platform {
namespace {

/// Asks the driver through the wireless extensions, which every driver of the kernel's Wi-Fi stack still answers.
bool Ask(int socket, const std::string& interface, unsigned long request, iwreq& answer) {
    answer = {};
    // The name must leave room for its final zero, which the cleared `answer` supplies.
    if (interface.size() >= sizeof answer.ifr_name) return false;
    std::memcpy(answer.ifr_name, interface.data(), interface.size());
    return ioctl(socket, request, &answer) == 0;
}

// A mantissa and a power of ten: 5180 with exponent 6 is 5.18e9 hertz, which `Current` turns into
// 5180 MHz. A bare 36 with exponent 0 stays 36.
double Decode(const iw_freq& value) {
    return value.m * std::pow(10.0, value.e);
}

}  // namespace

std::vector<std::string> WifiLink::InterfacesUp(const std::filesystem::path& interfaces) {
    std::vector<std::string> names;
    std::error_code error;
    // With `error` given, a folder that cannot be opened yields no entries instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(interfaces, error)) {
        const std::filesystem::path& folder = entry.path();
        const bool isWireless =
            std::filesystem::exists(folder / "wireless", error) || std::filesystem::exists(folder / "phy80211", error);
        if (isWireless && files::FirstLine(folder / "operstate") == "up") names.push_back(folder.filename());
    }
    // Directories come in no fixed order; sorting keeps the choice in `Current` steady.
    std::ranges::sort(names);
    return names;
}

std::optional<WifiLink> WifiLink::Current(const std::filesystem::path& interfaces) {
    const std::vector<std::string> names = InterfacesUp(interfaces);
    if (names.empty()) return std::nullopt;
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return std::nullopt;

    std::optional<WifiLink> link;
    for (const std::string& name : names) {
        iwreq answer{};
        if (!Ask(socket, name, SIOCGIWFREQ, answer)) continue;
        // Below a thousand the driver gives a channel rather than a frequency.
        const double hertz = Decode(answer.u.freq);
        if (hertz < 1000) continue;
        link = WifiLink{.interface = name, .frequencyMegahertz = static_cast<int>(std::lround(hertz / 1e6))};
        // The speed is optional: if this fails, the link still stands with its frequency. A rate
        // of 866700000 becomes 866.
        if (Ask(socket, name, SIOCGIWRATE, answer))
            link->speedMegabits = static_cast<int>(answer.u.bitrate.value / 1000000);
        break;
    }
    // The loop leaves by `break` and not by `return`, so that the socket is closed on this one
    // path.
    close(socket);
    return link;
}

}  // namespace platform
