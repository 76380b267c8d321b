#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <mpv/client.h>

#include "platform/native/player/PlayerTypes.h"

namespace platform {

/// One libmpv core, set up to draw and sound only through us and to read none of the user's own mpv files.
/// Any thread.
class Mpv {
public:
    /// Throws std::runtime_error.
    Mpv();

    mpv_handle* Handle() const { return _handle.get(); }

    bool Set(const std::string& name, const std::string& value);
    std::optional<std::string> GetString(const std::string& name) const;
    std::optional<std::int64_t> GetInt(const std::string& name) const;
    std::optional<double> GetDouble(const std::string& name) const;
    std::vector<Track> GetTracks() const;

    /// Queues a command. Commands run in order; one that takes long, such as adding a file, holds up no other.
    void Command(const std::vector<std::string>& words);
    /// False when mpv refuses it, or it fails.
    bool CommandAndWait(const std::vector<std::string>& words);

    /// Replaces the play list. The options hold for this file only. Returns the id that the file's events carry.
    std::optional<std::int64_t> LoadFile(const std::string& url, const std::map<std::string, std::string>& options);

private:
    std::unique_ptr<mpv_handle, decltype(&mpv_terminate_destroy)> _handle;
};

}  // namespace platform
