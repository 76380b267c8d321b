#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

/// One client of a `WebSocketServer`. It may be kept after the client has gone, and after the server has.
class WebSocketSession {
public:
    virtual ~WebSocketSession() = default;

    /// Any thread. Queues a text message and returns at once. Does nothing once the session has ended.
    virtual void Send(std::string text) = 0;
};

/// What a server does with its clients. These run on the server's one thread, in the order of events. Each may be
/// left empty, and one that throws is reported to the console.
struct WebSocketService {
    using Session = std::shared_ptr<WebSocketSession>;

    std::function<void(const Session&)> onOpen;
    std::function<void(const Session&, const std::string& text)> onMessage;

    /// The connection broke. `onClose` follows.
    std::function<void(const Session&, const std::string& error)> onError;

    /// `reason` is the close code and the client's words. Not called for the sessions that the server's end cuts.
    std::function<void(const Session&, const std::string& reason)> onClose;
};

/// Takes WebSocket connections at one path, from its creation to its destruction.
///
/// It asks for no login, so it refuses pages in a browser, which could otherwise reach even a loopback port: a
/// handshake is taken only if it names no origin, or the very address that it connected to.
class WebSocketServer {
public:
    struct Options {
        std::string address = "127.0.0.1";  ///< Numeric, or "localhost".
        std::uint16_t port = 0;             ///< 0 takes any free one.
        std::string path = "/";
    };

    /// Throws `std::runtime_error` when the address or the port cannot be had.
    WebSocketServer(const Options& options, WebSocketService service);
    ~WebSocketServer();

    std::uint16_t Port() const;

private:
    class Listener;
    std::unique_ptr<Listener> _listener;
};

}  // namespace platform
