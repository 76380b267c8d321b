#pragma once

#include <functional>
#include <string>
#include <string_view>

/// The copy buffer that text fields cut, copy and paste through. Main thread.
///
/// It is the program's own until a form of the headset that sits on a desktop hands it the desktop's.
namespace platform::clipboard {

/// UTF-8.
std::string Get();
void Set(std::string_view text);

/// Puts the desktop's buffer behind `Get` and `Set`; empty functions put the program's own back.
void Install(std::function<std::string()> get, std::function<void(std::string_view)> set);

}  // namespace platform::clipboard
