#include "platform/net/replica/ReliableUdp.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include <enet/enet.h>
#include <enet/time.h>
#include <fmt/format.h>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>

namespace platform::net {
namespace {

constexpr std::size_t ChannelCount = 2;
/// A peer heard from less often than this is silent: a live one sends at least twice a second.
constexpr enet_uint32 Quiet = 1500;
/// A server's last few peers are kept for an address that holds none.
constexpr std::size_t ReservedPeers = 4;

bool IsShakingHands(const ENetPeer& peer) {
    return peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || peer.state == ENET_PEER_STATE_CONNECTION_PENDING;
}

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
    std::set<int> admitted;                  // Those of `peers` that the server let in.
    /// Since when each peer that shakes hands was seen to, by the id of the connection that it shakes hands for.
    std::map<const ENetPeer*, std::pair<enet_uint32, enet_uint32>> shakingSince;
    int nextId = 1;
    std::uint32_t timeoutMinimum = 3000;
    std::uint32_t timeoutMaximum = 5000;
    std::optional<std::uint32_t> refusalWhileConnecting, refusalOnceConnected;
    /// Of each peer whose port was said to be closed: when that was first said, and when the peer had last been heard
    /// from then, so that a packet from it since shows that it listens again.
    struct Refusal {
        enet_uint32 since;
        enet_uint32 heard;
    };
    std::map<int, Refusal> refused;
    /// Of each peer: the round trip as last measured while it was heard from, and whether it was silent before this
    /// poll, and since when.
    struct Link {
        enet_uint32 roundTrip = 0;
        enet_uint32 variance = 0;
        bool silent = false;
        enet_uint32 heard = 0;
    };
    std::map<int, Link> links;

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
    void Forget(int id) {
        peers.erase(id);
        connectedAt.erase(id);
        refused.erase(id);
        admitted.erase(id);
        links.erase(id);
    }

    /// Notes, before a poll, which peers have been silent and how long their round trip was while they were not.
    void NoteSilences() {
        const enet_uint32 now = enet_time_get();
        for (const auto& [id, peer] : peers) {
            if (peer->state != ENET_PEER_STATE_CONNECTED || peer->lastReceiveTime == 0) continue;
            Link& link = links[id];
            link.heard = peer->lastReceiveTime;
            link.silent = ENET_TIME_DIFFERENCE(now, peer->lastReceiveTime) >= Quiet;
            if (!link.silent) {
                link.roundTrip = peer->roundTripTime;
                link.variance = peer->roundTripTimeVariance;
            }
        }
    }

    /// A peer heard from again after a silence, its own or this host's (a process that stood still), answers now for
    /// what it was sent long before: the round trips measured so take in the silence, and the library makes its round
    /// trip and its waits before a retry ever longer by them. So a packet lost meanwhile, as when the stalled side's
    /// socket overflowed, would be sent again only seconds later, and everything after it on its channel would wait
    /// for it. The round trip is the one from before the silence, and what is still unacknowledged goes again now.
    void ResumeAfterSilences() {
        const enet_uint32 now = enet_time_get();
        for (auto& [id, link] : links) {
            ENetPeer* peer = Find(id);
            if (!peer || !link.silent || peer->lastReceiveTime == link.heard) continue;
            link.silent = false;
            if (link.roundTrip > 0) {
                peer->roundTripTime = link.roundTrip;
                peer->roundTripTimeVariance = link.variance;
            }
            const enet_uint32 retry = std::max<enet_uint32>(peer->roundTripTime + 4 * peer->roundTripTimeVariance, 1);
            for (ENetListIterator command = enet_list_begin(&peer->sentReliableCommands);
                 command != enet_list_end(&peer->sentReliableCommands); command = enet_list_next(command)) {
                auto* sent = reinterpret_cast<ENetOutgoingCommand*>(command);
                sent->roundTripTimeout = std::min(sent->roundTripTimeout, retry);
            }
            peer->nextTimeout = now;
        }
    }

    /// Takes the machine's reports of packets that found no one listening at their port from the socket's queue of
    /// errors, which also keeps that error from failing the library's next read or send of the socket.
    void ReadRefusals() {
        while (true) {
            sockaddr_in destination{};
            alignas(cmsghdr) char control[256];
            char first = 0;
            iovec data{.iov_base = &first, .iov_len = 1};
            msghdr message{};
            message.msg_name = &destination;
            message.msg_namelen = sizeof destination;
            message.msg_iov = &data;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            if (recvmsg(host->socket, &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) return;
            for (cmsghdr* part = CMSG_FIRSTHDR(&message); part; part = CMSG_NXTHDR(&message, part)) {
                if (part->cmsg_level != IPPROTO_IP || part->cmsg_type != IP_RECVERR) continue;
                sock_extended_err error{};
                std::memcpy(&error, CMSG_DATA(part), sizeof error);
                if (error.ee_origin != SO_EE_ORIGIN_ICMP || error.ee_type != ICMP_DEST_UNREACH ||
                    error.ee_code != ICMP_PORT_UNREACH) {
                    continue;
                }
                for (const auto& [id, peer] : peers) {
                    if (peer->address.host == destination.sin_addr.s_addr &&
                        peer->address.port == ntohs(destination.sin_port)) {
                        refused.try_emplace(id, Refusal{.since = enet_time_get(), .heard = peer->lastReceiveTime});
                    }
                }
            }
        }
    }

    /// Handshakes that are never finished hold a peer each until they time out, and so do connections that are
    /// finished and say nothing until the server gives up on them; a neighbour with many addresses could hold them
    /// all, each address within its bound, and take each one back as soon as it is let go. So the last few peers stay
    /// free for an address that holds none: the oldest of those not let in, of the address that holds the most peers,
    /// gives way, and a member who comes shakes hands at once and is let in before it would be the next to go.
    void MakeRoom(std::vector<Event>& events, std::size_t wanted = ReservedPeers) {
        if (host->peerCount <= ReservedPeers) return;
        const enet_uint32 now = enet_time_get();
        std::size_t free = 0;
        std::map<enet_uint32, std::size_t> held;
        for (ENetPeer* peer = host->peers; peer < host->peers + host->peerCount; ++peer) {
            if (peer->state == ENET_PEER_STATE_DISCONNECTED) {
                ++free;
                continue;
            }
            ++held[peer->address.host];
            if (!IsShakingHands(*peer)) continue;
            const auto [place, isNew] = shakingSince.try_emplace(peer, peer->connectID, now);
            if (!isNew && place->second.first != peer->connectID) place->second = {peer->connectID, now};
        }
        std::erase_if(shakingSince, [](const auto& entry) { return !IsShakingHands(*entry.first); });
        if (free >= wanted) return;
        // Each peer that may give way, with the time since which it has held its place.
        std::vector<std::pair<ENetPeer*, enet_uint32>> waiting;
        for (const auto& [peer, since] : shakingSince) waiting.emplace_back(const_cast<ENetPeer*>(peer), since.second);
        for (const auto& [id, peer] : peers) {
            const auto connected = connectedAt.find(id);
            if (peer->state == ENET_PEER_STATE_CONNECTED && connected != connectedAt.end() && !admitted.contains(id)) {
                waiting.emplace_back(peer, connected->second);
            }
        }
        while (free < wanted && !waiting.empty()) {
            const auto oldest = std::ranges::max_element(waiting, [&](const auto& a, const auto& b) {
                const std::size_t heldA = held[a.first->address.host];
                const std::size_t heldB = held[b.first->address.host];
                return heldA != heldB ? heldA < heldB : ENET_TIME_LESS(b.second, a.second);
            });
            ENetPeer* peer = oldest->first;
            waiting.erase(oldest);
            --held[peer->address.host];
            ++free;
            if (IsShakingHands(*peer)) {
                shakingSince.erase(peer);
                enet_peer_reset(peer);
                continue;
            }
            const int id = IdOf(peer);
            events.push_back({.kind = Event::Kind::Disconnected, .connection = id});
            peer->data = nullptr;
            enet_peer_disconnect_now(peer, 0);
            Forget(id);
        }
    }

    /// The host that `Poll` serves on this thread, for `Intercept`.
    static inline thread_local Host* serving = nullptr;
    /// Events that `Intercept` made, for `Poll` to hand on.
    std::vector<Event> madeWhileServing;

    /// Each datagram as it arrives: a handshake's first, which names no peer, from an address that holds peers
    /// already, does not take one of the last few; from one that holds none, it finds a peer free.
    static int Intercept(ENetHost* host, ENetEvent*) {
        Host* self = serving;
        if (self == nullptr || self->host != host || host->receivedDataLength < 2 || host->peerCount <= ReservedPeers) {
            return 0;
        }
        enet_uint16 header = 0;
        std::memcpy(&header, host->receivedData, sizeof header);
        const auto peerId = static_cast<enet_uint16>(
            ENET_NET_TO_HOST_16(header) & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK));
        if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID) return 0;
        std::size_t free = 0;
        std::size_t held = 0;
        for (const ENetPeer* peer = host->peers; peer < host->peers + host->peerCount; ++peer) {
            if (peer->state == ENET_PEER_STATE_DISCONNECTED) {
                ++free;
            } else if (peer->address.host == host->receivedAddress.host) {
                ++held;
            }
        }
        if (held > 0 && free <= ReservedPeers) return 1;
        if (free == 0) self->MakeRoom(self->madeWhileServing, 1);
        return 0;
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
    _refused = false;
    if (_refusalWhileConnecting || _refusalOnceConnected) {
        // The machine's word that a packet found nobody at its port is kept for the socket to read.
        const int on = 1;
        if (setsockopt(host->socket, IPPROTO_IP, IP_RECVERR, &on, sizeof on) == 0) {
            _host->refusalWhileConnecting = _refusalWhileConnecting;
            _host->refusalOnceConnected = _refusalOnceConnected;
        }
    }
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
    return peer ? peer->roundTripTime : 0;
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

void ReliableUdp::SetRefusalPatience(std::optional<std::uint32_t> connecting, std::optional<std::uint32_t> connected) {
    _refusalWhileConnecting = connecting;
    _refusalOnceConnected = connected;
}

void ReliableUdp::LimitPeersPerAddress(std::size_t count) {
    if (_host) _host->host->duplicatePeers = count;
}

void ReliableUdp::Admit(int connection) {
    if (_host && _host->Find(connection)) _host->admitted.insert(connection);
}

std::vector<ReliableUdp::Event> ReliableUdp::Poll() {
    std::vector<Event> events;
    if (!_host) return events;
    const bool readsRefusals = _host->refusalWhileConnecting || _host->refusalOnceConnected;
    if (readsRefusals) _host->ReadRefusals();
    _host->NoteSilences();
    ENetEvent event{};
    Host::serving = _host.get();
    _host->host->intercept = &Host::Intercept;
    // A host that was closed by a handler in between is not touched again.
    while (_host && enet_host_service(_host->host, &event, 0) > 0) {
        if (!_host->madeWhileServing.empty()) {
            events.insert(events.end(), _host->madeWhileServing.begin(), _host->madeWhileServing.end());
            _host->madeWhileServing.clear();
        }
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
                _host->Forget(id);
                event.peer->data = nullptr;
                events.push_back({.kind = Event::Kind::Disconnected, .connection = id});
                break;
            }
            case ENET_EVENT_TYPE_NONE: break;
        }
    }
    Host::serving = nullptr;
    if (_host && !_host->madeWhileServing.empty()) {
        events.insert(events.end(), _host->madeWhileServing.begin(), _host->madeWhileServing.end());
        _host->madeWhileServing.clear();
    }
    if (_host) _host->ResumeAfterSilences();
    if (_host && _host->host->peerCount > 1) _host->MakeRoom(events);
    // The library looks at a silent peer only when a retry of what it has not acknowledged falls due, and the retries
    // come ever further apart: a link that answered slowly would be held for half as long again as the longest
    // time-out. One silent for that long is lost now.
    if (!_host) return events;
    if (readsRefusals) LoseRefused(events);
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
        const int id = place->first;
        events.push_back({.kind = Event::Kind::Disconnected, .connection = id});
        peer->data = nullptr;
        enet_peer_disconnect_now(peer, 0);
        ++place;
        _host->Forget(id);
    }
    return events;
}

void ReliableUdp::LoseRefused(std::vector<Event>& events) {
    _host->ReadRefusals();
    const enet_uint32 now = enet_time_get();
    for (auto place = _host->refused.begin(); place != _host->refused.end();) {
        const auto [id, refusal] = *place;
        ENetPeer* peer = _host->Find(id);
        // Heard from since: it listens after all.
        if (!peer || peer->lastReceiveTime != refusal.heard) {
            place = _host->refused.erase(place);
            continue;
        }
        const auto patience =
            peer->state == ENET_PEER_STATE_CONNECTED ? _host->refusalOnceConnected : _host->refusalWhileConnecting;
        if (!patience || ENET_TIME_DIFFERENCE(now, refusal.since) < *patience) {
            ++place;
            continue;
        }
        _refused = true;
        events.push_back({.kind = Event::Kind::Disconnected, .connection = id});
        peer->data = nullptr;
        enet_peer_disconnect_now(peer, 0);
        ++place;
        _host->Forget(id);
    }
}

void ReliableUdp::Flush() {
    if (_host) enet_host_flush(_host->host);
}

}  // namespace platform::net
