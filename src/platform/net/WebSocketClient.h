#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpMessage.h"

namespace platform {

/// Where a `WebSocketClient` connects, and how.
struct WebSocketOptions {
    std::string url;                        ///< ws:// or wss://, with its path and query. Any other scheme fails.
    HttpHeaders headers;                    ///< Extra fields of the handshake.
    std::vector<std::string> subprotocols;  ///< Offered in Sec-WebSocket-Protocol, in this order.
    std::chrono::milliseconds timeout = std::chrono::seconds(10);  ///< For the connection and its handshake.
    std::size_t maxMessageSize = std::size_t{16} << 20;            ///< A longer message ends the connection.
};

/// What a client does with its connection. These run on the client's own thread, in the order of events, never under
/// a lock of the client's. Each may be left empty; one that throws is reported to the console, and the client goes on.
struct WebSocketHandlers {
    /// The handshake succeeded. `subprotocol` is the one the server chose, empty when it chose none.
    std::function<void(const std::string& subprotocol)> onOpen;
    std::function<void(std::string_view message, bool binary)> onMessage;

    /// The connection could not be made, or broke. `onClose` follows, also after a failed connection.
    std::function<void(const std::string& error)> onError;

    /// The last call. `code` is the close code that either side sent, or 1006 when none was.
    std::function<void(int code, const std::string& reason)> onClose;
};

/// One WebSocket connection, from its creation, which starts connecting at once, to its destruction, which closes it
/// and waits for its thread. Sends may be queued before the connection is open; they go once it is, in order.
///
/// Any thread may call it, except its own handlers, which may call anything but the destructor.
class WebSocketClient {
public:
    WebSocketClient(WebSocketOptions options, WebSocketHandlers handlers);
    ~WebSocketClient();

    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    /// Queue a message and return at once. Does nothing once the connection has ended.
    void Send(std::string text);
    void SendBinary(std::string bytes);

    /// Starts the closing handshake. `onClose` follows.
    void Close(int code = 1000, std::string reason = {});

    /// The handshake succeeded and the connection has not ended.
    bool IsOpen() const;

private:
    class Connection;
    std::unique_ptr<Connection> _connection;
};

}  // namespace platform
