#pragma once

#include <string>

/// What the library's parts share, behind its C interface.
namespace platform::tarnwire {

enum class LogLevel { Info, Warn, Error };

/// Any thread. To the log file and the app's log callback, when the filter lets the level through.
void Log(LogLevel level, const std::string& text);

}  // namespace platform::tarnwire
