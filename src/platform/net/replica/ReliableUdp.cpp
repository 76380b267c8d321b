#include "platform/net/replica/ReliableUdp.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>

#include <enet/enet.h>
#include <enet/time.h>
#include <fmt/format.h>

namespace platform::net {
namespace {

constexpr std::size_t ChannelCount = 2;

void InitialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (enet_initialize() != 0) throw std::runtime_error("the reliable UDP library did not start");
    });
}

std::string Describe(const ENetAddress& address) {
    char host[64] = {};
    if (enet_address_get_host_ip(&address, host, sizeof host) != 0) return "?";
    return fmt::format("{}:{}", host, address.port);
}

}  // namespace

std::optional<RoomEndpoint> RoomEndpoint::Parse(std::string_view address) {
    if (address.starts_with(Scheme)) address.remove_prefix(Scheme.size());
    RoomEndpoint endpoint;
    const std::size_t colon = address.rfind(':');
    if (colon != std::string_view::npos) {
        const std::string_view port = address.substr(colon + 1);
        unsigned number = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
        if (error != std::errc() || end != port.data() + port.size() || number > UINT16_MAX) return std::nullopt;
        endpoint.port = static_cast<std::uint16_t>(number);
        address = address.substr(0, colon);
    }
    if (address.empty() || address.find_first_of(" /\\\t") != std::string_view::npos) return std::nullopt;
    endpoint.host = std::string(address);
    return endpoint;
}

struct ReliableUdp::Host {
    ENetHost* host = nullptr;
    std::map<int, ENetPeer*> peers;
    std::map<int, enet_uint32> connectedAt;  // The library's time at which each peer of `peers` connected.
    int nextId = 1;
    std::uint32_t timeoutMinimum = 3000;
    std::uint32_t timeoutMaximum = 5000;

    ~Host() {
        if (host) enet_host_destroy(host);
    }

    int Adopt(ENetPeer* peer) {
        const int id = nextId++;
        peer->data = reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
        enet_peer_timeout(peer, 0, timeoutMinimum, timeoutMaximum);
        peers[id] = peer;
        return id;
    }
    static int IdOf(const ENetPeer* peer) { return static_cast<int>(reinterpret_cast<std::intptr_t>(peer->data)); }
    ENetPeer* Find(int id) const {
        const auto found = peers.find(id);
        return found == peers.end() ? nullptr : found->second;
    }
};

ReliableUdp::ReliableUdp() = default;

ReliableUdp::~ReliableUdp() {
    Close();
}

bool ReliableUdp::Listen(const RoomEndpoint& endpoint, std::size_t maximumConnections) {
    InitialiseOnce();
    Close();
    ENetAddress address{};
    if (enet_address_set_host(&address, endpoint.host.c_str()) != 0) {
        _error = fmt::format("{} is no address here", endpoint.host);
        return false;
    }
    address.port = endpoint.port;
    ENetHost* host = enet_host_create(&address, maximumConnections, ChannelCount, 0, 0);
    if (!host) {
        _error = fmt::format("cannot listen on {}:{}", endpoint.host, endpoint.port);
        return false;
    }
    host->maximumPacketSize = MaximumPacket;
    host->maximumWaitingData = MaximumPacket;
    _host = std::make_unique<Host>();
    _host->timeoutMinimum = _timeoutMinimum;
    _host->timeoutMaximum = _timeoutMaximum;
    _host->host = host;
    return true;
}

bool ReliableUdp::Connect(const RoomEndpoint& endpoint) {
    InitialiseOnce();
    Close();
    ENetAddress address{};
    if (enet_address_set_host(&address, endpoint.host.c_str()) != 0) {
        _error = fmt::format("{} cannot be found", endpoint.host);
        return false;
    }
    address.port = endpoint.port;
    ENetHost* host = enet_host_create(nullptr, 1, ChannelCount, 0, 0);
    if (!host) {
        _error = "cannot open a socket";
        return false;
    }
    host->maximumPacketSize = MaximumPacket;
    host->maximumWaitingData = MaximumPacket;
    _host = std::make_unique<Host>();
    _host->timeoutMinimum = _timeoutMinimum;
    _host->timeoutMaximum = _timeoutMaximum;
    _host->host = host;
    ENetPeer* peer = enet_host_connect(host, &address, ChannelCount, 0);
    if (!peer) {
        _error = "cannot connect";
        _host.reset();
        return false;
    }
    _host->Adopt(peer);
    return true;
}

void ReliableUdp::Close() {
    if (!_host) return;
    for (auto& [id, peer] : _host->peers) enet_peer_disconnect_now(peer, 0);
    enet_host_flush(_host->host);
    _host.reset();
}

bool ReliableUdp::IsOpen() const {
    return _host != nullptr;
}

std::uint16_t ReliableUdp::Port() const {
    if (!_host) return 0;
    ENetAddress bound{};
    if (enet_socket_get_address(_host->host->socket, &bound) != 0) return 0;
    return bound.port;
}

bool ReliableUdp::Send(int connection, Channel channel, std::span<const std::uint8_t> data) {
    ENetPeer* peer = _host ? _host->Find(connection) : nullptr;
    if (!peer || peer->state != ENET_PEER_STATE_CONNECTED) return false;
    const auto flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), flags);
    if (!packet) return false;
    if (enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void ReliableUdp::Disconnect(int connection) {
    if (ENetPeer* peer = _host ? _host->Find(connection) : nullptr) enet_peer_disconnect_later(peer, 0);
}

std::string ReliableUdp::AddressOf(int connection) const {
    const ENetPeer* peer = _host ? _host->Find(connection) : nullptr;
    return peer ? Describe(peer->address) : std::string();
}

std::uint32_t ReliableUdp::RoundTripOf(int connection) const {
    const ENetPeer* peer = _host ? _host->Find(connection) : nullptr;
    if (!peer) return 0;
    // The mean takes in every answer, and an answer held back by a peer that stood still, or by a loss, is one of
    // seconds that the mean keeps for a long while: the lowest mean of the last few seconds is the link's own.
    return peer->lastRoundTripTime > 0 ? std::min(peer->roundTripTime, peer->lastRoundTripTime) : peer->roundTripTime;
}

std::uint32_t ReliableUdp::SilenceOf(int connection) const {
    const ENetPeer* peer = _host ? _host->Find(connection) : nullptr;
    if (!peer || peer->lastReceiveTime == 0) return 0;
    return ENET_TIME_DIFFERENCE(enet_time_get(), peer->lastReceiveTime);
}

void ReliableUdp::SetTimeout(std::uint32_t minimum, std::uint32_t maximum) {
    _timeoutMinimum = minimum;
    _timeoutMaximum = maximum;
    if (!_host) return;
    _host->timeoutMinimum = minimum;
    _host->timeoutMaximum = maximum;
    for (auto& [id, peer] : _host->peers) enet_peer_timeout(peer, 0, minimum, maximum);
}

void ReliableUdp::LimitPeersPerAddress(std::size_t count) {
    if (_host) _host->host->duplicatePeers = count;
}

std::vector<ReliableUdp::Event> ReliableUdp::Poll() {
    std::vector<Event> events;
    if (!_host) return events;
    ENetEvent event{};
    // A host that was closed by a handler in between is not touched again.
    while (_host && enet_host_service(_host->host, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                // A client's own peer was adopted when it connected; a server's are new here.
                const int known = Host::IdOf(event.peer);
                const int id = known && _host->Find(known) == event.peer ? known : _host->Adopt(event.peer);
                _host->connectedAt[id] = enet_time_get();
                // The library drops unreliable packets while the round trip grows, which on a busy machine it does
                // all the time: a voice then falls silent where the link lost nothing. What goes unreliably is small
                // and steady, so none of it is dropped on purpose; the reliable window keeps its full size too.
                enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);
                events.push_back({.kind = Event::Kind::Connected, .connection = id});
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                const auto* data = event.packet->data;
                events.push_back({.kind = Event::Kind::Received,
                                  .connection = Host::IdOf(event.peer),
                                  .data = Bytes(data, data + event.packet->dataLength),
                                  .channel = static_cast<Channel>(event.channelID)});
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                const int id = Host::IdOf(event.peer);
                _host->peers.erase(id);
                _host->connectedAt.erase(id);
                event.peer->data = nullptr;
                events.push_back({.kind = Event::Kind::Disconnected, .connection = id});
                break;
            }
            case ENET_EVENT_TYPE_NONE: break;
        }
    }
    // The library looks at a silent peer only when a retry of what it has not acknowledged falls due, and the retries
    // come ever further apart: a link that answered slowly would be held for half as long again as the longest
    // time-out. One silent for that long is lost now.
    if (!_host) return events;
    for (auto place = _host->peers.begin(); place != _host->peers.end();) {
        ENetPeer* peer = place->second;
        const auto connected = _host->connectedAt.find(place->first);
        if (peer->state != ENET_PEER_STATE_CONNECTED || connected == _host->connectedAt.end()) {
            ++place;
            continue;
        }
        // Until it first answers, a peer counts as heard when it connected.
        const enet_uint32 heard =
            ENET_TIME_LESS(peer->lastReceiveTime, connected->second) ? connected->second : peer->lastReceiveTime;
        if (ENET_TIME_DIFFERENCE(enet_time_get(), heard) < peer->timeoutMaximum) {
            ++place;
            continue;
        }
        events.push_back({.kind = Event::Kind::Disconnected, .connection = place->first});
        peer->data = nullptr;
        enet_peer_disconnect_now(peer, 0);
        _host->connectedAt.erase(connected);
        place = _host->peers.erase(place);
    }
    return events;
}

void ReliableUdp::Flush() {
    if (_host) enet_host_flush(_host->host);
}

}  // namespace platform::net
