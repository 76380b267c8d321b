/*
 * Runs all connections on one thread, which drives a single io_context for as long as the listener
 * lives. Each accepted socket becomes a Connection, which reads the HTTP request, refuses or
 * accepts it, then reads message after message and hands them to the service's functions. Those
 * get a Session, whose pointer to the connection is cleared when the connection ends. Sends go
 * through that handle and are posted to the server's thread, so the outbox needs no lock.
 */
#include "platform/net/WebSocketServer.h"

#include <deque>
#include <mutex>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <fmt/format.h>

#include "platform/core/Console.h"

namespace platform {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using Tcp = asio::ip::tcp;
using Error = boost::system::error_code;

// 1,048,576 bytes. A longer message fails the read, so onError runs and then onClose with code
// 1006.
constexpr std::size_t MaxMessageSize = 1 << 20;
// Keeps an accept error that persists, such as no file descriptors left, from spinning the loop.
constexpr auto PauseAfterFailedAccept = std::chrono::milliseconds(50);

class Connection;

/// What the service holds of a connection. It owns no socket, so it may outlive the server.
class Session final : public WebSocketSession {
public:
    void Send(std::string text) override;

    /// A connection attaches itself once it is open, and null before it goes.
    void Attach(Connection* connection) {
        const std::scoped_lock guard(_lock);
        _connection = connection;
    }

private:
    std::mutex _lock;
    Connection* _connection = nullptr;  // Guarded by _lock.
};

/// One client, kept alive by the operations in flight on it. All but `Post` runs on the server's thread.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Tcp::socket socket, const std::string& path, const WebSocketService& service)
        : _stream(std::move(socket)), _path(path), _service(service) {}

    // Covers the ends that OnRead does not see, such as the server's stop. Send holds the
    // session's lock while it uses the pointer, so this waits until such a call is done.
    ~Connection() { _session->Attach(nullptr); }

    void Start() { http::async_read(_stream.next_layer(), _received, _handshake, Then(&Connection::OnHandshake)); }

    // The weak pointer lets a queued message lapse if the connection goes first. A size of 1 after
    // the push means that no write is running: with A and B posted, A starts one and B waits for
    // OnWritten, as Beast allows one write at a time.
    void Post(std::string text) {
        asio::post(_stream.get_executor(), [weak = weak_from_this(), text = std::move(text)]() mutable {
            const auto self = weak.lock();
            if (!self) return;
            self->_outbox.push_back(std::move(text));
            if (self->_outbox.size() == 1) self->WriteNext();
        });
    }

private:
    /// The completion handler of every operation, so that Beast's templates are instantiated for one type only.
    struct Step {
        // Each pending operation owns the connection through this. When the last one is gone, the
        // connection is destroyed and its socket closes.
        std::shared_ptr<Connection> self;
        void (Connection::*next)(const Error&);

        void operator()(const Error& error, std::size_t = 0) const { (self.get()->*next)(error); }
    };

    Step Then(void (Connection::*next)(const Error&)) { return {shared_from_this(), next}; }

    void Notify(const auto& handler, const auto&... details) {
        if (handler) console::Guard([&] { handler(_session, details...); });
    }

    /// Browsers always name the page's origin. Some other clients name the address that they dial.
    bool IsFromWebPage() {
        const std::string_view origin = _handshake[http::field::origin];
        Error error;
        const auto local = _stream.next_layer().local_endpoint(error);
        const auto names = [&](std::string_view host) {
            return origin == fmt::format("http://{}:{}", host, local.port());
        };
        // With local port 8080, an origin of http and localhost on port 8080 passes, while the
        // same on port 3000 counts as a web page.
        return !origin.empty() && !names(local.address().to_string()) && !names("localhost");
    }

    void OnHandshake(const Error& error) {
        if (error) return;
        const std::string_view target = _handshake.target();
        // For /feed?x=1 this compares /feed. Without a question mark, find gives npos and the
        // whole target is compared.
        if (target.substr(0, target.find('?')) != _path) return Refuse(http::status::not_found);
        if (IsFromWebPage()) return Refuse(http::status::forbidden);
        _stream.read_message_max(MaxMessageSize);
        _stream.async_accept(_handshake, Then(&Connection::OnAccepted));
    }

    // Writes synchronously and starts no further operation, so the connection is released once the
    // handler returns, whether or not the write succeeded.
    void Refuse(http::status status) {
        http::response<http::empty_body> refusal(status, _handshake.version());
        refusal.keep_alive(false);
        refusal.prepare_payload();
        Error ignored;
        http::write(_stream.next_layer(), refusal, ignored);
    }

    void OnAccepted(const Error& error) {
        if (error) return;
        // Attached before onOpen, so that the handler can already send.
        _session->Attach(this);
        Notify(_service.onOpen);
        ReadNext();
    }

    void ReadNext() {
        // Reads append to the buffer, so without this a message would arrive with the earlier ones
        // in front.
        _received.clear();
        _stream.async_read(_received, Then(&Connection::OnRead));
    }

    void OnRead(const Error& error) {
        if (!error) {
            Notify(_service.onMessage, beast::buffers_to_string(_received.data()));
            return ReadNext();
        }
        // Detached first, so that a Send from onError or onClose does nothing.
        _session->Attach(nullptr);
        const bool isOrderly = error == websocket::error::closed;
        if (!isOrderly) Notify(_service.onError, error.message());
        // A client that closes with code 1000 and the word bye yields "1000 bye". Any other end
        // yields 1006 without words.
        const auto close = isOrderly ? _stream.reason() : websocket::close_reason(websocket::close_code::abnormal);
        Notify(_service.onClose, fmt::format("{} {}", close.code, close.reason.c_str()));
    }

    // The buffer only refers to the text, so the front stays in the deque until OnWritten. Pushing
    // at the back does not move it.
    void WriteNext() { _stream.async_write(asio::buffer(_outbox.front()), Then(&Connection::OnWritten)); }

    void OnWritten(const Error& error) {
        _outbox.pop_front();
        if (error) _outbox.clear();  // The pending read reports the failure.
        if (!_outbox.empty()) WriteNext();
    }

    websocket::stream<Tcp::socket, false> _stream;
    const std::string& _path;
    const WebSocketService& _service;
    const std::shared_ptr<Session> _session = std::make_shared<Session>();
    http::request<http::empty_body> _handshake;
    beast::flat_buffer _received;
    std::deque<std::string> _outbox;  // Its front is being written.
};

void Session::Send(std::string text) {
    const std::scoped_lock guard(_lock);
    if (_connection) _connection->Post(std::move(text));
}

/// Listens on the address and port of the options, or says in one line why it cannot.
Tcp::acceptor Listen(asio::io_context& context, const WebSocketServer::Options& options) try {
    // make_address throws on a name, hence the translation. The acceptor's constructor throws when
    // it cannot open, bind or listen.
    const std::string address = options.address == "localhost" ? "127.0.0.1" : options.address;
    return {context, {asio::ip::make_address(address), options.port}};
} catch (const boost::system::system_error& error) {
    throw std::runtime_error(
        fmt::format("Cannot listen on {}:{}: {}", options.address, options.port, error.code().message()));
}

}  // namespace

class WebSocketServer::Listener {
public:
    Listener(const Options& options, WebSocketService service)
        : _path(options.path),
          _service(std::move(service)),
          _acceptor(Listen(_context, options)),
          _port(_acceptor.local_endpoint().port()) {
        // The accept must be pending before the thread starts, because run returns at once when it
        // has no work.
        AcceptNext();
        _thread = std::jthread([this] { console::Guard([this] { _context.run(); }); });
    }

    // The members then go in reverse order: the thread is joined, the acceptor closes, and the
    // context drops the pending steps and so the remaining connections, which still refer to _path
    // and _service. A handler must not destroy the server, as the thread would then join itself.
    ~Listener() { _context.stop(); }

    std::uint16_t Port() const { return _port; }

private:
    void AcceptNext() {
        _acceptor.async_accept([this](const Error& error, Tcp::socket socket) {
            if (error) {
                std::this_thread::sleep_for(PauseAfterFailedAccept);
            } else {
                std::make_shared<Connection>(std::move(socket), _path, _service)->Start();
            }
            AcceptNext();
        });
    }

    const std::string _path;
    const WebSocketService _service;
    asio::io_context _context;
    Tcp::acceptor _acceptor;
    // Read back from the bound socket, so a requested port 0 becomes the one that the system
    // picked.
    const std::uint16_t _port;
    std::jthread _thread;
};

WebSocketServer::WebSocketServer(const Options& options, WebSocketService service)
    : _listener(std::make_unique<Listener>(options, std::move(service))) {}

WebSocketServer::~WebSocketServer() = default;

std::uint16_t WebSocketServer::Port() const {
    return _listener->Port();
}

}  // namespace platform
