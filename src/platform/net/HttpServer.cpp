/*
 * Accepts connections on one thread and answers each connection's requests in turn on another,
 * with blocking reads and writes. Listener owns the handler, the acceptor and the list of
 * connections; while the accepting thread runs, it alone touches that list, so the list needs no
 * lock. Each accept first sweeps out ended connections, then starts the new one, then arms the
 * next accept. Shutdown rests on member order: the threads are declared last, so they are joined
 * before anything they use is destroyed.
 */
#include "platform/net/HttpServer.h"

#include <atomic>
#include <list>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <fmt/format.h>
#include <sys/socket.h>

#include "platform/core/Console.h"

namespace platform {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using Tcp = asio::ip::tcp;

constexpr std::size_t ChunkSize = 256 * 1024;
constexpr auto PauseAfterFailedAccept = std::chrono::milliseconds(50);

/// Serves one client on a thread of its own.
class Connection {
public:
    Connection(Tcp::socket socket, const HttpServer::Handler& handler)
        : _socket(std::move(socket)), _handler(handler), _thread([this] { Serve(); }) {}

    ~Connection() { Cut(); }

    bool HasEnded() const { return _hasEnded; }

private:
    // Unlike closing, this is safe while another thread blocks on the socket, and wakes it.
    void Cut() { ::shutdown(_socket.native_handle(), SHUT_RDWR); }

    void Serve() {
        console::Guard([this] {
            while (AnswerNext()) {
            }
        });
        Cut();
        // Set last, because from here on the accepting thread may destroy this object. That joins
        // this thread, which has nothing left to do.
        _hasEnded = true;
    }

    /// Whether the connection can take another request.
    bool AnswerNext() {
        http::request<http::string_body> message;
        http::read(_socket, _received, message, _error);
        if (_error) return false;

        HttpServer::Request request{
            .method = message.method_string(), .target = message.target(), .body = message.body()};
        for (const auto& field : message) request.headers.emplace_back(field.name_string(), field.value());
        // Stands when the handler throws before a reply is assigned.
        HttpServer::Reply reply{.status = 500};
        console::Guard([&] { reply = _handler(request); });

        http::response<http::empty_body> head;
        head.result(static_cast<unsigned>(reply.status));
        for (const auto& [name, value] : reply.headers) head.insert(name, value);
        // Set after the handler's headers, so it replaces a Content-Length among them. It is the
        // full length for HEAD too.
        head.content_length(reply.stream ? reply.stream->length : reply.body.size());
        head.keep_alive(message.keep_alive());
        http::write(_socket, head, _error);
        if (_error) return false;

        const bool isComplete = request.method == "HEAD" || (reply.stream ? Write(*reply.stream) : Write(reply.body));
        return isComplete && message.keep_alive();
    }

    bool Write(std::string_view bytes) {
        asio::write(_socket, asio::buffer(bytes), _error);
        return !_error;
    }

    // A read may fall short of the buffer, as only what it returned is counted off. A length of
    // 600 KiB offers it 256, 256 and 88 KiB if each read fills its buffer. An early 0 returns
    // false, which ends the connection, since the promised Content-Length can no longer be met.
    bool Write(const HttpServer::Stream& stream) {
        std::vector<char> chunk(ChunkSize);
        for (std::uint64_t left = stream.length; left > 0;) {
            const std::size_t count = stream.read(std::span(chunk).first(std::min<std::uint64_t>(left, ChunkSize)));
            if (count == 0 || !Write(std::string_view(chunk.data(), count))) return false;
            left -= count;
        }
        return true;
    }

    Tcp::socket _socket;
    const HttpServer::Handler& _handler;
    // Kept between requests, as a read can take in the start of the next one.
    boost::beast::flat_buffer _received;
    boost::system::error_code _error;
    std::atomic<bool> _hasEnded = false;
    std::jthread _thread;
};

}  // namespace

class HttpServer::Listener {
public:
    Listener(Handler handler, std::uint16_t port)
        : _handler(std::move(handler)),
          _acceptor(_context, {asio::ip::address_v4::loopback(), port}),
          _port(_acceptor.local_endpoint().port()) {
        // The first accept must be pending before the thread starts, or run() would find no work
        // and return at once.
        AcceptNext();
        _thread = std::jthread([this] { console::Guard([this] { _context.run(); }); });
    }

    ~Listener() { _context.stop(); }

    std::uint16_t Port() const { return _port; }

private:
    void AcceptNext() {
        _acceptor.async_accept([this](const boost::system::error_code& error, Tcp::socket socket) {
            _connections.remove_if([](const Connection& connection) { return connection.HasEnded(); });
            if (error) {
                // Holds back the next accept, which would likely fail again at once and spin.
                std::this_thread::sleep_for(PauseAfterFailedAccept);
            } else {
                boost::system::error_code ignored;  // Without it, small answers merely come a little later.
                socket.set_option(Tcp::no_delay(true), ignored);  // NOLINT(bugprone-unused-return-value)
                _connections.emplace_back(std::move(socket), _handler);
            }
            AcceptNext();
        });
    }

    const Handler _handler;
    asio::io_context _context;
    Tcp::acceptor _acceptor;
    const std::uint16_t _port;
    std::list<Connection> _connections;
    std::jthread _thread;
};

HttpServer::HttpServer(Handler handler, std::uint16_t port)
    : _listener(std::make_unique<Listener>(std::move(handler), port)) {}

HttpServer::~HttpServer() = default;

std::uint16_t HttpServer::Port() const {
    return _listener->Port();
}

std::string HttpServer::Url(std::string_view target) const {
    return fmt::format("http://127.0.0.1:{}{}", Port(), target);
}

}  // namespace platform
