#pragma once

#include <atomic>
#include <string>

namespace platform {

/// An HTTP proxy on this machine's loopback that only ever connects to other machines. What a neighbour hands us to
/// fetch goes through it: every request, each redirect and each entry of a list is a request of its own, whose host
/// the relay resolves itself and whose address it checks before it connects to exactly that address, so neither a
/// redirect, a playlist nor a name that resolves to this machine reaches the machine's own servers. Plain requests
/// come in absolute form ("GET http://host/path"), secure ones as "CONNECT host:port" tunnels; anything else, and
/// any host of this machine, is answered 403.
///
/// Started at the first use and kept for the life of the process. Any thread.
class OutsideRelay {
public:
    static OutsideRelay& Instance();

    /// The proxy's address, "http://127.0.0.1:PORT"; empty when it could not start.
    const std::string& Address() const { return _address; }

    /// At most this many connections are relayed at once; the next is answered 503 until one ends.
    static constexpr int MostConnections = 32;

private:
    OutsideRelay();
    void Accept();

    int _listener = -1;
    std::string _address;
    std::atomic<int> _connections = 0;
};

}  // namespace platform
