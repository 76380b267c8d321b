/*
 * Runs one WebSocket connection on a thread of its own, with an `io_context` that drives two
 * coroutines: one connects, shakes hands and then reads, the other writes. Public calls do not
 * touch the queue or the stream; they post a step to that thread, which is why there is no lock,
 * and the open flag is the atomic exception. A timer that never expires serves as the writer's
 * wake-up: cancelling it means that there is something to look at. The connection's end goes
 * through `Finish`, which reports it once and lets the writer stop, so that the context runs out
 * of work and the thread ends.
 */
#include "platform/net/WebSocketClient.h"

#include <atomic>
#include <deque>
#include <future>
#include <optional>
#include <thread>
#include <variant>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <fmt/format.h>

#include "platform/core/Console.h"

namespace platform {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using Tcp = asio::ip::tcp;

// The protocol's code for a connection that ended without a close frame; it is reported locally
// and not sent.
constexpr int AbnormalClosure = 1006;
constexpr auto CloseGrace = std::chrono::seconds(2);

struct Address {
    bool secure = false;
    std::string host;  ///< Without the brackets of an IPv6 literal.
    std::string port;
    std::string target;     ///< Path and query, at least "/".
    std::string hostField;  ///< What the Host header says.
};

std::optional<Address> ParseAddress(std::string_view url) {
    Address address;
    if (url.starts_with("ws://")) {
        url.remove_prefix(5);
    } else if (url.starts_with("wss://")) {
        url.remove_prefix(6);
        address.secure = true;
    } else {
        return std::nullopt;
    }
    const auto slash = url.find_first_of("/?");
    const std::string_view authority = url.substr(0, slash);
    address.target = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
    if (address.target.front() == '?') address.target.insert(0, "/");
    if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;

    std::string_view host = authority;
    std::string_view port;
    if (authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return std::nullopt;
            port = authority.substr(close + 2);
        }
    } else if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty() || port.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    address.host = host;
    address.port = port.empty() ? (address.secure ? "443" : "80") : std::string(port);
    address.hostField = std::string(authority);
    return address;
}

struct Outgoing {
    std::string bytes;
    bool binary = false;
};

using PlainStream = websocket::stream<beast::tcp_stream>;
using SecureStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

}  // namespace

/// The connection's state. Everything but the public calls runs on its thread, which also owns the queue. The client
/// joins that thread before it lets go of this, so the steps and routines queued there may hold it by its address.
class WebSocketClient::Connection {
public:
    Connection(WebSocketOptions options, WebSocketHandlers handlers)
        : _options(std::move(options)), _handlers(std::move(handlers)), _wake(_context) {
        // The timer is not meant to fire by itself; only a cancel ends a wait on it.
        _wake.expires_at(asio::steady_timer::time_point::max());
    }

    void Start() {
        // Queued before the thread starts, because `run` returns at once when the context has no
        // work.
        asio::co_spawn(_context, Connect(), asio::detached);
        _thread = std::jthread([this] {
            console::Guard([this] { _context.run(); });
            _finished.set_value();
        });
    }

    /// Asks an open connection for an orderly close and waits a little for it; cuts any other at once.
    void Stop() {
        Close(1000, {});
        // An open connection gets up to two seconds for the close handshake. Otherwise the wait is
        // zero, and unless the thread is already done the context is stopped where it stands;
        // coroutines cut off like that do not reach `Finish`, so `onClose` may not be called.
        const auto grace = _open ? CloseGrace : std::chrono::seconds(0);
        if (_finished.get_future().wait_for(grace) != std::future_status::ready) _context.stop();
        // The handlers run on this thread, so the client must not be destroyed from inside one: a
        // thread cannot join itself.
        _thread.join();
    }

    void Queue(Outgoing message) {
        // Messages queued before the connection is open stay in the outbox until the writer
        // starts; those that come after its end are dropped.
        asio::post(_context, [self = this, message = std::move(message)]() mutable {
            if (self->_ended) return;
            self->_outbox.push_back(std::move(message));
            self->_wake.cancel();
        });
    }

    void Close(int code, std::string reason) {
        asio::post(_context, [self = this, code, reason = std::move(reason)]() mutable {
            // While a close waits to be sent, a second one is ignored, so the first code and
            // reason are the ones that go out. A close asked for during connecting is kept, and
            // sent as soon as the writer starts.
            if (self->_ended || self->_closing) return;
            self->_closing = websocket::close_reason(static_cast<websocket::close_code>(code), reason);
            self->_wake.cancel();
        });
    }

    bool IsOpen() const { return _open; }

private:
    asio::awaitable<void> Connect() {
        const auto address = ParseAddress(_options.url);
        if (!address) co_return Finish("Not a ws:// or wss:// address", AbnormalClosure, {});
        try {
            Tcp::resolver resolver(_context);
            const auto endpoints = co_await resolver.async_resolve(address->host, address->port, asio::use_awaitable);
            if (address->secure) {
                ssl::context tls(ssl::context::tls_client);
                tls.set_default_verify_paths();
                tls.set_verify_mode(ssl::verify_peer);
                // `verify_peer` only checks that the certificate's chain is trusted; this also
                // checks that it was issued for the host asked for.
                tls.set_verify_callback(ssl::host_name_verification(address->host));
                SecureStream stream(_context, tls);
                // Names the host in the TLS greeting, so that a server with several sites can pick
                // the matching certificate.
                if (!SSL_set_tlsext_host_name(stream.next_layer().native_handle(), address->host.c_str())) {
                    co_return Finish("The TLS host name could not be set", AbnormalClosure, {});
                }
                // One deadline covers the TCP connection and the TLS handshake together: with 10
                // seconds, a connect that takes 7 leaves 3 for TLS. Looking up the name comes
                // before it and is not counted.
                beast::get_lowest_layer(stream).expires_after(_options.timeout);
                co_await beast::get_lowest_layer(stream).async_connect(endpoints, asio::use_awaitable);
                co_await stream.next_layer().async_handshake(ssl::stream_base::client, asio::use_awaitable);
                co_await Serve(stream, *address);
            } else {
                PlainStream stream(_context);
                beast::get_lowest_layer(stream).expires_after(_options.timeout);
                co_await beast::get_lowest_layer(stream).async_connect(endpoints, asio::use_awaitable);
                co_await Serve(stream, *address);
            }
        } catch (const boost::system::system_error& error) {
            if (!_ended) Finish(error.code().message(), AbnormalClosure, {});
        }
    }

    template <class Stream>
    asio::awaitable<void> Serve(Stream& stream, const Address& address) {
        // The WebSocket stream keeps its own time limits from here on; the deadline set for
        // connecting would otherwise still run and cut a healthy connection.
        beast::get_lowest_layer(stream).expires_never();
        websocket::stream_base::timeout timeouts = websocket::stream_base::timeout::suggested(beast::role_type::client);
        // The upgrade gets the full timeout anew. The suggested client settings put no limit on
        // silence, so a quiet server is not cut off.
        timeouts.handshake_timeout = _options.timeout;
        stream.set_option(timeouts);
        stream.set_option(websocket::stream_base::decorator([this](websocket::request_type& request) {
            for (const auto& [name, value] : _options.headers) request.set(name, value);
            if (!_options.subprotocols.empty()) {
                std::string offered;
                for (const auto& name : _options.subprotocols) offered += (offered.empty() ? "" : ", ") + name;
                // Set after the caller's headers, and `set` replaces, so this list wins over a
                // header of the same name given there. "a" and "b" are offered as "a, b".
                request.set(http::field::sec_websocket_protocol, offered);
            }
        }));
        stream.read_message_max(_options.maxMessageSize);

        websocket::response_type answer;
        co_await stream.async_handshake(answer, address.hostField, address.target, asio::use_awaitable);
        // Set before the handler is called, so that `IsOpen` is already true inside `onOpen`.
        _open = true;
        Notify(_handlers.onOpen, std::string(answer[http::field::sec_websocket_protocol]));

        // The writer is a coroutine of its own because the loop below is nearly always waiting in
        // a read; the stream allows one read and one write at the same time.
        asio::co_spawn(_context, Write(this, stream), asio::detached);
        beast::flat_buffer received;
        for (;;) {
            auto [error, size] = co_await stream.async_read(received, asio::as_tuple(asio::use_awaitable));
            // A close that we began ends the read by cancelling it rather than as closed.
            if (error == websocket::error::closed || _sentClose) {
                const auto& reason = _sentClose ? *_sentClose : stream.reason();
                co_return Finish({}, reason.code, std::string(reason.reason.c_str()));
            }
            if (error) co_return Finish(error.message(), AbnormalClosure, {});
            const auto bytes = received.cdata();
            // The view points into the receive buffer and is valid only during the call, since the
            // bytes are released right after; a handler that keeps the text must copy it.
            Notify(_handlers.onMessage, std::string_view(static_cast<const char*>(bytes.data()), bytes.size()),
                   stream.got_binary());
            received.consume(size);
        }
    }

    /// The stream belongs to the reader, and lives while the connection has not ended.
    template <class Stream>
    static asio::awaitable<void> Write(Connection* self, Stream& stream) {
        while (!self->_ended) {
            // Checked ahead of the outbox, so a close overtakes messages still queued, and those
            // are not sent.
            if (self->_closing) {
                // Recorded before the close is started, so that the reader, whose read ends
                // meanwhile, can tell that this side began it.
                self->_sentClose = std::exchange(self->_closing, std::nullopt);
                co_await stream.async_close(*self->_sentClose, asio::as_tuple(asio::use_awaitable));
                co_return;
            }
            // A cancel while nothing waits on the timer has no effect, but no wake-up is lost: the
            // outbox and the pending close are checked before each wait, on the same thread that
            // changes them.
            if (self->_outbox.empty()) {
                co_await self->_wake.async_wait(asio::as_tuple(asio::use_awaitable));
                self->_wake.expires_at(asio::steady_timer::time_point::max());
                continue;
            }
            // The message stays at the front while it is written, because the buffer points at its
            // bytes. Adding to the back of a deque does not move the elements, so more can be
            // queued meanwhile.
            const Outgoing& next = self->_outbox.front();
            stream.binary(next.binary);
            auto [error, size] =
                co_await stream.async_write(asio::buffer(next.bytes), asio::as_tuple(asio::use_awaitable));
            if (error) co_return;  // The reader reports it.
            self->_outbox.pop_front();
        }
    }

    // Ends the connection once; later calls do nothing. The state changes before the handlers run,
    // so `IsOpen` is already false inside them. `onError` comes first and only with an error text,
    // so an orderly close gives `onClose` alone.
    void Finish(const std::string& error, int code, const std::string& reason) {
        if (_ended) return;
        _ended = true;
        _open = false;
        _outbox.clear();
        // Without this an idle writer would wait forever, and `run` would never return.
        _wake.cancel();
        if (!error.empty()) Notify(_handlers.onError, error);
        Notify(_handlers.onClose, code, reason);
    }

    void Notify(const auto& handler, const auto&... details) {
        if (handler) console::Guard([&] { handler(details...); });
    }

    const WebSocketOptions _options;
    const WebSocketHandlers _handlers;
    asio::io_context _context;
    asio::steady_timer _wake;  // Cancelled when there is something to send or to close.
    std::deque<Outgoing> _outbox;
    std::optional<websocket::close_reason> _closing;  // Asked for, not yet sent.
    std::optional<websocket::close_reason> _sentClose;
    bool _ended = false;
    std::atomic<bool> _open = false;  // Read by any thread.
    std::promise<void> _finished;
    std::jthread _thread;
};

WebSocketClient::WebSocketClient(WebSocketOptions options, WebSocketHandlers handlers)
    : _connection(std::make_unique<Connection>(std::move(options), std::move(handlers))) {
    // Connecting begins here, so a handler can be called on the connection's thread before the
    // constructor has returned.
    _connection->Start();
}

WebSocketClient::~WebSocketClient() {
    _connection->Stop();
}

void WebSocketClient::Send(std::string text) {
    _connection->Queue({std::move(text), false});
}

void WebSocketClient::SendBinary(std::string bytes) {
    _connection->Queue({std::move(bytes), true});
}

void WebSocketClient::Close(int code, std::string reason) {
    _connection->Close(code, std::move(reason));
}

bool WebSocketClient::IsOpen() const {
    return _connection->IsOpen();
}

}  // namespace platform
