#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

/// A date and time as records and the library keep it: units of 100 ns since 0001-01-01 00:00. It carries no time
/// zone, so whoever declares one says whether it is local or UTC.
using Ticks = std::int64_t;

/// A date of the Gregorian calendar and a time of that day.
struct CivilTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const CivilTime&) const = default;
};

/// The calendar clock. Frames, animations and waits go by Clock.h instead.
namespace ticks {

inline constexpr Ticks PerMillisecond = 10'000;
inline constexpr Ticks PerSecond = 1000 * PerMillisecond;
inline constexpr Ticks PerDay = 86'400 * PerSecond;
inline constexpr Ticks UnixEpoch = 62'135'596'800 * PerSecond;
inline constexpr Ticks Max = 315'537'897'600 * PerSecond - 1;  ///< The end of the year 9999.

Ticks UtcNow();
Ticks LocalNow();
Ticks ToLocal(Ticks utc);

constexpr Ticks FromUnix(std::int64_t seconds, std::int64_t nanoseconds = 0) {
    return UnixEpoch + seconds * PerSecond + nanoseconds / 100;
}

constexpr std::int64_t ToUnixSeconds(Ticks time) {
    return time / PerSecond - UnixEpoch / PerSecond;
}

/// Absent when there is no such date or time.
std::optional<Ticks> FromCivil(const CivilTime& time);
CivilTime ToCivil(Ticks time);

/// With a pattern of strftime.
std::string Format(Ticks time, const char* pattern = "%Y-%m-%d %H:%M:%S");

}  // namespace ticks
}  // namespace platform
