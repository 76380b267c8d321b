/*
 * Writes a made-up sysfs folder and checks the one number read from it: a percentage, negative
 * while charging, or nothing. Each step adds to the files of the steps before.
 */
#include "platform/system/Battery.h"

#include <gtest/gtest.h>

#include "support/Files.h"

namespace platform {
namespace {

/// Files as sysfs has them, each a line.
void Supply(const std::filesystem::path& folder, std::initializer_list<std::pair<const char*, const char*>> files) {
    for (const auto& [name, value] : files) test::WriteFile(folder / name, std::string(value) + "\n");
}

TEST(Battery, TheFirstBatteryThatTellsItsChargeIsNegativeWhileCharging) {
    const test::TempFolder sysfs;
    EXPECT_EQ(BatteryPercent(sysfs / "missing"), std::nullopt);
    Supply(sysfs / "AC", {{"type", "Mains"}, {"online", "1"}});
    EXPECT_EQ(BatteryPercent(sysfs.Path()), std::nullopt);

    Supply(sysfs / "BAT0", {{"type", "Battery"}, {"present", "1"}, {"status", "Unknown"}});
    // BAT0 gives no capacity, so it is passed over for BAT1.
    Supply(sysfs / "BAT1", {{"type", "Battery"}, {"capacity", "57"}, {"status", "Discharging"}});
    EXPECT_EQ(BatteryPercent(sysfs.Path()), 57);
    Supply(sysfs / "BAT1", {{"capacity", "104"}, {"status", "Charging"}});
    // The type written earlier still stands. A capacity of 104 is capped at 100, and charging
    // makes it negative.
    EXPECT_EQ(BatteryPercent(sysfs.Path()), -100);
    Supply(sysfs / "BAT1", {{"present", "0"}});
    EXPECT_EQ(BatteryPercent(sysfs.Path()), std::nullopt);
}

}  // namespace
}  // namespace platform
