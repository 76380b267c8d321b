// The WebDAV multi-status reader and its address escapes: any body gives entries or the reader's own error, and the
// same when it is read as it arrives, in parts of any size.

#include <cassert>
#include <string>
#include <string_view>
#include <vector>

#include "shares/webdav/WebDavClient.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t length) {
    using namespace RidizuZO::WebDav;
    const std::string_view body(reinterpret_cast<const char*>(data), length);
    const auto described = [](const std::vector<Resource>& resources) {
        std::string text;
        for (const Resource& resource : resources) {
            text += resource.href + '|' + resource.displayName + '|' + std::to_string(resource.isCollection) + '|' +
                    std::to_string(resource.length.value_or(-1)) + '|' +
                    std::to_string(resource.modified.value_or(-1)) + ';';
        }
        return text;
    };
    std::string whole = "refused";
    try {
        whole = described(ParseMultiStatus(body));
    } catch (const Error&) {
    }
    const std::size_t part = length == 0 ? 1 : 1 + data[length - 1] % 97;
    MultiStatusStream stream;
    for (std::size_t at = 0; at < length; at += part) stream.Take(body.substr(at, part));
    std::string streamed = "refused";
    try {
        streamed = described(stream.Finish(body));
    } catch (const Error&) {
    }
    assert(streamed == whole);
    ParseHttpDate(body);
    const std::string plain = UnescapeDataString(body);
    assert(UnescapeDataString(EscapeDataString(plain)) == plain);
    return 0;
}
