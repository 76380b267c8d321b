/*
 * Converts between ticks, Unix seconds and calendar fields, leaning on the C library for the
 * calendar. Whole seconds are the common ground: ticks are cut down to them before the library
 * breaks them into fields, so fractions of a second never reach ToCivil or Format.
 */
#include "platform/core/Ticks.h"

#include <array>
#include <chrono>
#include <ctime>

namespace platform::ticks {
namespace {

std::tm BreakDown(Ticks time) {
    const std::time_t seconds = ToUnixSeconds(time);
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    return fields;
}

}  // namespace

Ticks UtcNow() {
    return FromUnix(0, std::chrono::nanoseconds(std::chrono::system_clock::now().time_since_epoch()).count());
}

Ticks LocalNow() {
    return ToLocal(UtcNow());
}

Ticks ToLocal(Ticks utc) {
    const std::time_t seconds = ToUnixSeconds(utc);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The offset already includes daylight saving at that moment; an hour east of UTC adds 3600 *
    // 10'000'000 ticks.
    return utc + local.tm_gmtoff * PerSecond;
}

std::optional<Ticks> FromCivil(const CivilTime& time) {
    if (time.year < 1 || time.year > 9999) return std::nullopt;
    std::tm fields{.tm_sec = time.second,
                   .tm_min = time.minute,
                   .tm_hour = time.hour,
                   .tm_mday = time.day,
                   .tm_mon = time.month - 1,
                   .tm_year = time.year - 1900};
    // timegm carries a field that is out of range into the next, which the way back reveals.
    const std::time_t seconds = timegm(&fields);
    // Month 13 of 9999 carries into the year 10000, which this stops before FromUnix multiplies.
    if (seconds < ToUnixSeconds(0) || seconds > ToUnixSeconds(Max)) return std::nullopt;
    // 30 February 2023 comes back as 2 March, so it differs and is refused.
    if (ToCivil(FromUnix(seconds)) != time) return std::nullopt;
    return FromUnix(seconds);
}

CivilTime ToCivil(Ticks time) {
    const std::tm fields = BreakDown(time);
    return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec};
}

std::string Format(Ticks time, const char* pattern) {
    const std::tm fields = BreakDown(time);
    std::array<char, 256> text{};
    // strftime returns 0 when the text and its terminator exceed 256 bytes, which gives an empty
    // string.
    return {text.data(), std::strftime(text.data(), text.size(), pattern, &fields)};
}

}  // namespace platform::ticks
