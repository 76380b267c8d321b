#pragma once

#include <cstdint>
#include <string>

namespace platform {

/// What this machine is, for reports. A text that the system does not tell is "unknown".
struct SystemInfo {
    std::string deviceName;
    std::string deviceModel;
    std::string uniqueIdentifier;  ///< Stable, and not the one that other programs on the machine see.
    std::string operatingSystem;
    std::string processor;
    std::int64_t memoryMegabytes = 0;

    static SystemInfo Read();
};

}  // namespace platform
