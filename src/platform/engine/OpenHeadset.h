#pragma once

#include <memory>

#include "platform/engine/LaunchOptions.h"
#include "platform/headset/Headset.h"

namespace platform {

/// The form of headset that the options ask for. Throws std::runtime_error, with one line for the user.
std::unique_ptr<Headset> OpenHeadset(const LaunchOptions& options, const std::string& appName);

}  // namespace platform
