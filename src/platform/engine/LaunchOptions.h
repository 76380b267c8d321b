#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/core/Maths.h"
#include "platform/system/Folders.h"

namespace platform {

enum class HeadsetKind { Auto, OpenXr, Window, Stereo };

struct ListenAddress {
    std::string host = "127.0.0.1";
    uint16_t port = 0;
};

/// What the command line asks for.
struct LaunchOptions {
    folders::Choice folders;
    HeadsetKind headset = HeadsetKind::Auto;
    /// Absent for the runtime's own.
    std::optional<std::string> model;
    Vector2Int windowSize{1280, 720};
    float verticalFieldOfView = 60;
    /// As for `AudioOutput`.
    std::string audio = "default";
    /// Where the automation server listens, if it is to run.
    std::optional<ListenAddress> automation;
    /// Where a dedicated room server listens, if this process is to be one.
    std::optional<ListenAddress> roomServer;

    /// Absent when the command line asked for the help or the version, which is then printed. Throws
    /// std::runtime_error, with one line for the user, when it is wrong.
    static std::optional<LaunchOptions> Parse(std::span<const char* const> commandLine, const std::string& version);
};

}  // namespace platform
