/*
 * Relays each accepted client on a detached thread: it reads the request head, works out the
 * target, connects to it and then copies bytes both ways until the two sides are done. A CONNECT
 * request becomes a blind tunnel; a plain one has its head rewritten for the server first.
 * Failures before the connection stands are answered with a status of their own, later ones just
 * close both sockets. The threads share nothing but the connection count, which caps how many of
 * them run.
 */
#include "platform/net/OutsideRelay.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <optional>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <fmt/format.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/core/Console.h"
#include "platform/net/PeerAddress.h"
#include "platform/net/StreamSockets.h"

namespace platform {
namespace {

constexpr std::size_t LongestHead = 16 * 1024;
constexpr int HeadPatienceMs = 10'000;
constexpr int ConnectPatienceMs = 10'000;
/// A paused film leaves its connection quiet while the player's cache is full.
constexpr int IdlePatienceMs = 10 * 60'000;

/// Closes the descriptor when it goes.
class Socket {
public:
    // Takes ownership; -1 stands for no descriptor. Copying is deleted, which rules out moving
    // too, so no descriptor is closed twice.
    explicit Socket(int descriptor = -1) : _descriptor(descriptor) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() {
        if (_descriptor >= 0) close(_descriptor);
    }
    int Get() const { return _descriptor; }

private:
    int _descriptor;
};

void Answer(int socket, std::string_view status) {
    SendAll(socket, fmt::format("HTTP/1.1 {}\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", status));
}

/// The request's head and whatever came after it in the same reads; none when it is too long or too slow.
std::optional<std::pair<std::string, std::string>> ReadHead(int socket) {
    std::string bytes;
    std::array<char, 4096> chunk{};
    for (;;) {
        if (const auto end = bytes.find("\r\n\r\n"); end != std::string::npos) {
            // The head keeps its blank line, which ServerHead relies on. The rest may be the start
            // of a body or of a tunnel's data, and Serve passes it on.
            return std::pair{bytes.substr(0, end + 4), bytes.substr(end + 4)};
        }
        // Checked before each read, so the bytes held can pass LongestHead by one chunk: 16 KiB
        // plus 4 KiB at most.
        if (bytes.size() > LongestHead) return std::nullopt;
        pollfd wait{.fd = socket, .events = POLLIN, .revents = 0};
        if (poll(&wait, 1, HeadPatienceMs) <= 0) return std::nullopt;
        const ssize_t got = recv(socket, chunk.data(), chunk.size(), 0);
        if (got <= 0) return std::nullopt;
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

struct Target {
    std::string host;  ///< Without brackets.
    std::string port;
    std::string path;  ///< Origin form, for a plain request.
};

/// "host", "host:port", "[v6]" or "[v6]:port".
std::optional<Target> Authority(std::string_view text, std::string_view defaultPort) {
    if (const auto user = text.rfind('@'); user != std::string_view::npos) text.remove_prefix(user + 1);
    Target target;
    std::string_view rest;
    if (text.starts_with('[')) {
        const auto close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        target.host = text.substr(1, close - 1);
        rest = text.substr(close + 1);
    } else {
        // The first colon splits, so an IPv6 address without brackets fails: "fe80::1" gives the
        // host "fe80" and the port ":1", which is no number.
        const auto colon = text.find(':');
        target.host = text.substr(0, colon);
        rest = colon == std::string_view::npos ? "" : text.substr(colon);
    }
    if (rest.starts_with(':')) rest.remove_prefix(1);
    // Both "host" and "host:" end up with the default port.
    target.port = rest.empty() ? defaultPort : rest;
    unsigned port = 0;
    // The whole text must be a number from 1 to 65535: for "80x" the parse stops before the end,
    // and it is refused.
    const auto [end, error] = std::from_chars(target.port.data(), target.port.data() + target.port.size(), port);
    if (target.host.empty() || error != std::errc{} || end != target.port.data() + target.port.size() || port == 0 ||
        port > 65535) {
        return std::nullopt;
    }
    return target;
}

std::optional<Target> PlainTarget(std::string_view url) {
    constexpr std::string_view Scheme = "http://";
    if (url.size() < Scheme.size()) return std::nullopt;
    for (std::size_t i = 0; i < Scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != Scheme[i]) return std::nullopt;
    }
    url.remove_prefix(Scheme.size());
    const auto pathStart = url.find_first_of("/?#");
    auto target = Authority(url.substr(0, pathStart), "80");
    if (!target) return std::nullopt;
    std::string_view path = pathStart == std::string_view::npos ? "/" : url.substr(pathStart);
    path = path.substr(0, path.find('#'));
    // Origin form starts with a slash, and a fragment is not sent. After the scheme,
    // "host?x=1#top" gives "/?x=1" and "host#top" gives "/".
    target->path = path.starts_with('/') ? std::string(path) : "/" + std::string(path);
    return target;
}

enum class Reached { Connected, ThisMachine, Failed };

/// Resolves the host and connects to the first of its addresses that is another machine's. The check is made on the
/// very address that is connected to, so a name cannot be read one way for the check and another for the connection.
std::pair<Reached, int> Connect(const Target& target) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(target.host.c_str(), target.port.c_str(), &hints, &found) != 0) return {Reached::Failed, -1};
    Reached outcome = Reached::Failed;
    int connected = -1;
    for (const addrinfo* entry = found; entry != nullptr && connected < 0; entry = entry->ai_next) {
        if (peer::IsThisMachine(peer::Numeric(entry->ai_addr))) {
            outcome = Reached::ThisMachine;
            continue;
        }
        const int socket = ::socket(entry->ai_family, entry->ai_socktype | SOCK_CLOEXEC, entry->ai_protocol);
        if (socket < 0) continue;
        if (ConnectWithin(socket, entry->ai_addr, entry->ai_addrlen, ConnectPatienceMs)) {
            connected = socket;
        } else {
            close(socket);
        }
    }
    freeaddrinfo(found);
    return connected >= 0 ? std::pair{Reached::Connected, connected} : std::pair{outcome, -1};
}

/// The head for the server: the request line in origin form, without what was meant for the proxy.
std::string ServerHead(std::string_view head, std::string_view method, std::string_view version,
                       const std::string& path) {
    std::string out = fmt::format("{} {} {}\r\n", method, path, version);
    std::string_view lines = head.substr(head.find("\r\n") + 2);
    while (!lines.empty()) {
        const auto end = lines.find("\r\n");
        // Every line ends in \r\n because the head does, so `end` is always found. The last line
        // is the blank one; it has no colon, matches neither name and is copied, which closes the
        // new head.
        const std::string_view line = lines.substr(0, end + 2);
        lines.remove_prefix(line.size());
        std::string name(line.substr(0, line.find(':')));
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name != "proxy-connection" && name != "proxy-authorization") out += line;
    }
    return out;
}

/// Copies both ways until both sides have finished, or neither has said anything for a long while.
void Pump(int client, int server) {
    std::array<pollfd, 2> ends{pollfd{.fd = client, .events = POLLIN, .revents = 0},
                               pollfd{.fd = server, .events = POLLIN, .revents = 0}};
    std::array<char, 64 * 1024> buffer{};
    int open = 2;
    while (open > 0 && poll(ends.data(), ends.size(), IdlePatienceMs) > 0) {
        for (std::size_t from = 0; from < ends.size(); ++from) {
            // Hang-ups and errors arrive in revents unasked, so this tests for any bit and lets
            // recv tell which it was.
            if (ends[from].fd < 0 || ends[from].revents == 0) continue;
            // Taken from the parameters, as the entry in `ends` may already be -1 while its socket
            // still receives.
            const int to = from == 0 ? server : client;
            const ssize_t got = recv(ends[from].fd, buffer.data(), buffer.size(), 0);
            if (got <= 0 || !SendAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
                if (got < 0 && errno == EINTR) continue;
                if (got != 0) return;  // A failure either way ends both.
                // One side has finished sending. That is passed on, but the other way keeps
                // running, so that a server can still answer a client that has closed its half.
                // poll skips a negative descriptor.
                shutdown(to, SHUT_WR);
                ends[from].fd = -1;
                --open;
            }
        }
    }
}

// Owns the client's descriptor from the first line, so each return closes it.
void Serve(int descriptor) {
    const Socket client(descriptor);
    const auto head = ReadHead(client.Get());
    if (!head) return Answer(client.Get(), "400 Bad Request");
    const std::string_view line = std::string_view(head->first).substr(0, head->first.find("\r\n"));
    const auto firstSpace = line.find(' ');
    const auto lastSpace = line.rfind(' ');
    // The line needs two spaces: "GET /a" has one, so the first and the last are the same.
    if (firstSpace == std::string_view::npos || lastSpace == firstSpace) return Answer(client.Get(), "400 Bad Request");
    const std::string_view method = line.substr(0, firstSpace);
    const std::string_view url = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    const std::string_view version = line.substr(lastSpace + 1);
    const bool isTunnel = method == "CONNECT";
    const auto target = isTunnel ? Authority(url, "443") : PlainTarget(url);
    if (!target) return Answer(client.Get(), "400 Bad Request");

    const auto [reached, descriptorOfServer] = Connect(*target);
    const Socket server(descriptorOfServer);
    if (reached == Reached::ThisMachine) {
        console::Warning(fmt::format("The relay refuses to connect to this machine for {}", target->host));
        return Answer(client.Get(), "403 Forbidden");
    }
    if (reached != Reached::Connected) return Answer(client.Get(), "502 Bad Gateway");
    if (isTunnel) {
        // A client normally waits for this before it speaks through the tunnel. A plain request
        // gets no such word from the relay; its answer comes from the server.
        if (!SendAll(client.Get(), "HTTP/1.1 200 Connection established\r\n\r\n")) return;
    } else if (!SendAll(server.Get(), ServerHead(head->first, method, version, target->path))) {
        return;
    }
    // Must go before Pump reads more, or the bytes would arrive out of order.
    if (!SendAll(server.Get(), head->second)) return;
    Pump(client.Get(), server.Get());
}

}  // namespace

OutsideRelay& OutsideRelay::Instance() {
    static auto* relay = new OutsideRelay;  // Its threads may still relay while the process ends.
    return *relay;
}

OutsideRelay::OutsideRelay() {
    _listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the system picks a free one; getsockname then writes it into `address`,
    // from which the proxy's own address is built.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (_listener < 0 || bind(_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(_listener, MostConnections) != 0 ||
        getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        console::Error("The relay for what others hand us could not start");
        return;
    }
    _address = fmt::format("http://127.0.0.1:{}", ntohs(address.sin_port));
    // Detached with `this` captured, which holds because Instance never deletes the relay.
    std::thread([this] { Accept(); }).detach();
}

void OutsideRelay::Accept() {
    for (;;) {
        const int client = accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            // The wait was interrupted or the client left before it was accepted; neither calls
            // for a pause.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));  // Out of descriptors: wait for some.
            continue;
        }
        // fetch_add returns the count before: 31 admits the 32nd connection, 32 refuses and takes
        // its own increment back.
        if (_connections.fetch_add(1) >= MostConnections) {
            --_connections;
            Answer(client, "503 Service Unavailable");
            close(client);
            continue;
        }
        std::thread([this, client] {
            console::Guard([client] { Serve(client); });
            // Serve has closed both sockets by now, so a free slot means freed descriptors.
            --_connections;
        }).detach();
    }
}

}  // namespace platform
