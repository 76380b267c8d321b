/*
 * Pairs an IPv4 datagram socket with an eventfd and waits on both at once, so that another thread
 * can end a wait. The constructor sets the options before it binds, joins a group if one is given,
 * and makes the eventfd last. Addresses go in and come out as numeric text; host names are not
 * resolved. `Close` only signals: both descriptors stay open until the destructor, so a `Receive`
 * in progress still waits on valid ones.
 */
#include "platform/net/UdpSocket.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

// An IPv4 packet, headers included, is at most 65535 bytes, so a datagram that fits in one is not
// cut short.
constexpr std::size_t MaxDatagram = 65536;

[[noreturn]] void Fail(std::string_view what, const UdpSocket::Options& options) {
    throw std::runtime_error(
        fmt::format("Cannot {} on {}:{}: {}", what, options.address, options.port, std::strerror(errno)));
}

// Takes dotted IPv4 text only; a name, an IPv6 address or an empty string gives none.
std::optional<in_addr> Parse(const std::string& host) {
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1) return std::nullopt;
    return address;
}

/// Closes a descriptor when the constructor throws half way.
struct Closer {
    // A reference, so it closes whatever the member holds at the time of the throw.
    int& descriptor;
    bool armed = true;
    ~Closer() {
        if (armed && descriptor >= 0) ::close(descriptor);
    }
};

}  // namespace

UdpSocket::UdpSocket(const Options& options) {
    const auto bound = Parse(options.address);
    if (!bound) throw std::runtime_error(fmt::format("Not a numeric IPv4 address: {}", options.address));

    _socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (_socket < 0) Fail("open a UDP socket", options);
    // The destructor does not run for an object whose constructor throws, so until the end this
    // guard is what closes the socket.
    Closer closeSocket{_socket};

    const int on = 1;
    // Must come before `bind`, which is where the system decides whether the port can be shared.
    if (options.reuseAddress && ::setsockopt(_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
        Fail("share the port", options);
    }
    if (options.broadcast && ::setsockopt(_socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        Fail("broadcast", options);
    }

    sockaddr_in local{.sin_family = AF_INET, .sin_port = htons(options.port), .sin_addr = *bound};
    if (::bind(_socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) Fail("bind", options);
    // With port 0 the system picks one in `bind`, so the address is read back for `Port` to give
    // the real number.
    socklen_t length = sizeof local;
    ::getsockname(_socket, reinterpret_cast<sockaddr*>(&local), &length);
    _port = ntohs(local.sin_port);

    if (!options.multicastGroup.empty()) {
        const auto group = Parse(options.multicastGroup);
        const auto interface = options.multicastInterface.empty()
                                   ? in_addr{htonl(INADDR_ANY)}
                                   : Parse(options.multicastInterface).value_or(in_addr{});
        if (!group) throw std::runtime_error(fmt::format("Not a multicast group: {}", options.multicastGroup));
        const ip_mreq membership{.imr_multiaddr = *group, .imr_interface = interface};
        if (::setsockopt(_socket, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) != 0) {
            Fail("join " + options.multicastGroup, options);
        }
        ::setsockopt(_socket, IPPROTO_IP, IP_MULTICAST_IF, &interface, sizeof interface);
        const unsigned char ttl = static_cast<unsigned char>(options.multicastTtl);
        ::setsockopt(_socket, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
    }

    _wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (_wake < 0) Fail("make a wake-up event", options);
    // Nothing after this can throw; from here the destructor owns both descriptors.
    closeSocket.armed = false;
}

UdpSocket::~UdpSocket() {
    ::close(_socket);
    ::close(_wake);
}

bool UdpSocket::SendTo(std::string_view bytes, const std::string& host, std::uint16_t port) {
    const auto address = Parse(host);
    if (!address) return false;
    const sockaddr_in target{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = *address};
    const auto sent = ::sendto(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL,
                               reinterpret_cast<const sockaddr*>(&target), sizeof target);
    // A datagram goes out whole or not at all, so any other count, including -1 for an error, is a
    // failure.
    return sent == static_cast<ssize_t>(bytes.size());
}

std::optional<UdpSocket::Datagram> UdpSocket::Receive(std::chrono::milliseconds timeout) {
    std::array<pollfd, 2> waits{pollfd{.fd = _socket, .events = POLLIN}, pollfd{.fd = _wake, .events = POLLIN}};
    // The deadline is fixed once, and each pass waits only for what is left. With a timeout of 500
    // ms, a retry after 200 ms polls for about 300 ms more. A timeout of zero still takes a
    // datagram that is already there.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int ready = ::poll(waits.data(), waits.size(), static_cast<int>(std::max<long>(left.count(), 0)));
        if (ready < 0 && errno == EINTR) continue;
        // The wake-up is looked at before the socket, so after `Close` even a datagram that is
        // already waiting is not handed out.
        if (ready <= 0 || (waits[1].revents & POLLIN) != 0) return std::nullopt;
        if ((waits[0].revents & POLLIN) == 0) return std::nullopt;

        std::string bytes(MaxDatagram, '\0');
        sockaddr_in sender{};
        socklen_t length = sizeof sender;
        // `poll` can report a datagram that the system then drops, for instance for a bad
        // checksum. MSG_DONTWAIT turns that into EAGAIN and another pass, where a blocking read
        // could outlast the deadline and miss `Close`.
        const auto received = ::recvfrom(_socket, bytes.data(), bytes.size(), MSG_DONTWAIT,
                                         reinterpret_cast<sockaddr*>(&sender), &length);
        if (received < 0) {
            // A refusal concerns something sent earlier, not the datagram awaited here, so the
            // wait goes on.
            if (errno == EAGAIN || errno == EINTR || errno == ECONNREFUSED) continue;
            return std::nullopt;
        }
        bytes.resize(static_cast<std::size_t>(received));
        std::array<char, INET_ADDRSTRLEN> host{};
        ::inet_ntop(AF_INET, &sender.sin_addr, host.data(), host.size());
        return Datagram{.bytes = std::move(bytes), .host = host.data(), .port = ntohs(sender.sin_port)};
    }
}

bool UdpSocket::JoinGroup(const std::string& group, int interfaceIndex) {
    const auto address = Parse(group);
    if (!address) return false;
    const ip_mreqn membership{.imr_multiaddr = *address, .imr_address = {}, .imr_ifindex = interfaceIndex};
    // EADDRINUSE means that this socket is already a member on that interface, which counts as
    // joined.
    return ::setsockopt(_socket, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) == 0 ||
           errno == EADDRINUSE;
}

std::vector<int> UdpSocket::Ipv4Interfaces() {
    std::vector<int> indices;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return indices;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP)) continue;
        const int index = static_cast<int>(::if_nametoindex(entry->ifa_name));
        // An interface is listed once for each of its addresses, so one with two IPv4 addresses
        // would otherwise appear twice. The index is 0 when the interface has gone since the list
        // was made.
        if (index > 0 && std::ranges::find(indices, index) == indices.end()) indices.push_back(index);
    }
    ::freeifaddrs(list);
    return indices;
}

void UdpSocket::Close() {
    // The counter is never read back, so the eventfd stays readable and every later `Receive` ends
    // at once. A further call only raises the count.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(_wake, &one, sizeof one);
}

}  // namespace platform
