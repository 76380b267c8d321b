/*
 * Puts a proxy of its own in front of a UPnP library's HTTP server within the same process.
 * TakeOver swaps the library's listening sockets for a loopback one and opens public listeners in
 * their place; one loop thread then accepts hosts, reads and judges their requests, passes them to
 * the library over loopback and sends the answers back. Callers of the public methods and the loop
 * share the fields under the state's lock, while connections, queue and forwarded count belong to
 * the loop. Public methods change the shared fields and wake the loop, which closes the retired
 * listeners and ends connections.
 */
#include "platform/native/dlna/UpnpFront.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/native/dlna/HttpRequest.h"
#include "platform/native/log/Slog.h"
#include "platform/net/PeerAddress.h"

namespace platform::dlna {
namespace {

const slog::Logger Log("Dorvane");
using Clock = std::chrono::steady_clock;

/// A request must be whole this soon after its connection came, and its answer sent this soon.
constexpr auto RequestPatience = std::chrono::seconds(10);
constexpr auto AnswerPatience = std::chrono::seconds(30);
/// Requests that the library works on at once; the others wait, whole, in the front.
constexpr std::size_t MostForwarded = 8;
/// An answer of the library is read whole before it is sent on, so that a host that reads slowly holds none of the
/// library's threads; its descriptions and answers are a few kilobytes.
constexpr std::size_t MostAnswer = 1024 * 1024;
constexpr std::size_t ReadSize = 16 * 1024;

// The inode tells one socket from another even when a descriptor number is used again: copies made
// by dup share it, while a new socket under the same number has another. 0 stands for a closed
// descriptor or one that is no socket.
ino_t InodeOf(int socket) {
    struct stat status{};
    return fstat(socket, &status) == 0 && S_ISSOCK(status.st_mode) ? status.st_ino : 0;
}

// In host byte order; 0 for a family other than IPv4 and IPv6.
std::uint16_t PortOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return 0;
}

void SetPort(sockaddr_storage& address, std::uint16_t port) {
    if (address.ss_family == AF_INET) reinterpret_cast<sockaddr_in&>(address).sin_port = htons(port);
    if (address.ss_family == AF_INET6) reinterpret_cast<sockaddr_in6&>(address).sin6_port = htons(port);
}

std::optional<sockaddr_storage> LocalOf(int socket) {
    sockaddr_storage local{};
    socklen_t size = sizeof(local);
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &size) != 0) return std::nullopt;
    return local;
}

// Compares the address without the port, because the library may come back on another port while
// the front keeps its own. IPv6 scope ids count, since the same link-local address can exist on
// two interfaces.
bool SameAddress(const sockaddr_storage& a, const sockaddr_storage& b) {
    if (a.ss_family != b.ss_family) return false;
    if (a.ss_family == AF_INET) {
        return reinterpret_cast<const sockaddr_in&>(a).sin_addr.s_addr ==
               reinterpret_cast<const sockaddr_in&>(b).sin_addr.s_addr;
    }
    const auto& x = reinterpret_cast<const sockaddr_in6&>(a);
    const auto& y = reinterpret_cast<const sockaddr_in6&>(b);
    return std::memcmp(&x.sin6_addr, &y.sin6_addr, sizeof(in6_addr)) == 0 && x.sin6_scope_id == y.sin6_scope_id;
}

socklen_t SizeOf(const sockaddr_storage& address) {
    return address.ss_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
}

/// The library's listening sockets on `port`: TCP, listening, on that port.
std::vector<int> ListenersOn(std::uint16_t port) {
    // Walks the process's own descriptors in /proc. Files and pipes fail the getsockopt calls and
    // drop out there; a name that is no number is passed over.
    std::vector<int> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        int listening = 0;
        int type = 0;
        socklen_t size = sizeof(int);
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || listening == 0) continue;
        // getsockopt writes the length back through this variable, so it is set again before the
        // second call.
        size = sizeof(int);
        if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM) continue;
        const auto local = LocalOf(fd);
        if (local && PortOf(*local) == port) found.push_back(fd);
    }
    return found;
}

/// A listening socket of the front's on `address`; -1 when it cannot be had. The library's socket that held the
/// port may linger a moment in its server's wait, so a port still in use is tried again for a while.
int Listen(sockaddr_storage address, std::uint16_t port, bool patient) {
    // The address is a copy, so the caller's keeps the port that it had.
    SetPort(address, port);
    const auto until = Clock::now() + std::chrono::seconds(2);
    while (true) {
        const int socket = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (socket < 0) return -1;
        const int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        // An IPv6 socket that also took IPv4 would collide with the front's IPv4 listener on the
        // same port.
        if (address.ss_family == AF_INET6) setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof(on));
        if (bind(socket, reinterpret_cast<const sockaddr*>(&address), SizeOf(address)) == 0 &&
            listen(socket, SOMAXCONN) == 0) {
            return socket;
        }
        // Kept before close, which may overwrite errno; only EADDRINUSE is worth another try,
        // every 10 ms for about two seconds.
        const int error = errno;
        close(socket);
        if (!patient || error != EADDRINUSE || Clock::now() > until) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A whole answer without a body, for requests that do not get one from the library. A status not
// listed here is worded as 503 is.
std::string Answer(int status) {
    const char* reason = status == 400   ? "Bad Request"
                         : status == 412 ? "Precondition Failed"
                         : status == 413 ? "Request Entity Too Large"
                         : status == 501 ? "Unknown Transfer-Coding"
                                         : "Service Unavailable";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

/// The library answers each request and then closes the connection, but its answers to actions and subscriptions
/// do not say so: a control point that keeps its connections, as HTTP/1.1 allows, would send its next action into
/// a connection that is closing and lose it.
void TellClose(std::string& answer) {
    const auto line = answer.find("\r\n");
    const auto head = answer.find("\r\n\r\n");
    if (!answer.starts_with("HTTP/1.") || line == std::string::npos || head == std::string::npos) return;
    std::string lower = answer.substr(0, head);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The search runs on a lowercased copy of the head, so any spelling of the name is found and
    // the body is not looked at. The line goes in right after the status line: "HTTP/1.1 200 OK",
    // with `line` at 15, gets it at 17, which also holds when the head has no other fields.
    if (lower.find("\r\nconnection:") == std::string::npos) answer.insert(line + 2, "CONNECTION: close\r\n");
}

// One host's connection, which carries one request and is then closed. It goes from Reading
// through Waiting, Forwarding and Answering to Done; a refusal leads from any of the first three
// straight to Answering, and End leads to Done from anywhere.
struct Connection {
    enum class Stage { Reading, Waiting, Forwarding, Answering, Done };
    int client = -1;
    std::string sender;
    // When the connection was admitted; it is not set again at later stages.
    Clock::time_point since;
    Stage stage = Stage::Reading;
    http::RequestReader reader;
    std::string request;  ///< What goes to the library.
    std::size_t requestSent = 0;
    // The socket to the library, or -1. While it is open the connection counts in `forwarded` and
    // has an entry in `senders`.
    int library = -1;
    std::uint16_t libraryPort = 0;  ///< The local port of the connection to the library.
    bool connecting = false;
    bool continued = false;  ///< "100 Continue" was sent.
    std::string answer;
    std::size_t answerSent = 0;
};

}  // namespace

struct UpnpFront::State {
    mutable std::mutex lock;
    // Under `lock`: what the library listens on, where the front serves, and who is behind each connection that
    // the front made to the library.
    std::vector<int> libraryFds;
    // The inode of the loopback socket that all of `libraryFds` stand for after a takeover.
    ino_t libraryInode = 0;
    std::uint16_t libraryPort = 0;
    std::vector<sockaddr_storage> publicAddresses;
    std::vector<int> listeners;
    std::vector<int> retired;  ///< Listeners that the loop is to close.
    std::uint16_t port = 0;
    bool closing = false;
    // Keyed by the local port of the front's connection to the library, which the library sees as
    // its peer's port.
    std::map<std::uint16_t, std::string> senders;

    // An eventfd that is polled along with the sockets, so that a change made on another thread is
    // noticed without waiting for the timeout.
    int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::jthread loop;
    // The loop's own.
    std::list<Connection> connections;
    // Connections whose request is whole, first come first served. The pointers hold because a
    // std::list does not move its elements.
    std::deque<Connection*> queue;
    std::size_t forwarded = 0;

    void Wake() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wake, &one, sizeof(one));
    }
    // These run on the loop's thread and must be called without `lock` held: Forward and
    // EndLibrary take it themselves, and the mutex is not recursive.
    void Run(const std::stop_token& stop);
    void Admit(int client, const sockaddr_storage& peer);
    void Read(Connection& connection);
    void Refuse(Connection& connection, int status);
    void Forward(Connection& connection);
    void Exchange(Connection& connection, short events);
    void Send(Connection& connection);
    void End(Connection& connection);
    void EndLibrary(Connection& connection);
};

void UpnpFront::State::Run(const std::stop_token& stop) {
    std::vector<pollfd> polled;
    std::vector<Connection*> owners;
    while (!stop.stop_requested()) {
        std::vector<int> listeners;
        bool isClosing = false;
        {
            // Retired listeners are closed here, between two polls, so that no descriptor is
            // closed, and its number perhaps used again, while poll waits on it.
            const std::scoped_lock guard(lock);
            for (const int socket : retired) close(socket);
            retired.clear();
            listeners = this->listeners;
            isClosing = std::exchange(closing, false);
        }
        // Done after the lock is released, since End takes it through EndLibrary.
        if (isClosing) {
            for (Connection& connection : connections) End(connection);
        }
        polled.assign({{wake, POLLIN, 0}});
        for (const int socket : listeners) polled.push_back({socket, POLLIN, 0});
        // `owners` runs parallel to `polled`, with null for the wake descriptor and the listeners.
        // With two listeners those take places 0 to 2, and the first polled connection stands at 3
        // in both.
        owners.assign(polled.size(), nullptr);
        for (Connection& connection : connections) {
            if (connection.stage == Connection::Stage::Reading) polled.push_back({connection.client, POLLIN, 0});
            if (connection.stage == Connection::Stage::Answering) polled.push_back({connection.client, POLLOUT, 0});
            if (connection.stage == Connection::Stage::Forwarding) {
                // Only one direction is asked for at a time: POLLOUT until the connection stands
                // and the request is sent, then POLLIN. Asking for POLLOUT after that would make
                // poll return at once, over and over.
                const bool writes = connection.connecting || connection.requestSent < connection.request.size();
                polled.push_back({connection.library, static_cast<short>(writes ? POLLOUT : POLLIN), 0});
            }
            // A waiting connection adds nothing to `polled`, so it must add no owner either, or
            // the places would no longer match.
            if (owners.size() < polled.size()) owners.push_back(&connection);
        }
        // The timeout of 100 ms lets the loop check lateness and the stop request even when no
        // socket stirs.
        if (poll(polled.data(), polled.size(), 100) < 0 && errno != EINTR) break;
        if ((polled[0].revents & POLLIN) != 0) {
            // Reading sets the counter back to zero; otherwise the next poll would return at once.
            std::uint64_t count = 0;
            [[maybe_unused]] const auto got = read(wake, &count, sizeof(count));
        }
        for (std::size_t at = 1; at <= listeners.size(); ++at) {
            if ((polled[at].revents & POLLIN) == 0) continue;
            // At most 64 from one listener in a pass, so that a rush of new connections does not
            // keep the others waiting. The listeners do not block, so accept4 fails once none is
            // left.
            for (int taken = 0; taken < 64; ++taken) {
                sockaddr_storage peer{};
                socklen_t size = sizeof(peer);
                const int client =
                    accept4(polled[at].fd, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
                if (client < 0) break;
                Admit(client, peer);
            }
        }
        // Admit may just have ended a connection of this list to make room. It is still in
        // `connections`, as Done, so its pointer is good and none of the branches below takes it.
        for (std::size_t at = listeners.size() + 1; at < polled.size(); ++at) {
            Connection& connection = *owners[at];
            if (polled[at].revents == 0) continue;
            if (connection.stage == Connection::Stage::Reading)
                Read(connection);
            else if (connection.stage == Connection::Stage::Forwarding)
                Exchange(connection, polled[at].revents);
            else if (connection.stage == Connection::Stage::Answering)
                Send(connection);
        }
        // Forward raises `forwarded` only when it succeeds; one that is refused leaves its place
        // to the next in the queue.
        while (forwarded < MostForwarded && !queue.empty()) {
            Connection* next = queue.front();
            queue.pop_front();
            if (next->stage == Connection::Stage::Waiting) Forward(*next);
        }
        const auto now = Clock::now();
        for (Connection& connection : connections) {
            // Both limits count from the accept, not from the start of the stage: a request that
            // took 9 of its 10 seconds to arrive has about 21 left to wait, be forwarded and be
            // answered.
            const bool late = connection.stage == Connection::Stage::Reading ? now - connection.since > RequestPatience
                                                                             : now - connection.since > AnswerPatience;
            if (late && connection.stage != Connection::Stage::Done) End(connection);
        }
        // The queue is cleared of ended connections before the list drops them, or it would keep
        // pointers to freed elements.
        std::erase_if(queue, [](const Connection* waiting) { return waiting->stage != Connection::Stage::Waiting; });
        connections.remove_if([](const Connection& connection) { return connection.stage == Connection::Stage::Done; });
    }
}

void UpnpFront::State::Admit(int client, const sockaddr_storage& peer) {
    const std::string sender = peer::Numeric(reinterpret_cast<const sockaddr*>(&peer));
    // Counted afresh for each newcomer. Connections that ended in this pass are still in the list
    // and are left out.
    std::map<std::string, std::vector<Connection*>> byHost;
    for (Connection& connection : connections) {
        if (connection.stage != Connection::Stage::Done) byHost[connection.sender].push_back(&connection);
    }
    const std::size_t held = byHost.contains(sender) ? byHost[sender].size() : 0;
    std::size_t total = 0;
    for (const auto& [host, list] : byHost) total += list.size();
    if (held >= static_cast<std::size_t>(MostConnectionsPerHost)) {
        close(client);
        return;
    }
    if (total >= static_cast<std::size_t>(MostConnections)) {
        // Room for a host that holds none: the oldest unfinished connection of the host that holds the most goes.
        Connection* evicted = nullptr;
        // Only a newcomer whose host holds nothing may push another out. With at most 8 for a
        // host, 128 places are full only when at least 16 hosts share them.
        if (held == 0) {
            std::size_t most = 0;
            for (const auto& [host, list] : byHost) {
                // New connections are appended, so the first one found in Reading is the host's
                // oldest. A host whose requests are all whole is passed over, and if no host has
                // one still being read, the newcomer is closed.
                const auto unfinished = std::ranges::find_if(
                    list, [](const Connection* each) { return each->stage == Connection::Stage::Reading; });
                if (list.size() > most && unfinished != list.end()) {
                    most = list.size();
                    evicted = *unfinished;
                }
            }
        }
        if (evicted == nullptr) {
            close(client);
            return;
        }
        End(*evicted);
    }
    Connection& connection = connections.emplace_back();
    connection.client = client;
    connection.sender = sender;
    connection.since = Clock::now();
}

void UpnpFront::State::Read(Connection& connection) {
    char bytes[ReadSize];
    // One read in a pass is enough: poll reports the socket again while bytes remain, and other
    // connections get their turn between.
    const ssize_t got = recv(connection.client, bytes, sizeof(bytes), 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    // A host that closes, or whose connection breaks, before its request is whole gets no answer.
    if (got <= 0) {
        End(connection);
        return;
    }
    const auto state = connection.reader.Feed(std::string_view(bytes, static_cast<std::size_t>(got)));
    // The host holds back its body until it is told to go on. `continued` keeps the interim answer
    // from being sent again when the body comes in several pieces.
    if (state == http::RequestReader::State::More && connection.reader.AwaitsContinue() && !connection.continued) {
        // A head that would be refused is refused before its body comes; the body's size is bounded already.
        if (const auto refusal = http::Judge(connection.reader.Taken(), connection.sender)) {
            Refuse(connection, *refusal);
            return;
        }
        constexpr std::string_view Continue = "HTTP/1.1 100 Continue\r\n\r\n";
        connection.continued = true;
        if (send(connection.client, Continue.data(), Continue.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(Continue.size())) {
            End(connection);  // A fresh connection takes a few bytes at once; one that does not is not waited for.
        }
        return;
    }
    if (state == http::RequestReader::State::Bad) {
        Refuse(connection, connection.reader.Refusal());
    } else if (state == http::RequestReader::State::Done) {
        const http::Request& request = connection.reader.Taken();
        // Judged here also when the head was already judged before a "100 Continue", because now
        // the whole request is there.
        if (const auto refusal = http::Judge(request, connection.sender)) {
            Log.Write(2, "UPnP front refuses a " + request.method + " from " + connection.sender + " with " +
                             std::to_string(*refusal));
            Refuse(connection, *refusal);
            return;
        }
        // The text is built before the reader is emptied, because `request` may refer into it.
        connection.request = request.Serialized();
        connection.reader = {};
        connection.stage = Connection::Stage::Waiting;
        queue.push_back(&connection);
    }
}

// Answers in place of the library. Send is tried at once and may end the connection, so callers
// return without using it further.
void UpnpFront::State::Refuse(Connection& connection, int status) {
    connection.answer = Answer(status);
    connection.reader = {};
    connection.stage = Connection::Stage::Answering;
    Send(connection);
}

void UpnpFront::State::Forward(Connection& connection) {
    std::uint16_t port = 0;
    {
        const std::scoped_lock guard(lock);
        port = libraryPort;
    }
    sockaddr_in library{};
    library.sin_family = AF_INET;
    library.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    library.sin_port = htons(port);
    connection.library = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int result = connection.library < 0
                           ? -1
                           : connect(connection.library, reinterpret_cast<sockaddr*>(&library), sizeof(library));
    // A connect under way reports EINPROGRESS and is no failure. The socket is closed by hand
    // here: it was not yet counted, and EndLibrary would lower `forwarded` for it.
    if (connection.library < 0 || port == 0 || (result != 0 && errno != EINPROGRESS)) {
        if (connection.library >= 0) close(connection.library);
        connection.library = -1;
        Refuse(connection, 503);  // The library is starting again.
        return;
    }
    connection.connecting = result != 0;
    // connect has chosen the local port by now. It is entered in `senders` before any byte of the
    // request goes out, so that SenderOf can already name the host when the library works on the
    // request.
    if (const auto local = LocalOf(connection.library)) connection.libraryPort = PortOf(*local);
    {
        const std::scoped_lock guard(lock);
        senders[connection.libraryPort] = connection.sender;
    }
    ++forwarded;
    connection.stage = Connection::Stage::Forwarding;
}

void UpnpFront::State::Exchange(Connection& connection, short events) {
    if (connection.connecting) {
        int error = 0;
        socklen_t size = sizeof(error);
        // A connect that does not block tells its outcome through SO_ERROR once the socket is
        // ready.
        if (getsockopt(connection.library, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
            EndLibrary(connection);
            Refuse(connection, 503);
            return;
        }
        connection.connecting = false;
    }
    if (connection.requestSent < connection.request.size()) {
        // May take only a part; `requestSent` remembers how far it came, and the next POLLOUT goes
        // on from there. MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE,
        // which by default ends the process.
        const ssize_t sent = send(connection.library, connection.request.data() + connection.requestSent,
                                  connection.request.size() - connection.requestSent, MSG_NOSIGNAL);
        if (sent < 0 && errno != EAGAIN && errno != EINTR) {
            EndLibrary(connection);
            Refuse(connection, 503);
        } else if (sent > 0) {
            connection.requestSent += static_cast<std::size_t>(sent);
        }
        return;
    }
    if ((events & (POLLIN | POLLHUP | POLLERR)) == 0) return;
    char bytes[ReadSize];
    const ssize_t got = recv(connection.library, bytes, sizeof(bytes), 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (got > 0) {
        connection.answer.append(bytes, static_cast<std::size_t>(got));
        // An answer above the limit is dropped whole, and the host's connection closes without
        // one.
        if (connection.answer.size() > MostAnswer) End(connection);
        return;
    }
    // The library's closing marks the end of its answer. Its place and its entry in `senders` are
    // given up before the answer goes to the host, so a slow host does not hold up the queue.
    EndLibrary(connection);
    if (connection.answer.empty()) {
        Refuse(connection, 503);
        return;
    }
    TellClose(connection.answer);
    connection.stage = Connection::Stage::Answering;
    Send(connection);
}

void UpnpFront::State::Send(Connection& connection) {
    while (connection.answerSent < connection.answer.size()) {
        const ssize_t sent = send(connection.client, connection.answer.data() + connection.answerSent,
                                  connection.answer.size() - connection.answerSent, MSG_NOSIGNAL);
        // The host takes no more for now; the stage stays Answering, and the loop calls again on
        // POLLOUT.
        if (sent < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (sent <= 0) break;
        connection.answerSent += static_cast<std::size_t>(sent);
    }
    shutdown(connection.client, SHUT_WR);
    End(connection);
}

void UpnpFront::State::EndLibrary(Connection& connection) {
    // Makes a second call harmless, so that `forwarded` goes down once for each connection that
    // Forward counted.
    if (connection.library < 0) return;
    close(connection.library);
    connection.library = -1;
    --forwarded;
    const std::scoped_lock guard(lock);
    senders.erase(connection.libraryPort);
}

void UpnpFront::State::End(Connection& connection) {
    if (connection.stage == Connection::Stage::Done) return;
    EndLibrary(connection);
    close(connection.client);
    // Frees the buffers and resets the descriptors, but leaves the element in the list, since the
    // loop may still hold pointers to it; Run removes it at the end of the pass.
    connection = {};
    connection.stage = Connection::Stage::Done;
}

UpnpFront& UpnpFront::Instance() {
    static auto* front = new UpnpFront;  // Its loop may still run while the process ends.
    return *front;
}

UpnpFront::UpnpFront() : _state(std::make_unique<State>()) {}
UpnpFront::~UpnpFront() = default;

bool UpnpFront::TakeOver(const std::string& address, std::uint16_t libraryPort) {
    // First the descriptors are swapped, then the library's server is woken, then the public side
    // is opened. The last must come after the old sockets are closed, because they hold the port
    // that the front may need.
    State& state = *_state;
    // The library's sockets are swapped for loopback ones under the same descriptors, which it goes on using.
    const int inner = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in loopback{};
    loopback.sin_family = AF_INET;
    loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (inner < 0 || bind(inner, reinterpret_cast<const sockaddr*>(&loopback), sizeof(loopback)) != 0 ||
        listen(inner, SOMAXCONN) != 0) {
        if (inner >= 0) close(inner);
        Log.Write(1, "UPnP front cannot listen on loopback: " + std::string(std::strerror(errno)));
        return false;
    }
    // Bound without a port, so the system chose one; Forward needs it to reach the library.
    const auto innerLocal = LocalOf(inner);
    std::vector<int> own;
    {
        const std::scoped_lock guard(state.lock);
        own = state.listeners;
    }
    std::vector<sockaddr_storage> wanted;
    std::vector<int> taken;
    std::vector<int> old;
    for (const int fd : ListenersOn(libraryPort)) {
        // The front's own listeners may have the same port number and must not be mistaken for the
        // library's.
        if (std::ranges::find(own, fd) != own.end() || fd == inner) continue;
        const auto local = LocalOf(fd);
        // dup3 closes what `fd` stood for, so a copy keeps the old socket within reach for the
        // shutdown below. If the library's socket is 12 and the copy 21, then after dup3 number 12
        // is the loopback socket and 21 the old public one.
        const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (!local || copy < 0 || dup3(inner, fd, O_CLOEXEC) < 0) {
            if (copy >= 0) close(copy);
            continue;
        }
        old.push_back(copy);
        wanted.push_back(*local);
        taken.push_back(fd);
    }
    // The library's server waits on the old sockets, and looks again at its descriptors only once one of them is
    // ready: the shutdown of the old ones wakes it, and a connection that waits on the new one makes it look, take
    // it (it ends at once) and from then on wait on the new one.
    const int poke = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Made before the shutdowns, so that a connection already waits on the new socket when the
    // server wakes.
    if (poke >= 0 && innerLocal) connect(poke, reinterpret_cast<const sockaddr*>(&*innerLocal), sizeof(sockaddr_in));
    for (const int copy : old) {
        shutdown(copy, SHUT_RDWR);
        close(copy);
    }
    if (poke >= 0) close(poke);
    // Read while `inner` is still open.
    const ino_t inode = InodeOf(inner);
    close(inner);  // The library's descriptors alone hold it now: when its server stops, the socket goes.
    if (taken.empty()) {
        Log.Write(1, "UPnP front found no server of the stack's on port " + std::to_string(libraryPort));
        return false;
    }

    const std::scoped_lock guard(state.lock);
    state.libraryFds = taken;
    state.libraryInode = inode;
    state.libraryPort = innerLocal ? PortOf(*innerLocal) : 0;
    state.closing = false;
    // When the library restarts on the same addresses, the public listeners stay as they are and
    // only the port behind them changes. The order of the addresses counts in this comparison.
    const bool same =
        wanted.size() == state.publicAddresses.size() && std::ranges::equal(wanted, state.publicAddresses, SameAddress);
    if (!same || state.listeners.empty()) {
        // The port that was served is kept where it can be, so that what the network knew of it holds.
        std::vector<int> listeners;
        std::uint16_t port = state.port;
        for (const sockaddr_storage& local : wanted) {
            // At the first start there is no earlier port, so the library's is used. Later, with
            // the front on 49152 and the library back on 49153, 49152 is tried first. The port may
            // change only while no listener is open, so that all of them share one.
            int socket = port != 0 ? Listen(local, port, true) : -1;
            if (socket < 0 && listeners.empty()) {
                port = libraryPort;
                socket = Listen(local, port, true);
            }
            if (socket >= 0) listeners.push_back(socket);
        }
        if (listeners.empty()) {
            Log.Write(1, "UPnP front cannot listen on " + address + ": " + std::string(std::strerror(errno)));
            return false;
        }
        state.retired.insert(state.retired.end(), state.listeners.begin(), state.listeners.end());
        state.listeners = std::move(listeners);
        state.publicAddresses = wanted;
        state.port = port;
    }
    // Started once; later takeovers find it running and only wake it.
    if (!state.loop.joinable()) state.loop = std::jthread([&state](std::stop_token stop) { state.Run(stop); });
    state.Wake();
    Log.Write(3, "UPnP front on " + address + ":" + std::to_string(state.port) +
                     ", the stack behind it on 127.0.0.1:" + std::to_string(state.libraryPort));
    return true;
}

bool UpnpFront::IsLibraryListening() const {
    const std::scoped_lock guard(_state->lock);
    // The check for empty is needed because all_of is true for an empty list, which is what Close
    // leaves. A descriptor that the library has closed, or that now stands for something else, no
    // longer has the inode.
    return !_state->libraryFds.empty() &&
           std::ranges::all_of(_state->libraryFds, [&](int fd) { return InodeOf(fd) == _state->libraryInode; });
}

std::uint16_t UpnpFront::Port() const {
    const std::scoped_lock guard(_state->lock);
    return _state->port;
}

std::string UpnpFront::SenderOf(const sockaddr* peer) const {
    const std::string numeric = peer::Numeric(peer);
    // Forward connects over IPv4 loopback, so another peer cannot be one of the front's
    // connections and is named as it is.
    if (peer == nullptr || numeric != "127.0.0.1" || peer->sa_family != AF_INET) return numeric;
    const std::uint16_t port = ntohs(reinterpret_cast<const sockaddr_in*>(peer)->sin_port);
    const std::scoped_lock guard(_state->lock);
    // The entry lasts only while the front's connection to the library is open, so the question
    // must be asked during the request; afterwards the answer is the loopback address.
    const auto found = _state->senders.find(port);
    return found != _state->senders.end() ? found->second : numeric;
}

// Only records what is to be done; the loop closes the listeners and ends the connections in its
// next pass, so the port may stay held for a moment after the return. The library's descriptors
// are forgotten, not closed, since they are the library's. With the port at 0, the next takeover
// begins with the library's port.
void UpnpFront::Close() {
    const std::scoped_lock guard(_state->lock);
    _state->closing = true;
    _state->libraryFds.clear();
    _state->retired.insert(_state->retired.end(), _state->listeners.begin(), _state->listeners.end());
    _state->listeners.clear();
    _state->publicAddresses.clear();
    _state->port = 0;
    _state->Wake();
}

}  // namespace platform::dlna
