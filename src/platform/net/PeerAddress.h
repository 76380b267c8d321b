#pragma once

#include <optional>
#include <string>
#include <string_view>

struct sockaddr;

namespace platform::peer {

/// The host of an absolute address ("http://user@[::1]:80/a" gives "::1"), lowercased, without brackets or a final
/// dot. None when the address has no "scheme://" or no host.
std::optional<std::string> HostOf(std::string_view url);

/// Whether `host` names this machine: a loopback or unspecified address in any of the forms that the resolver takes
/// ("127.1", "0x7f000001", "::ffff:127.0.0.1"), an address of one of its interfaces, "localhost" and its subdomains,
/// or the machine's own name. Names are not looked up.
bool IsThisMachine(std::string_view host);

/// The numeric form of an address that the resolver would read `host` as, IPv4 inside IPv6 unwrapped; none for a
/// name.
std::optional<std::string> Numeric(std::string_view host);

/// The numeric form of a socket address, as `Numeric` gives it; empty for another family.
std::string Numeric(const sockaddr* address);

/// Whether `host` is `sender`, the numeric address that a datagram or request came from.
bool IsSender(std::string_view host, std::string_view sender);

}  // namespace platform::peer
