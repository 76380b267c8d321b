#pragma once

#include <filesystem>
#include <optional>

namespace platform {

/// The charge of the computer's first battery in percent, negative while it charges; absent where there is none, as on
/// most desktops. Any thread; it reads a few small files of sysfs.
std::optional<int> BatteryPercent(const std::filesystem::path& powerSupplies = "/sys/class/power_supply");

}  // namespace platform
