#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/replica/Wire.h"

namespace platform::net {

/// Where a room server listens or a client connects: "kcp:\\" and a host, with ":port" unless it is the default.
struct RoomEndpoint {
    static constexpr std::uint16_t DefaultPort = 7777;
    static constexpr std::string_view Scheme = "kcp:\\\\";

    std::string host;
    std::uint16_t port = DefaultPort;

    /// Takes the address with or without its scheme; absent when the host or port is not one.
    static std::optional<RoomEndpoint> Parse(std::string_view address);
};

enum class Channel : std::uint8_t {
    Reliable = 0,    ///< Arrives once and in order, or the connection ends.
    Unreliable = 1,  ///< In order, but any may be lost, and none waits for one lost: for data that is stale once late.
};

/// Reliable UDP, one host for a server of many connections or for a client of one: connections with a ping and a
/// time-out, and messages on the two channels above.
///
/// Nothing happens on a thread of its own: `Poll` reads what arrived and `Flush` sends what was queued, on the thread
/// that owns the host (the main thread in the app). A packet over `MaximumPacket` is refused by the receiver, and a
/// peer that sends one is disconnected.
class ReliableUdp {
public:
    static constexpr std::size_t MaximumPacket = 4u << 20;

    struct Event {
        enum class Kind { Connected, Received, Disconnected } kind;
        int connection = 0;
        Bytes data;
        Channel channel = Channel::Reliable;
    };

    ReliableUdp();
    ~ReliableUdp();
    ReliableUdp(const ReliableUdp&) = delete;
    ReliableUdp& operator=(const ReliableUdp&) = delete;

    /// Server: binds the endpoint's host and port (0 picks a free one). False, with the reason in `Error`, when it
    /// cannot.
    bool Listen(const RoomEndpoint& endpoint, std::size_t maximumConnections);
    /// Client: begins to connect; `Connected` or `Disconnected` follows from `Poll`. The host name is resolved here.
    bool Connect(const RoomEndpoint& endpoint);
    /// Ends the host and every connection at once, telling the peers when it can.
    void Close();
    bool IsOpen() const;
    /// The bound port, once listening.
    std::uint16_t Port() const;
    const std::string& Error() const { return _error; }

    /// Queues a packet; false for a connection that is gone.
    bool Send(int connection, Channel channel, std::span<const std::uint8_t> data);
    /// Ends a connection once what was queued for it has gone; its `Disconnected` follows.
    void Disconnect(int connection);
    /// The peer's address as "host:port".
    std::string AddressOf(int connection) const;
    /// The mean round trip, in milliseconds.
    std::uint32_t RoundTripOf(int connection) const;
    /// How long the peer has sent nothing, in milliseconds; a live peer sends at least twice a second.
    std::uint32_t SilenceOf(int connection) const;

    /// Everything that arrived since the last call, in order, after sending what was queued.
    std::vector<Event> Poll();
    void Flush();

    /// How long a silent peer is kept, in milliseconds, for this host and the next ones it opens. The default ends a
    /// killed peer within about 5 s.
    void SetTimeout(std::uint32_t minimum, std::uint32_t maximum);
    /// Client: how long, in milliseconds, the server's machine may go on saying that nothing listens at its port before
    /// the connection counts as lost, while connecting and once connected; a packet from the server in between starts
    /// the wait over. A server that is killed leaves its port closed, where one that stalls keeps it: so a room whose
    /// server has gone is told apart from a link that is slow or cut, which says nothing, and is not waited for as
    /// long. Applies to the next connection; without it, only the time-out ends one.
    void SetRefusalPatience(std::optional<std::uint32_t> connecting, std::optional<std::uint32_t> connected);
    /// Client: the last connection ended because nothing listened at the server's port any more.
    bool WasRefused() const { return _refused; }
    /// Server: the connections that one address may hold, those still shaking hands included; a further one is not
    /// answered. Unlimited until set.
    void LimitPeersPerAddress(std::size_t count);
    /// Server: the connection is let in, and no longer gives way to a newcomer as one that has not said who it is
    /// does.
    void Admit(int connection);

private:
    struct Host;
    /// Ends each connection whose server's port has been said to be closed for longer than the patience.
    void LoseRefused(std::vector<Event>& events);

    std::unique_ptr<Host> _host;
    std::string _error;
    std::uint32_t _timeoutMinimum = 3000;
    std::uint32_t _timeoutMaximum = 5000;
    std::optional<std::uint32_t> _refusalWhileConnecting, _refusalOnceConnected;
    bool _refused = false;
};

}  // namespace platform::net
