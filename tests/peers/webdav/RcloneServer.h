#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "support/Files.h"
#include "support/Process.h"

namespace test {

/// A WebDAV server on 127.0.0.1: rclone serving a folder of its own to alice with Basic authentication, and logging
/// every request that it answers. It is stopped with this object.
class RcloneServer {
public:
    static constexpr const char* User = "alice";
    static constexpr const char* Password = "webdav-pw-5f3a";

    /// Waits until it answers. Throws when it does not.
    RcloneServer();

    /// Whether this machine has rclone; a test skips when not.
    static bool IsInstalled();

    /// Scheme and authority, as a user types it: "http://127.0.0.1:PORT".
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(_port); }
    /// What it serves.
    std::filesystem::path Folder() const { return _folder / "served"; }
    /// Its log of the requests that it answered.
    std::string Log() const { return ReadFile(_folder / "rclone.log"); }

    /// Ends it at once, as a crash would, with every connection. From any process of the test.
    void Kill();
    /// SIGSTOP makes a server that takes connections and never answers, until SIGCONT. From any process of the test.
    void Signal(int signal) const { _process->Signal(signal); }
    /// Starts it again on the same port, serving the same folder; in the process that calls it, whose end ends it.
    ///
    /// Without a directory cache a change of the folder shows at the next listing, but the server reads the folder
    /// again for every entry that it lists, so a listing takes time that grows with the square of its length: two
    /// seconds for 400 entries on a quiet machine, half a minute on a busy one. With `keepsListings` a listing reads
    /// the folder about once, and a change shows a tenth of a second after the last listing.
    void Start(bool keepsListings = false) { StartKeepingListings(keepsListings ? "100ms" : "0s"); }
    /// The same, with its listings kept for `time` in rclone's words ("5m", its own default), as a user serves.
    void StartKeepingListings(const std::string& time);

private:
    TempFolder _folder;
    std::uint16_t _port;
    std::unique_ptr<Process> _process;
};

}  // namespace test
