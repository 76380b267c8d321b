#pragma once

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/FileIo.h"

namespace platform {

/// Discards stderr while it lives: drivers remark there on everything that they try in vain.
class QuietDrivers {
public:
    QuietDrivers() { dup2(FileDescriptor(open("/dev/null", O_WRONLY | O_CLOEXEC)).Get(), STDERR_FILENO); }
    ~QuietDrivers() { dup2(_errors.Get(), STDERR_FILENO); }

private:
    FileDescriptor _errors{fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)};
};

}  // namespace platform
