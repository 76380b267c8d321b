#include "platform/native/dlna/UpnpStack.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/tcp.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <upnp/upnp.h>
#include <upnp/upnptools.h>

#include "platform/native/log/Slog.h"
#include "platform/net/PeerAddress.h"

namespace platform::dlna {
namespace {

const slog::Logger Log("Dorvane");
constexpr int FirstPort = 49152;
constexpr int PortsToTry = 32;
constexpr auto WatchEvery = std::chrono::seconds(1);

bool HasAddress(const std::string& address) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return true;  // Unknown: the stack is left as it is.
    bool found = false;
    for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
        found =
            entry->ifa_addr != nullptr && (entry->ifa_flags & IFF_UP) != 0 && peer::Numeric(entry->ifa_addr) == address;
    }
    freeifaddrs(list);
    return found;
}

/// Calls `each` with the local port, the remote address and the state of every socket in a table of the kernel's,
/// as "/proc/self/net/tcp" gives them: "  0: 0100007F:C350 00000000:0000 0A ...".
template <typename Each>
void ForEachSocket(const char* table, Each each) {
    std::ifstream lines(table);
    std::string line;
    std::getline(lines, line);  // The heading.
    while (std::getline(lines, line)) {
        std::array<char, 64> local{};
        std::array<char, 64> remote{};
        std::array<char, 8> state{};
        unsigned slot = 0;
        if (std::sscanf(line.c_str(), " %u: %63s %63s %7s", &slot, local.data(), remote.data(), state.data()) != 4)
            continue;
        const std::string_view here = local.data();
        const auto colon = here.rfind(':');
        if (colon == std::string_view::npos) continue;
        each(std::stoul(std::string(here.substr(colon + 1)), nullptr, 16), std::string_view(remote.data()),
             std::string_view(state.data()));
    }
}

/// Whether a TCP socket of this network listens on `port`, as the kernel's tables say: looking costs no connection
/// to the stack's server.
bool Listens(std::uint16_t port) {
    constexpr char Listening[] = "0A";
    for (const char* table : {"/proc/self/net/tcp", "/proc/self/net/tcp6"}) {
        if (!std::ifstream(table)) return true;
        bool found = false;
        ForEachSocket(table, [&](unsigned long localPort, std::string_view, std::string_view state) {
            found = found || (state == Listening && localPort == port);
        });
        if (found) return true;
    }
    return false;
}

/// Whether an interface that the stack would take is up: not loopback, and with an IPv4 address. Without one the
/// library must not be asked at all, since a start that failed for want of an interface leaves it unable to start
/// again once there is one.
bool HasInterface(const std::string& name) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return true;  // Unknown: the library decides.
    bool found = false;
    for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
        found = entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET &&
                (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_LOOPBACK) == 0 &&
                (name.empty() || name == entry->ifa_name);
    }
    freeifaddrs(list);
    return found;
}

/// A connection that the stack's server took: it holds one of the server's threads for as long as it is open.
struct HeldConnection {
    int socket;
    ino_t inode;
    sockaddr_storage peer;
    std::chrono::steady_clock::time_point since;
    std::optional<std::chrono::steady_clock::time_point> waiting;  // Since when its request lies unread.
};

/// The connections that the server holds, and the watch that keeps silent ones from starving the others. Never
/// destroyed, since the watch may still look while the process ends.
struct Held {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<HeldConnection> connections;
    bool watched = false;
};
Held& Connections() {
    static auto* held = new Held;
    return *held;
}

/// How long a request may lie unread before the connections that sent nothing are thought to keep it waiting; how
/// long a connection may stay silent while one does; and how often the watch looks.
constexpr auto UnreadTooLong = std::chrono::milliseconds(300);
constexpr auto SilentTooLong = std::chrono::seconds(1);
constexpr auto LookEvery = std::chrono::milliseconds(100);

bool IsSameHost(const sockaddr_storage& a, const sockaddr_storage& b) {
    if (a.ss_family != b.ss_family) return false;
    if (a.ss_family == AF_INET) {
        return reinterpret_cast<const sockaddr_in&>(a).sin_addr.s_addr ==
               reinterpret_cast<const sockaddr_in&>(b).sin_addr.s_addr;
    }
    if (a.ss_family == AF_INET6) {
        return std::memcmp(&reinterpret_cast<const sockaddr_in6&>(a).sin6_addr,
                           &reinterpret_cast<const sockaddr_in6&>(b).sin6_addr, sizeof(in6_addr)) == 0;
    }
    return false;
}

ino_t InodeOf(int socket) {
    struct stat status{};
    return fstat(socket, &status) == 0 && S_ISSOCK(status.st_mode) ? status.st_ino : 0;
}

/// Forgets the connections that the server closed. A closed one is gone from its descriptor, which may by now hold
/// another socket: its inode tells them apart. Looking costs a system call for each connection held, rather than a
/// walk through the kernel's tables of every socket, which takes milliseconds: a host that opens hundreds of
/// connections is turned away as fast as they come.
void ForgetClosed(std::vector<HeldConnection>& connections) {
    std::erase_if(connections,
                  [](const HeldConnection& connection) { return InodeOf(connection.socket) != connection.inode; });
}

/// The stack's server gives each connection a thread that waits half a minute for its request, and starts another
/// thread only when all that it has are busy: connections that come at once share fewer threads than they are, and
/// the requests of the later ones wait, unread, behind threads that wait on connections that say nothing. So a few
/// silent connections keep a phone's actions from the renderer. Once a request has lain unread a while, the
/// connections that have sent nothing for a second are shut, which ends their threads' wait.
void Watch() {
    Held& held = Connections();
    std::unique_lock guard(held.lock);
    while (true) {
        ForgetClosed(held.connections);
        if (held.connections.empty()) {
            held.changed.wait(guard);
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        bool starved = false;
        for (HeldConnection& connection : held.connections) {
            int unread = 0;
            if (ioctl(connection.socket, FIONREAD, &unread) != 0 || unread <= 0) {
                connection.waiting.reset();
                continue;
            }
            if (!connection.waiting) connection.waiting = now;
            starved = starved || now - *connection.waiting >= UnreadTooLong;
        }
        for (const HeldConnection& connection : held.connections) {
            if (!starved || now - connection.since < SilentTooLong) continue;
            // The server may close its descriptor at any moment, and another socket take its number: the watch acts
            // on a copy of its own, which is surely the connection's once its inode is.
            const int own = fcntl(connection.socket, F_DUPFD_CLOEXEC, 0);
            if (own < 0) continue;
            tcp_info info{};
            socklen_t size = sizeof(info);
            if (InodeOf(own) == connection.inode && getsockopt(own, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 &&
                info.tcpi_bytes_received == 0) {
                shutdown(own, SHUT_RDWR);
            }
            close(own);
        }
        held.changed.wait_for(guard, LookEvery);
    }
}

std::uint16_t LocalPort(int socket) {
    sockaddr_storage local{};
    socklen_t size = sizeof(local);
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &size) != 0) return 0;
    if (local.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(local).sin_port);
    if (local.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(local).sin6_port);
    return 0;
}

}  // namespace

UpnpStack& UpnpStack::Instance() {
    static auto* stack = new UpnpStack;  // Its watch may still run while the process ends.
    return *stack;
}

void UpnpStack::SetInterface(std::string name) {
    const std::scoped_lock guard(_lock);
    if (!_running) _interface = std::move(name);
}

void UpnpStack::OnStarted(std::function<void()> started) {
    const std::scoped_lock guard(_lock);
    _onStarted.push_back(std::move(started));
}

int UpnpStack::Start() {
    const std::scoped_lock guard(_lock);
    if (_finished) return UPNP_E_FINISH;
    if (!_watch.joinable()) _watch = std::jthread([this](std::stop_token stop) { Watch(stop); });
    if (_running) return UPNP_E_SUCCESS;
    return StartLocked();
}

int UpnpStack::StartLocked() {
    // Its HTTP server takes 49152 unless told otherwise, and another program of UPnP, or a second instance of this
    // one, may hold that: then the next ports are tried.
    const char* interface = _interface.empty() ? nullptr : _interface.c_str();
    const int before = _result;
    if (!HasInterface(_interface)) {
        _result = UPNP_E_INVALID_INTERFACE;
        if (_result != before) Log.Write(1, "UPnP stack waits for a network interface");
        return _result;
    }
    for (int attempt = 0; attempt < PortsToTry; ++attempt) {
        _result = UpnpInit2(interface, static_cast<unsigned short>(attempt == 0 ? 0 : FirstPort + attempt));
        if (_result != UPNP_E_SOCKET_BIND) break;
        UpnpFinish();  // Whatever the failed start left behind.
    }
    _running = _result == UPNP_E_SUCCESS;
    if (_running) {
        Log.Write(3, "UPnP stack on " + Address() + ":" + std::to_string(Port()));
    } else {
        UpnpFinish();
        // The watch tries every second: a failure is told once, not each time.
        if (_result != before) {
            Log.Write(1, "UPnP stack failed to start: " + std::string(UpnpGetErrorMessage(_result)));
        }
    }
    return _result;
}

bool UpnpStack::IsRunning() const {
    const std::scoped_lock guard(_lock);
    return _running;
}

bool UpnpStack::IsSound() const {
    const std::string address = Address();
    return !address.empty() && HasAddress(address) && Listens(Port());
}

void UpnpStack::Watch(std::stop_token stop) {
    std::mutex idle;
    std::condition_variable_any wake;
    std::unique_lock hold(idle);
    while (!wake.wait_for(hold, stop, WatchEvery, [] { return false; })) {
        bool started = false;
        {
            const std::scoped_lock guard(_lock);
            if (_finished) return;
            if (_running && !IsSound()) {
                Log.Write(1, "UPnP stack lost its interface or its server: starting it again");
                UpnpFinish();
                _running = false;
            }
            if (!_running) started = StartLocked() == UPNP_E_SUCCESS;
        }
        if (started) TellStarted();
    }
}

void UpnpStack::TellStarted() {
    std::vector<std::function<void()>> hooks;
    {
        const std::scoped_lock guard(_lock);
        hooks = _onStarted;
    }
    for (const auto& started : hooks) started();
}

std::string UpnpStack::Address() const {
    const char* address = UpnpGetServerIpAddress();
    return address != nullptr ? address : "";
}

std::uint16_t UpnpStack::Port() const {
    return UpnpGetServerPort();
}

void UpnpStack::Finish() {
    {
        const std::scoped_lock guard(_lock);
        if (_running && !_finished) UpnpFinish();
        _running = false;
        _finished = true;
    }
    _watch.request_stop();
}

int AcceptBounded(int socket, sockaddr* address, socklen_t* length) {
    sockaddr_storage peer{};
    socklen_t size = sizeof(peer);
    const int connection = accept4(socket, reinterpret_cast<sockaddr*>(&peer), &size, 0);
    if (connection < 0) return connection;
    const std::uint16_t port = LocalPort(socket);
    if (port != 0 && port == UpnpGetServerPort()) {
        Held& held = Connections();
        const std::scoped_lock guard(held.lock);
        ForgetClosed(held.connections);
        // Each connection holds one of the stack's few threads until it times out: one host may not hold them all.
        if (std::ranges::count_if(held.connections, [&](const HeldConnection& other) {
                return IsSameHost(other.peer, peer);
            }) >= MostConnectionsPerHost) {
            close(connection);
            errno = ECONNABORTED;
            return -1;
        }
        held.connections.push_back({connection, InodeOf(connection), peer, std::chrono::steady_clock::now(), {}});
        if (!held.watched) std::thread(Watch).detach();
        held.watched = true;
        held.changed.notify_one();
    }
    if (address != nullptr && length != nullptr) {
        std::memcpy(address, &peer, std::min<std::size_t>(*length, size));
        *length = size;
    }
    return connection;
}

void RefuseForeignCallbacks(int socket, char* bytes, std::size_t length) {
    const std::string_view text(bytes, length);
    if (!text.starts_with("SUBSCRIBE ")) return;
    const std::uint16_t port = LocalPort(socket);
    if (port == 0 || port != UpnpGetServerPort()) return;
    std::string head(text.substr(0, text.find("\r\n\r\n")));
    std::ranges::transform(head, head.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto at = head.find("\r\ncallback:");
    if (at == std::string::npos) return;
    sockaddr_storage peer{};
    socklen_t size = sizeof(peer);
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &size) != 0) return;
    const std::string sender = peer::Numeric(reinterpret_cast<const sockaddr*>(&peer));
    const std::size_t start = at + 11;
    const std::string_view value = text.substr(start, text.find("\r\n", start) - start);
    bool isForeign = false;
    for (std::size_t open = value.find('<'); open != std::string_view::npos; open = value.find('<', open + 1)) {
        const auto host = peer::HostOf(value.substr(open + 1, value.find('>', open) - open - 1));
        isForeign = isForeign || !host || !peer::IsSender(*host, sender);
    }
    // Events go only to the subscriber's own host: a request without its callback is refused by the stack.
    if (isForeign) bytes[at + 2] = 'X';
}

void LogCallbackFailure(const char* where, const char* what) noexcept {
    // The line is built in a buffer of its own, so that telling of one failure cannot throw in turn.
    std::array<char, 512> line{};
    std::snprintf(line.data(), line.size(), "%s failed: %s", where, what);
    Log.Write(1, line.data());
}

}  // namespace platform::dlna

extern "C" {

// The process's recv, which the stack's server calls too.
ssize_t recv(int socket, void* buffer, std::size_t length, int flags) {
    const ssize_t got = recvfrom(socket, buffer, length, flags, nullptr, nullptr);
    if (got > 0)
        platform::dlna::RefuseForeignCallbacks(socket, static_cast<char*>(buffer), static_cast<std::size_t>(got));
    return got;
}

// The process's accept, which the stack's server calls too.
int accept(int socket, sockaddr* address, socklen_t* length) {
    return platform::dlna::AcceptBounded(socket, address, length);
}
}
