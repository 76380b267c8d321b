// What any host on the network may send to the searches: a WS-Discovery datagram, and the address that an SSDP
// announcement or a cast names. Whatever the bytes, reading ends; an address is taken only from the host it names.

#include "platform/native/smb/Discovery.h"

#include <cassert>
#include <string_view>

#include "platform/native/dlna/RendererWire.h"
#include "platform/net/PeerAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t length) {
    using namespace platform;
    const std::string_view text(reinterpret_cast<const char*>(data), length);

    if (const auto message = smb::ReadAnnouncement(text)) {
        assert(message->kind == smb::Announcement::Bye || !message->endpoint.empty());
        if (const auto host = peer::HostOf(message->xaddrs)) assert(!host->empty());
    }

    // An SSDP LOCATION, then the sender's address, on two lines.
    const auto newline = text.find('\n');
    const std::string_view location = text.substr(0, newline);
    const std::string_view sender = newline == std::string_view::npos ? "" : text.substr(newline + 1);
    if (const auto host = peer::HostOf(location)) {
        assert(!host->empty() && host->find_first_of("/?#@") == std::string::npos);
        if (peer::IsSender(*host, sender)) assert(peer::Numeric(*host) == peer::Numeric(sender));
        // Loopback is this machine in every spelling.
        if (const auto numeric = peer::Numeric(*host); numeric && numeric->starts_with("127.")) {
            assert(peer::IsThisMachine(*host) && !dlna::wire::IsCastable(location, false));
        }
    }
    return 0;
}
