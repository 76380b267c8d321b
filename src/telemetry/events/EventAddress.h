#pragma once

#include <string>
#include <string_view>

namespace RidizuZO {

/// An address or path as a usage event may carry it: every "user[:password]@" after a "://" is taken out, so that a
/// login typed into a server's address never leaves the headset. Any thread.
std::string WithoutLogins(std::string_view address);

}  // namespace RidizuZO
