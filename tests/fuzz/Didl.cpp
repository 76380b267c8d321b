// What a media server sends: its description, its Browse answer and the listing inside. Whatever the bytes, reading
// ends, and each entry that comes out has every field of a browse result, of a known type.

#include <cassert>
#include <string_view>

#include "platform/native/dlna/ContentDirectory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t length) {
    using namespace platform::dlna;
    const std::string_view text(reinterpret_cast<const char*>(data), length);

    if (const auto server = ReadDescription(text, "http://10.0.0.5:8200/rootDesc.xml")) {
        assert(!server->udn.empty() && !server->controlUrl.empty());
    }
    const auto answer = ReadBrowseAnswer(text);
    for (const std::string_view didl : {text, answer ? std::string_view(answer->didl) : std::string_view()}) {
        const auto entries = ReadDidl(didl);
        if (!entries) continue;
        for (const auto& entry : *entries) {
            const int type = entry.at("type").get<int>();
            assert(type >= 0 && type <= 3);
            assert(entry.at("mediaInfos").is_array() && entry.at("subtitleURLs").is_array());
            for (const auto& resource : entry["mediaInfos"]) assert(!resource.at("url").get<std::string>().empty());
        }
    }
    return 0;
}
