#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/net/HttpMessage.h"

namespace platform {

/// A small HTTP/1.1 server that listens on 127.0.0.1 only. Each connection has a thread of its own, so a handler may
/// block, and runs beside the others. Destroying the server cuts the connections and waits for running handlers.
class HttpServer {
public:
    struct Request {
        std::string method;
        std::string target;  ///< Path and query, still escaped.
        HttpHeaders headers;
        std::string body;
    };

    /// A body that is too large to hold in memory.
    struct Stream {
        std::uint64_t length = 0;

        /// Fills the front of the buffer with the next bytes and returns how many. 0 cuts the connection.
        std::function<std::size_t(std::span<char>)> read;
    };

    /// The server adds Content-Length, and leaves the body out of the answer to HEAD.
    struct Reply {
        int status = 200;
        HttpHeaders headers;
        std::string body;
        std::optional<Stream> stream;  ///< In place of `body`.
    };

    /// One that throws is answered with 500.
    using Handler = std::function<Reply(const Request&)>;

    /// Port 0 takes any free one. Throws `std::runtime_error` when the port cannot be had.
    explicit HttpServer(Handler handler, std::uint16_t port = 0);
    ~HttpServer();

    std::uint16_t Port() const;

    /// The address of a target on this server, such as "/clip.mp4".
    std::string Url(std::string_view target = "") const;

private:
    class Listener;
    std::unique_ptr<Listener> _listener;
};

}  // namespace platform
