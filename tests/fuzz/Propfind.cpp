// The WebDAV multi-status reader and its address escapes: any body gives entries or the reader's own error.

#include <cassert>
#include <string_view>

#include "shares/webdav/WebDavClient.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t length) {
    using namespace RidizuZO::WebDav;
    const std::string_view body(reinterpret_cast<const char*>(data), length);
    try {
        ParseMultiStatus(body);
    } catch (const Error&) {
    }
    ParseHttpDate(body);
    const std::string plain = UnescapeDataString(body);
    assert(UnescapeDataString(EscapeDataString(plain)) == plain);
    return 0;
}
