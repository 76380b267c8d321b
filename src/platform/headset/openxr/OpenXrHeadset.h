#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/headset/Headset.h"

namespace platform::openxr {

struct Options {
    std::string appName;
    /// Absent for the runtime's own.
    std::optional<std::string> model;
    Vector2Int mirrorSize{1280, 720};
};

/// The headset of the system's OpenXR runtime, with a desktop window that mirrors its left eye. Closing that window
/// asks the scene to quit, as does a runtime that exits or is lost.
///
/// Throws std::runtime_error, with one line for the user, when there is no runtime, no headset or no OpenGL.
std::unique_ptr<Headset> Connect(const Options& options);

}  // namespace platform::openxr
