// A media server's device description, read as the control point reads it. Whatever the bytes, reading ends, and a
// server that comes out has absolute addresses of its own.

#include <cassert>
#include <string_view>

#include "platform/native/dlna/ContentDirectory.h"
#include "platform/net/PeerAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t length) {
    using namespace platform;
    const std::string_view text(reinterpret_cast<const char*>(data), length);
    if (const auto server = dlna::ReadDescription(text, "http://10.0.0.5:8200/rootDesc.xml")) {
        assert(!server->udn.empty() && !server->controlUrl.empty());
        assert(server->controlUrl.find("://") != std::string::npos);
        if (!server->iconUrl.empty()) assert(server->iconUrl.find("://") != std::string::npos);
        // Addresses relative to a base that is no address take the location's host.
        if (server->controlUrl.starts_with("http://10.0.0.5:8200/")) assert(peer::HostOf(server->controlUrl));
    }
    return 0;
}
