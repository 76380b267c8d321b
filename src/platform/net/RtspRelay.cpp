#include "platform/net/RtspRelay.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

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

/// What the player reads a message's head with cuts a line at 4 KB; a longer one could read one way here and another
/// there, so it ends the connection.
constexpr std::size_t LongestLine = 4000;
constexpr std::size_t LongestHead = 16 * 1024;
constexpr std::size_t LongestBody = 64 * 1024;
constexpr int ConnectPatienceMs = 10'000;
/// A paused film's connection carries only the player's keep-alive, every minute or so.
constexpr int IdlePatienceMs = 10 * 60'000;
/// A port that nothing has come to for this long closes; the player connects to it at once.
constexpr int PortPatienceMs = 30'000;

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

/// Where one relayed address goes.
struct Route {
    sockaddr_storage address{};
    socklen_t size = 0;
    std::string local;   ///< "rtsp://127.0.0.1:PORT", as the player names the server.
    std::string origin;  ///< "rtsp://host[:port]", as the server is named.
    std::atomic<int> open = 0;
};

/// A message's head, line by line as the player reads it: each line ends at "\n", with or without "\r", and the head
/// at the first empty line. None when the head is not complete yet; an empty list when it can never be read alike.
std::optional<std::vector<std::string_view>> HeadLines(std::string_view bytes, std::size_t& length) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const auto end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            if (bytes.size() > LongestHead || bytes.size() - start > LongestLine)
                return std::vector<std::string_view>{};
            return std::nullopt;
        }
        std::string_view line = bytes.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        start = end + 1;
        if (line.size() > LongestLine || start > LongestHead) return std::vector<std::string_view>{};
        if (line.empty()) {
            length = start;
            return lines;
        }
        // The player takes a "$" that starts a line for media, even inside a head.
        if (line.front() == '$') return std::vector<std::string_view>{};
        lines.push_back(line);
    }
}

/// The body's length, read as the player reads it: the last Content-Length, as a number with anything after it.
long BodyLength(const std::vector<std::string_view>& lines) {
    long length = 0;
    for (std::string_view line : lines) {
        if (line.size() < 15 || Lower(line.substr(0, 15)) != "content-length:") continue;
        length = std::strtol(std::string(line.substr(15)).c_str(), nullptr, 10);
    }
    return std::max(length, 0L);
}

/// The head to pass on, rebuilt line by line; none to end the connection.
using Rewrite = std::function<std::optional<std::string>(const std::vector<std::string_view>&)>;

/// Copies whole messages and interleaved media from one side to the other until either ends or stays silent for
/// long, each head as `rewrite` makes it.
void Forward(int from, int to, const Rewrite& rewrite) {
    std::string bytes;
    std::array<char, 64 * 1024> chunk{};
    for (;;) {
        std::size_t start = 0;
        for (;;) {
            const std::string_view rest = std::string_view(bytes).substr(start);
            if (rest.empty()) break;
            if (rest.front() == '$') {
                if (rest.size() < 4) break;
                const std::size_t size = 4 + (static_cast<std::size_t>(static_cast<unsigned char>(rest[2])) << 8 |
                                              static_cast<unsigned char>(rest[3]));
                if (rest.size() < size) break;
                if (!SendAll(to, rest.substr(0, size))) return;
                start += size;
                continue;
            }
            std::size_t headLength = 0;
            const auto lines = HeadLines(rest, headLength);
            if (!lines) break;
            if (lines->empty()) {
                console::Warning("The RTSP relay ends a connection whose messages it cannot read");
                return;
            }
            const auto bodyLength = static_cast<std::size_t>(BodyLength(*lines));
            if (bodyLength > LongestBody) return;
            if (rest.size() < headLength + bodyLength) break;
            const auto head = rewrite(*lines);
            if (!head || !SendAll(to, *head) || !SendAll(to, rest.substr(headLength, bodyLength))) return;
            start += headLength + bodyLength;
        }
        bytes.erase(0, start);
        pollfd wait{.fd = from, .events = POLLIN, .revents = 0};
        if (poll(&wait, 1, IdlePatienceMs) <= 0) return;
        const ssize_t got = recv(from, chunk.data(), chunk.size(), 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

std::string Joined(const std::vector<std::string_view>& lines) {
    std::string head;
    for (std::string_view line : lines) head.append(line).append("\r\n");
    return head + "\r\n";
}

/// The player's request names the server as the server knows itself.
std::optional<std::string> ToServer(const Route& route, std::vector<std::string_view> lines) {
    std::string first(lines.front());
    const auto uri = first.find(' ');
    if (uri != std::string::npos && std::string_view(first).substr(uri + 1).starts_with(route.local)) {
        first.replace(uri + 1, route.local.size(), route.origin);
    }
    lines.front() = first;
    return Joined(lines);
}

/// A server's redirect goes through a port of its own to another machine, or is refused in the player's stead.
std::optional<std::string> ToPlayer(std::vector<std::string_view> lines) {
    std::vector<std::string> kept;
    bool isRefused = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const auto colon = line.find(':');
        if (i == 0 || colon == std::string_view::npos || Lower(Trimmed(line.substr(0, colon))) != "location") {
            kept.emplace_back(line);
            continue;
        }
        const std::string target(Trimmed(line.substr(colon + 1)));
        if (const auto relayed = RtspRelay::Instance().Address(target)) {
            kept.push_back("Location: " + *relayed);
        } else {
            console::Warning("The RTSP relay refuses a redirect that could lead to this machine");
            isRefused = true;
        }
    }
    if (isRefused && kept.front().starts_with("RTSP/")) kept.front() = "RTSP/1.0 403 Forbidden";
    std::vector<std::string_view> views(kept.begin(), kept.end());
    return Joined(views);
}

void Relay(int client, const std::shared_ptr<Route>& route) {
    const int server = socket(route->address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (server >= 0 &&
        ConnectWithin(server, reinterpret_cast<const sockaddr*>(&route->address), route->size, ConnectPatienceMs)) {
        std::thread up([&] {
            console::Guard(
                [&] { Forward(client, server, [&](const auto& lines) { return ToServer(*route, lines); }); });
            shutdown(client, SHUT_RDWR);
            shutdown(server, SHUT_RDWR);
        });
        console::Guard([&] { Forward(server, client, [](const auto& lines) { return ToPlayer(lines); }); });
        shutdown(client, SHUT_RDWR);
        shutdown(server, SHUT_RDWR);
        up.join();
    }
    if (server >= 0) close(server);
    close(client);
}

}  // namespace

RtspRelay& RtspRelay::Instance() {
    static auto* relay = new RtspRelay;  // Its threads may still relay while the process ends.
    return *relay;
}

std::optional<std::string> RtspRelay::Address(const std::string& url) {
    constexpr std::string_view Scheme = "rtsp://";
    if (Lower(std::string_view(url).substr(0, Scheme.size())) != Scheme) return std::nullopt;
    const auto host = peer::HostOf(url);
    if (!host) return std::nullopt;
    const std::size_t authority = Scheme.size();
    const std::size_t end = url.find_first_of("/?#", authority);
    std::string hostPart = url.substr(authority, end == std::string::npos ? std::string::npos : end - authority);
    std::string login;
    if (const auto at = hostPart.rfind('@'); at != std::string::npos) {
        login = hostPart.substr(0, at + 1);
        hostPart.erase(0, at + 1);
    }
    std::string port = "554";
    const auto close = hostPart.find(']');
    if (const auto colon = hostPart.find(':', close == std::string::npos ? 0 : close); colon != std::string::npos) {
        port = hostPart.substr(colon + 1);
    }

    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host->c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr) return std::nullopt;
    auto route = std::make_shared<Route>();
    bool isThisMachine = false;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        isThisMachine = isThisMachine || peer::IsThisMachine(peer::Numeric(entry->ai_addr));
    }
    std::memcpy(&route->address, found->ai_addr, found->ai_addrlen);
    route->size = found->ai_addrlen;
    freeaddrinfo(found);
    if (isThisMachine) return std::nullopt;

    if (_ports.fetch_add(1) >= MostPorts) {
        --_ports;
        console::Warning("The RTSP relay has too many ports open to take another address");
        return std::nullopt;
    }
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(local);
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&local), size) != 0 || listen(listener, 4) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
        if (listener >= 0) ::close(listener);
        --_ports;
        return std::nullopt;
    }
    route->local = fmt::format("rtsp://127.0.0.1:{}", ntohs(local.sin_port));
    route->origin = std::string(Scheme) + hostPart;

    std::thread([this, listener, route] {
        for (;;) {
            pollfd wait{.fd = listener, .events = POLLIN, .revents = 0};
            const int ready = poll(&wait, 1, PortPatienceMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) {
                if (ready == 0 && route->open > 0) continue;
                break;
            }
            const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            if (_connections.fetch_add(1) >= MostConnections) {
                --_connections;
                ::close(client);
                continue;
            }
            ++route->open;
            std::thread([this, client, route] {
                Relay(client, route);
                --route->open;
                --_connections;
            }).detach();
        }
        ::close(listener);
        --_ports;
    }).detach();

    const std::string rest = end == std::string::npos ? "/" : url.substr(end);
    return fmt::format("rtsp://{}127.0.0.1:{}{}", login, ntohs(local.sin_port), rest);
}

}  // namespace platform
