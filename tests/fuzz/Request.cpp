// What any host on the network may send to the UPnP stack's server: a request, in whatever pieces it comes, with
// its headers folded or not. Reading ends, the pieces do not change what is read, what the stack is handed is read
// back the same, and no event is ever aimed at another host than the sender.

#include <string>
#include <string_view>

#include "platform/native/dlna/HttpRequest.h"
#include "platform/net/PeerAddress.h"

namespace {

using platform::dlna::http::RequestReader;

void Expect(bool holds) {
    if (!holds) __builtin_trap();
}

constexpr std::string_view Sender = "10.0.0.2";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t length) {
    using namespace platform;
    if (length == 0) return 0;
    // The first byte says where the request is cut, and whether a header is folded onto a line of its own.
    const unsigned cuts = data[0];
    std::string text(reinterpret_cast<const char*>(data) + 1, length - 1);
    const auto firstLine = text.find_first_not_of("\r\n") == std::string::npos
                               ? std::string::npos
                               : text.find('\n', text.find_first_not_of("\r\n"));
    const auto colon = firstLine == std::string::npos ? std::string::npos : text.find(':', firstLine);
    const auto headEnd = std::min(text.find("\n\n"), text.find("\n\r\n"));
    const bool folded =
        (cuts & 0x80) != 0 && colon != std::string::npos && colon < headEnd && text.find('\n', firstLine + 1) > colon;
    if (folded) text.insert(colon + 1, "\r\n ");

    RequestReader whole;
    const auto read = whole.Feed(text);
    RequestReader pieces;
    auto state = RequestReader::State::More;
    for (std::size_t at = 0, step = 1 + cuts % 7; at < text.size() && state == RequestReader::State::More;) {
        const std::size_t size = std::min(text.size() - at, step);
        state = pieces.Feed(std::string_view(text).substr(at, size));
        at += size;
        step = 1 + (step * 5 + cuts) % 13;
    }
    Expect(state == read);
    if (folded) Expect(read != RequestReader::State::Done);
    if (read != RequestReader::State::Done) return 0;

    const std::string handed = whole.Taken().Serialized();
    Expect(pieces.Taken().Serialized() == handed);
    const std::string_view head = std::string_view(handed).substr(0, handed.find("\r\n\r\n"));
    Expect(head.find("\r\n ") == std::string_view::npos && head.find("\r\n\t") == std::string_view::npos);
    // Read back the same, unless the line that it adds takes a head at the bounds past them.
    RequestReader again;
    if (again.Feed(handed) != RequestReader::State::Done) {
        Expect(again.Refusal() == 413);
        return 0;
    }
    Expect(again.Taken().Serialized() == handed);

    if (dlna::http::Judge(whole.Taken(), Sender)) return 0;
    for (const std::string_view value : again.Taken().Values("callback")) {
        Expect(value.size() <= dlna::http::MostCallback);
        for (auto open = value.find('<'); open != std::string_view::npos; open = value.find('<', open + 1)) {
            const auto host = peer::HostOf(value.substr(open + 1, value.find('>', open) - open - 1));
            Expect(host && peer::IsSender(*host, Sender));
        }
    }
    return 0;
}
