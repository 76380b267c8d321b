/*
 * Exercises HttpClient against servers inside the same process. Echo returns what it received, so
 * an assertion on the body shows what was really sent. SlowServer holds requests open for the
 * timeout and the cancelling, and ConnectionNumbers speaks HTTP over raw sockets to reveal which
 * connection carried a request. The last test uses it to follow one client across a fork.
 */
#include "platform/net/HttpClient.h"

#include <latch>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/net/HttpServer.h"
#include "support/Files.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using Outcome = HttpResponse::Outcome;
using Reply = HttpServer::Reply;
using Request = HttpServer::Request;

// The body lists method, target, body and Authorization in that order, with "anonymous" for
// missing credentials. The X-Token header comes back as X-Seen, or "none".
Reply Echo(const Request& request) {
    return {.headers = {{"X-Seen", FindHeader(request.headers, "x-token").value_or("none")}},
            .body = fmt::format("{} {} [{}] {}", request.method, request.target, request.body,
                                FindHeader(request.headers, "Authorization").value_or("anonymous"))};
}

/// Holds back its answers to "/slow" for as long as it lives.
struct SlowServer {
    std::atomic<int> waiting = 0;
    std::latch released{1};
    // The destructor opens the latch before the members go, so no handler is left waiting when the
    // server, declared last, is destroyed first.
    HttpServer server{[this](const Request& request) {
        if (request.target == "/slow") {
            ++waiting;
            released.wait();
        }
        return Reply{};
    }};

    ~SlowServer() { released.count_down(); }
};

/// Answers every request with the number of the connection that it came on, counted from 1, and keeps them alive.
class ConnectionNumbers {
public:
    ConnectionNumbers() {
        // Port 0 lets the system choose a free one, which getsockname reads back. The thread
        // starts last, when the socket is already listening.
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t length = sizeof address;
        bind(_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        listen(_listener, 8);
        getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _thread = std::jthread([this](const std::stop_token& stop) { Serve(stop); });
    }
    // The thread must have ended before _watched is read here, since it appends to it without a
    // lock. Entry 0 is the listener, which is closed with the rest.
    ~ConnectionNumbers() {
        _thread.request_stop();
        _thread.join();
        for (const pollfd& watched : _watched) close(watched.fd);
    }
    std::string Url() const { return fmt::format("http://127.0.0.1:{}/", _port); }

private:
    // The index in _watched is the connection's number: the listener has 0, so the first client
    // gets 1. The heard list runs parallel to it and keeps each connection's unfinished request.
    void Serve(const std::stop_token& stop) {
        _watched.push_back({.fd = _listener, .events = POLLIN});
        std::vector<std::string> heard(1);
        while (!stop.stop_requested()) {
            // Waiting 20 ms at most lets the loop notice a stop request.
            if (poll(_watched.data(), _watched.size(), 20) <= 0) continue;
            for (std::size_t at = 0; at < _watched.size(); ++at) {
                if (!(_watched[at].revents & (POLLIN | POLLHUP))) continue;
                if (at == 0) {
                    // The new entry is reached in the same pass, but its revents is still 0, so it
                    // is skipped until the next poll.
                    _watched.push_back({.fd = accept(_listener, nullptr, nullptr), .events = POLLIN});
                    heard.emplace_back();
                    continue;
                }
                char bytes[4096];
                const ssize_t count = read(_watched[at].fd, bytes, sizeof bytes);
                if (count <= 0) {
                    // A closed connection keeps its entry, because removing it would renumber
                    // those after it.
                    _watched[at].events = 0;
                    continue;
                }
                heard[at].append(bytes, static_cast<std::size_t>(count));
                // A blank line ends a request, so this fits requests without a body. One read may
                // bring part of a request or several, hence the buffer and the loop.
                for (std::size_t end; (end = heard[at].find("\r\n\r\n")) != std::string::npos;) {
                    heard[at].erase(0, end + 4);
                    const std::string number = std::to_string(at);
                    const std::string reply =
                        fmt::format("HTTP/1.1 200 OK\r\nContent-Length: {}\r\n\r\n{}", number.size(), number);
                    ASSERT_EQ(write(_watched[at].fd, reply.data(), reply.size()), std::ssize(reply));
                }
            }
        }
    }

    const int _listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int _port = 0;
    std::vector<pollfd> _watched;
    std::jthread _thread;
};

TEST(HttpClient, SendsMethodHeadersBodyAndCredentials) {
    const HttpServer server(Echo);
    const auto response = HttpClient().Send({.url = server.Url("/a?b=c"),
                                             .method = "PROPFIND",
                                             .headers = {{"X-Token", "7"}},
                                             .body = "<all/>",
                                             .credentials = HttpCredentials{"Aladdin", "open sesame"}});
    EXPECT_TRUE(response.IsSuccess());
    EXPECT_EQ(response.body, "PROPFIND /a?b=c [<all/>] Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    EXPECT_EQ(FindHeader(response.headers, "x-seen"), "7");
}

TEST(HttpClient, FollowsARedirectWithoutHandingOnCredentials) {
    const HttpServer other(Echo);
    const HttpServer server(
        [&](const Request&) { return Reply{.status = 302, .headers = {{"Location", other.Url("/b")}}}; });
    // The second server is another origin by its port, so it must not receive the name and
    // password meant for the first.
    EXPECT_EQ(HttpClient().Send({.url = server.Url(), .credentials = HttpCredentials{"a", "b"}}).body,
              "GET /b [] anonymous");
}

TEST(HttpClient, InflatesGzipUpToTheLimit) {
    const std::string packed = test::Shell("head -c 100000 /dev/zero | gzip");
    const HttpServer server(
        [&](const Request&) { return Reply{.headers = {{"Content-Encoding", "gzip"}}, .body = packed}; });
    EXPECT_EQ(HttpClient().Get(server.Url()).body, std::string(100000, '\0'));
    // The limit counts inflated bytes: 100000 against 99999 is one too many, though the packed
    // body is far smaller.
    EXPECT_EQ(HttpClient().Send({.url = server.Url(), .maxBodySize = 99999}).outcome, Outcome::TooLarge);
}

TEST(HttpClient, TellsAnErrorPageFromASuccess) {
    // An exception in a handler becomes a 500. That is still Answered, since a reply arrived, and
    // IsSuccess is what tells it apart.
    const HttpServer server([](const Request&) -> Reply { throw std::runtime_error("broken handler"); });
    const auto response = HttpClient().Get(server.Url());
    EXPECT_EQ(response.outcome, Outcome::Answered);
    EXPECT_EQ(response.status, 500);
    EXPECT_FALSE(response.IsSuccess());
}

TEST(HttpClient, RefusesLocalFilesAndForgedHeaders) {
    const HttpServer toFile(
        [](const Request&) { return Reply{.status = 302, .headers = {{"Location", "file:///etc/passwd"}}}; });
    const HttpServer echo(Echo);
    // The third request has a line break in a header value; sent as it is, it would reach Echo as
    // an extra X-Token header. Every request must fail with an empty body, also when the file
    // address comes only through a redirect.
    for (const HttpRequest& request : {HttpRequest{.url = "file:///etc/passwd"}, HttpRequest{.url = toFile.Url()},
                                       HttpRequest{.url = echo.Url(), .headers = {{"A", "b\r\nX-Token: 1"}}}}) {
        const auto response = HttpClient().Send(request);
        EXPECT_EQ(response.outcome, Outcome::Failed) << request.url;
        EXPECT_EQ(response.body, "");
    }
}

TEST(HttpClient, TimesOut) {
    const SlowServer slow;
    EXPECT_EQ(HttpClient(30ms).Get(slow.server.Url("/slow")).outcome, Outcome::TimedOut);
}

TEST(HttpClient, CancelsWhatIsInFlightAndNothingLater) {
    const SlowServer slow;
    HttpClient client;
    auto blocking = std::async(std::launch::async, [&] { return client.Get(slow.server.Url("/slow")); });
    auto polled = client.Start({.url = slow.server.Url("/slow")});
    auto single = client.Start({.url = slow.server.Url("/slow")});
    // All three have to be at the server first, or the cancelling might meet a request that had
    // not begun.
    ASSERT_TRUE(test::Eventually([&] { return slow.waiting == 3; }));

    single.Cancel();
    EXPECT_EQ(single.Response().outcome, Outcome::Cancelled);
    // Cancelling one handle must leave the client's other requests running.
    EXPECT_FALSE(polled.IsDone());

    client.CancelPendingRequests();
    EXPECT_EQ(blocking.get().outcome, Outcome::Cancelled);
    ASSERT_TRUE(test::Eventually([&] { return polled.IsDone(); }));
    EXPECT_EQ(polled.Response().outcome, Outcome::Cancelled);
    // Only what was pending at that moment is cancelled, so the client stays usable.
    EXPECT_TRUE(client.Start({.url = slow.server.Url("/fast")}).Response().IsSuccess());
}

/// A forked process, as the test rig runs the app in, keeps to connections of its own, and leaves its parent's to it: a
/// connection that both used would carry their exchanges mixed, each reading what the other was sent.
TEST(HttpClient, AForkedProcessOpensConnectionsOfItsOwn) {
    const ConnectionNumbers server;
    HttpClient client;
    ASSERT_EQ(client.Get(server.Url()).body, "1");
    ASSERT_EQ(client.Get(server.Url()).body, "1") << "a kept-alive connection is taken up again";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The first request opens connection 2 and the second takes it up again; an answer of 1
        // would come from the parent's socket. _exit skips the destructors, which would wait for a
        // server thread that fork did not copy.
        const bool isOwn = client.Get(server.Url()).body == "2" && client.Get(server.Url()).body == "2";
        _exit(isOwn ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS)
        << "the child took up the parent's connection";
    EXPECT_EQ(client.Get(server.Url()).body, "1") << "the parent keeps its own";
}

}  // namespace
}  // namespace platform
