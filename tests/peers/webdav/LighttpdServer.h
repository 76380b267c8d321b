#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "support/Files.h"
#include "support/Process.h"

namespace test {

/// A WebDAV server on 127.0.0.1: lighttpd serving a folder of its own to alice with Digest authentication, and logging
/// every request that it answers with the user that signed it. It is stopped with this object.
class LighttpdServer {
public:
    static constexpr const char* User = "alice";
    static constexpr const char* Password = "webdav-pw-5f3a";

    /// Waits until it answers. Throws when it does not.
    LighttpdServer();

    /// Whether this machine has lighttpd; a test skips when not.
    static bool IsInstalled();

    /// Scheme and authority, as a user types it: "http://127.0.0.1:PORT".
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(_port); }
    /// What it serves.
    std::filesystem::path Folder() const { return _folder / "served"; }
    /// Its access log: a line for each request that it answered, with the signed-in user after the client's address.
    std::string Log() const;

private:
    TempFolder _folder;
    std::uint16_t _port;
    std::unique_ptr<Process> _process;
};

}  // namespace test
