/*
 * Tells whether a host, written as text or held in a sockaddr, belongs to this machine or to a
 * given sender. The checks compare strings, so an address first goes through Numeric, which gives
 * one spelling per address whichever form it came in. Nothing here resolves a name: one that is no
 * address is matched only against the usual local names and the machine's own.
 */
#include "platform/net/PeerAddress.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <unistd.h>

namespace platform::peer {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string Text(int family, const void* address) {
    std::array<char, INET6_ADDRSTRLEN> text{};
    return inet_ntop(family, address, text.data(), text.size()) != nullptr ? text.data() : "";
}

/// IPv4 inside IPv6 (::ffff:a.b.c.d) as the IPv4 address that it carries.
std::string Unwrapped(const in6_addr& address) {
    if (IN6_IS_ADDR_V4MAPPED(&address)) {
        in_addr v4{};
        std::memcpy(&v4, address.s6_addr + 12, sizeof(v4));
        return Text(AF_INET, &v4);
    }
    return Text(AF_INET6, &address);
}

// Expects the spelling that Numeric gives, as it compares text: "0:0:0:0:0:0:0:1" would not match
// "::1".
bool IsLoopbackOrUnspecified(const std::string& numeric) {
    return numeric.starts_with("127.") || numeric.starts_with("0.") || numeric == "::1" || numeric == "::";
}

bool IsOwnAddress(const std::string& numeric) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
        // Interfaces can lack an address, and families other than IP give "", which matches no
        // address.
        found = entry->ifa_addr != nullptr && Numeric(entry->ifa_addr) == numeric;
    }
    freeifaddrs(list);
    return found;
}

}  // namespace

std::optional<std::string> HostOf(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos || scheme == 0) return std::nullopt;
    std::string_view authority = url.substr(scheme + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto user = authority.rfind('@'); user != std::string_view::npos) authority.remove_prefix(user + 1);
    std::string_view host;
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(1, close - 1);
        if (const auto zone = host.find('%'); zone != std::string_view::npos) host = host.substr(0, zone);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    while (host.ends_with('.')) host.remove_suffix(1);
    if (host.empty()) return std::nullopt;
    return Lower(host);
}

std::optional<std::string> Numeric(std::string_view host) {
    const std::string text = Lower(host);
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) return Unwrapped(v6);
    // inet_aton reads what the resolver reads: "127.1", "0177.0.0.1", "2130706433".
    in_addr v4{};
    if (inet_aton(text.c_str(), &v4) != 0) return Text(AF_INET, &v4);
    return std::nullopt;
}

std::string Numeric(const sockaddr* address) {
    if (address == nullptr) return "";
    if (address->sa_family == AF_INET) {
        sockaddr_in v4{};
        // Copied rather than cast, which keeps clear of alignment and aliasing rules. The caller
        // must pass a full address of its family.
        std::memcpy(&v4, address, sizeof(v4));
        return Text(AF_INET, &v4.sin_addr);
    }
    if (address->sa_family == AF_INET6) {
        sockaddr_in6 v6{};
        std::memcpy(&v6, address, sizeof(v6));
        return Unwrapped(v6.sin6_addr);
    }
    return "";
}

bool IsThisMachine(std::string_view host) {
    const std::string name = Lower(host);
    if (name.empty()) return false;
    // A numeric host is settled here and never compared with names.
    if (const auto numeric = Numeric(name)) return IsLoopbackOrUnspecified(*numeric) || IsOwnAddress(*numeric);
    if (name == "localhost" || name.ends_with(".localhost") || name == "localhost.localdomain") return true;
    // One byte is held back, so the name ends in a zero even when cut short.
    std::array<char, 256> own{};
    if (gethostname(own.data(), own.size() - 1) == 0 && own[0] != '\0') {
        const std::string self = Lower(own.data());
        // With the own name "box", both "box" and "box.lan" match, but "boxer" does not.
        if (name == self || name.starts_with(self + ".")) return true;
    }
    return false;
}

bool IsSender(std::string_view host, std::string_view sender) {
    const auto numeric = Numeric(host);
    const auto from = Numeric(sender);
    // Two hosts that are no addresses both come out empty and must not count as equal.
    return numeric && from && *numeric == *from;
}

}  // namespace platform::peer
