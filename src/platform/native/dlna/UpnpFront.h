#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct sockaddr;

namespace platform::dlna {

/// At most this many connections of one host are open to the stack's server at once; more are closed as they come.
inline constexpr int MostConnectionsPerHost = 8;
/// At most this many connections of all hosts together. When they are all held, a host that holds none still gets
/// in: the oldest unfinished connection of the host that holds the most makes room for it.
inline constexpr int MostConnections = 128;

/// The UPnP stack's public HTTP server. The library's own server takes requests on loopback only; this front owns
/// the public port, reads each request whole (bounded in size and in time, on one thread, so that a host that
/// holds connections open holds nothing of the library's), refuses what may not reach the library, and hands it
/// the rest, one whole request at a time, in one canonical form. The port stays the front's while the library
/// restarts behind it.
class UpnpFront {
public:
    static UpnpFront& Instance();

    /// Just after the library started: takes its listening sockets on `libraryPort` from it, puts loopback ones of
    /// its own under their descriptors, and serves the public side itself, on the port that it had if it still can
    /// (else on the library's). False when it could not, and then the library must be finished.
    bool TakeOver(const std::string& address, std::uint16_t libraryPort);
    /// Whether the library still listens where the front hands it requests: a stop of its server closes them.
    bool IsLibraryListening() const;
    /// The public port; 0 while none is served.
    std::uint16_t Port() const;
    /// Who sent the request of the connection that the library took from `peer`: the host behind the front for
    /// one that the front made, else `peer` itself (a program of this machine). Numeric, as `peer::Numeric`.
    std::string SenderOf(const sockaddr* peer) const;
    /// Stops serving the public port, and ends every connection.
    void Close();

private:
    UpnpFront();
    ~UpnpFront();
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace platform::dlna
