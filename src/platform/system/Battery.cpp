#include "platform/system/Battery.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace platform {
namespace {

std::string FirstLine(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::string line;
    std::getline(stream, line);
    return line;
}

}  // namespace

std::optional<int> BatteryPercent(const std::filesystem::path& powerSupplies) {
    std::error_code error;
    std::vector<std::filesystem::path> supplies;
    for (const auto& entry : std::filesystem::directory_iterator(powerSupplies, error))
        supplies.push_back(entry.path());
    std::ranges::sort(supplies);  // So that "BAT0" comes before "BAT1".

    for (const std::filesystem::path& supply : supplies) {
        if (FirstLine(supply / "type") != "Battery" || FirstLine(supply / "present") == "0") continue;
        try {
            const int percent = std::clamp(std::stoi(FirstLine(supply / "capacity")), 0, 100);
            return FirstLine(supply / "status") == "Charging" ? -percent : percent;
        } catch (const std::logic_error&) {
            continue;  // A battery that does not tell its charge.
        }
    }
    return std::nullopt;
}

}  // namespace platform
