/*
 * Goes through the power supplies in name order and reports the first battery that is not marked
 * absent and has a readable charge. A directory that cannot be opened leaves the list empty, which
 * gives no value.
 */
#include "platform/system/Battery.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/FileIo.h"

namespace platform {

std::optional<int> BatteryPercent(const std::filesystem::path& powerSupplies) {
    std::error_code error;
    std::vector<std::filesystem::path> supplies;
    for (const auto& entry : std::filesystem::directory_iterator(powerSupplies, error))
        supplies.push_back(entry.path());
    std::ranges::sort(supplies);  // So that "BAT0" comes before "BAT1".

    for (const std::filesystem::path& supply : supplies) {
        if (files::FirstLine(supply / "type") != "Battery" || files::FirstLine(supply / "present") == "0") continue;
        try {
            const int percent = std::clamp(std::stoi(files::FirstLine(supply / "capacity")), 0, 100);
            // A charge of 42 gives -42 while charging; 0 has no sign, so there charging does not
            // show.
            return files::FirstLine(supply / "status") == "Charging" ? -percent : percent;
        } catch (const std::logic_error&) {
            continue;  // A battery that does not tell its charge.
        }
    }
    return std::nullopt;
}

}  // namespace platform
