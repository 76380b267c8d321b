#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <sys/types.h>

#include "support/Files.h"

namespace test {

/// A private Samba server on 127.0.0.1, started by `start-samba` with shares of its own:
///   Films   for alice only (and bob, who has the same password but is refused elsewhere)
///   Public  for guests
///   Secret  for bob only
/// It runs in a session of its own, so that ending it ends every process that it forked.
class SambaServer {
public:
    static constexpr const char* Password = "alice-pw";

    /// Waits until it accepts connections and can list its shares. Throws when it does not.
    SambaServer();
    ~SambaServer();
    SambaServer(const SambaServer&) = delete;
    SambaServer& operator=(const SambaServer&) = delete;

    /// Whether this machine can run one; a test skips when not.
    static bool IsInstalled();

    uint16_t Port() const { return _port; }
    /// The device id of the server: "127.0.0.1:PORT".
    std::string Host() const;
    std::filesystem::path Share(const std::string& name) const { return _folder.Path() / name; }
    /// What the server logged of its clients' requests.
    std::string Log() const;
    /// Ends it at once, as a crash would, with every connection.
    void Kill();
    /// The CPU seconds that its processes have spent, those that served a connection and ended among them.
    double CpuSeconds() const;
    /// Sends a signal to every process of it: SIGSTOP makes a server that holds its connections and never answers,
    /// until SIGCONT.
    void Signal(int signal) const;

private:
    TempFolder _folder;
    uint16_t _port;
    pid_t _id = -1;
};

}  // namespace test
