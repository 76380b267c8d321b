#pragma once

#include <string>
#include <string_view>

/// The user's desktop session. Any thread.
namespace platform::desktop {

/// Shows a web address in the user's browser, without waiting for it. False for anything but http and https, and
/// when there is no opener.
bool OpenUrl(std::string_view url);

/// The locale in which the user wants messages, such as "de_DE" or "zh_TW"; empty when none is set.
std::string MessageLocale();

/// The two capital letters of the user's region, "GB" for "en_GB.UTF-8": from the first locale variable or language
/// that names one, else the system's locale settings, else the country of the time zone; "US", the neutral locale's,
/// where none tells, as with "C.UTF-8".
std::string Region();

}  // namespace platform::desktop
