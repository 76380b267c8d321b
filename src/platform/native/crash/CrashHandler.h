#pragma once

#include <filesystem>

namespace platform {

/// From now on a fatal signal on any thread leaves "crash_<Unix time>_<process id>.dmp" in `dumpFolder`, which is made
/// if it is missing. The process then dies of the signal as it would have.
///
/// A dump is text: the signal, the thread, its backtrace and the map of the loaded modules. `addr2line -Cfe MODULE
/// OFFSET` names a frame. It holds nothing of the process's memory, and so no password.
///
/// Call it on the main thread, which alone gets the spare stack that the report of a stack overflow needs.
void CrashHandlerStart(const std::filesystem::path& dumpFolder);

}  // namespace platform
