#pragma once

#include <atomic>
#include <optional>
#include <string>

namespace platform {

/// RTSP on this machine's loopback that only ever connects to other machines, as `OutsideRelay` is for HTTP. Each
/// address that a neighbour hands us gets a port of its own here, relayed to the address that its host resolves to,
/// checked. The relay reads each message that passes: a server's redirect to another machine gets a port of its own
/// in turn, and one to this machine, or to anything but RTSP, is answered to the player as 403 in its place. The
/// player speaks to it over one TCP connection, with the media interleaved, so that no server can name an address
/// for the media to come from or go to.
///
/// Started at the first use and kept for the life of the process. Any thread.
class RtspRelay {
public:
    static RtspRelay& Instance();

    /// The address to give the player in place of the RTSP address `url`: "rtsp://127.0.0.1:PORT/…", with the same
    /// path. None when the host resolves to this machine, does not resolve, or too many ports are open already.
    std::optional<std::string> Address(const std::string& url);

    /// At most this many ports are open at once; each closes once nothing has come to it for a while.
    static constexpr int MostPorts = 16;
    /// At most this many connections are relayed at once; the next is closed until one ends.
    static constexpr int MostConnections = 32;

private:
    RtspRelay() = default;

    std::atomic<int> _ports = 0;
    std::atomic<int> _connections = 0;
};

}  // namespace platform
