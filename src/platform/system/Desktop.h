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

}  // namespace platform::desktop
