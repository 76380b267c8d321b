#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// One UDP socket over IPv4, for searches on the local network: broadcast, multicast and their replies. Blocking, with
/// time-outs; `Close` from another thread wakes a waiting `Receive`.
///
/// Any thread, but one receiver at a time.
class UdpSocket {
public:
    struct Options {
        std::string address = "0.0.0.0";  ///< Numeric. Where to bind.
        std::uint16_t port = 0;           ///< 0 takes any free one.
        bool broadcast = false;           ///< May send to a broadcast address.
        bool reuseAddress = false;        ///< Shares the port with other sockets that ask the same.
        std::string multicastGroup;       ///< Joined when not empty, e.g. "239.255.255.250".
        std::string multicastInterface;   ///< The interface's own address for that group; empty for any.
        int multicastTtl = 1;
    };

    struct Datagram {
        std::string bytes;
        std::string host;  ///< The sender's numeric address.
        std::uint16_t port = 0;
    };

    /// Throws `std::runtime_error`, with the system's words, when the socket cannot be made or bound.
    explicit UdpSocket(const Options& options);
    ~UdpSocket();

    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    std::uint16_t Port() const { return _port; }

    /// `host` is numeric. False, with nothing sent, when the system refuses.
    bool SendTo(std::string_view bytes, const std::string& host, std::uint16_t port);

    /// Joins a multicast group on one more interface, by its index: one that came up after the socket was made. True
    /// when it is joined there, also from before; false when the system refuses.
    bool JoinGroup(const std::string& group, int interfaceIndex);

    /// The indices of the interfaces that are up with an IPv4 address, loopback included.
    static std::vector<int> Ipv4Interfaces();

    /// The next datagram, or none when the time is up or the socket was closed.
    std::optional<Datagram> Receive(std::chrono::milliseconds timeout);

    /// Wakes a waiting `Receive`; later ones return none at once. Idempotent.
    void Close();

private:
    int _socket = -1;
    int _wake = -1;  // An eventfd that `Close` signals.
    std::uint16_t _port = 0;
};

}  // namespace platform
