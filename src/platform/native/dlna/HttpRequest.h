#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::dlna::http {

/// At most this much of a request's head, and of its body, is read; a longer one is refused whole.
inline constexpr std::size_t MostHead = 16 * 1024;
inline constexpr std::size_t MostBody = 64 * 1024;
/// A CALLBACK longer than this names more than a subscriber's few addresses need.
inline constexpr std::size_t MostCallback = 1024;

/// One request as the network sent it, read in whatever pieces it came: the head strictly as HTTP/1.1 spells it (a
/// line folded onto the next, or a name that is not a token, or a space before the colon, is refused rather than
/// guessed at), and the body by its length or its chunks.
struct Request {
    std::string method;
    std::string target;
    std::string version;
    std::vector<std::pair<std::string, std::string>> headers;  ///< As sent, values trimmed.
    std::string body;

    /// The values of every header of this name, compared without case.
    std::vector<std::string_view> Values(std::string_view name) const;
    /// The request in one form, as the library is to read it: one line for each header, the body by its length,
    /// the connection closed after the answer, and no expectation, which the front has met.
    std::string Serialized() const;
};

class RequestReader {
public:
    enum class State { More, Done, Bad };

    /// Takes the next bytes of the connection. Once `Done` or `Bad`, later bytes are not read.
    State Feed(std::string_view bytes);
    State Current() const { return _state; }
    /// The request, once `Done`; its head already once the head is read.
    const Request& Taken() const { return _request; }
    /// Why it is `Bad`: the status to answer with.
    int Refusal() const { return _refusal; }
    /// Whether the head is read and asks for "100 Continue" before it sends the body that it announces.
    bool AwaitsContinue() const;

private:
    State Fail(int status);
    State ReadHead();
    State ReadBody();

    State _state = State::More;
    int _refusal = 0;
    std::string _bytes;
    std::size_t _headEnd = 0;  ///< Where the body starts, once the head is read.
    bool _chunked = false;
    std::size_t _length = 0;
    Request _request;
};

/// Whether a request may reach the UPnP stack from `sender`, the numeric address that it came from: events go only
/// to the subscriber's own host, so every address of a CALLBACK must name it, and a CALLBACK is no longer than its
/// few addresses need. None when it may; else the status to answer with.
std::optional<int> Judge(const Request& request, std::string_view sender);

}  // namespace platform::dlna::http
