/*
 * Puts the server in front of Python's websocket client, run as a shell command whose printed
 * output is the result to compare. RunClient blocks until the script ends, while the server's
 * callbacks report through state the test owns. That state is declared before the server, so it is
 * still there when the last callback runs.
 */
#include "platform/net/WebSocketServer.h"

#include <future>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/Files.h"

namespace platform {
namespace {

using Session = WebSocketService::Session;

/// Runs Python statements in which `connect(path)` opens a connection with an independent client.
std::string RunClient(std::uint16_t port, std::string_view statements) {
    // Only this prologue passes through the formatter. The statements are appended afterwards, so
    // braces in them, such as those of a Python dictionary, are not taken for placeholders.
    const std::string prologue = fmt::format(R"(
import websocket
def connect(path="/Test", **options):
    return websocket.create_connection("ws://127.0.0.1:{}" + path, timeout=60, **options)
)",
                                             port);
    // The Python client honours proxy settings from the environment; no_proxy keeps the connection
    // direct.
    return test::Shell("no_proxy=127.0.0.1 /usr/bin/python3 -c " + test::Quote(prologue + std::string(statements)));
}

TEST(WebSocketServer, AnswersEachClientInOrderAndReportsHowItLeft) {
    std::mutex lock;
    std::vector<std::string> events;
    const auto note = [&](const Session&, const std::string& text) {
        const std::scoped_lock guard(lock);
        events.push_back(text);
    };
    const auto answerTwice = [](const Session& session, const std::string& text) {
        // The temporary thread is joined at the end of this statement, so its references to the
        // session and the text stay valid. Both sends thus come from a thread other than the one
        // running the callback.
        std::jthread([&] {
            session->Send(std::string(300000, 'x'));
            session->Send(text + "!");
        });
    };
    const WebSocketServer server({.path = "/Test"},
                                 {.onMessage = answerTwice,
                                  .onError = [&](const Session& session, auto) { note(session, "error"); },
                                  .onClose = note});
    // The script reads b's answers before a's although a asked first, so a's unread 300000
    // characters must not hold up b. On each connection the long message has to arrive before the
    // short one.
    EXPECT_EQ(RunClient(server.Port(), R"(
a, b = connect(), connect()
a.send("a"); b.send("b")
print(len(b.recv()), b.recv(), len(a.recv()), a.recv(), end="")
a.close(reason=b"done"); b.sock.close()
)"),
              "300000 b! 300000 a!");

    // Three events are due: a closes properly and gives "1000 done", while b's raw socket is cut
    // without a close frame and gives "error" and then "1006 ". The two sessions end
    // independently, so the order is left open.
    ASSERT_TRUE(test::Eventually([&] {
        const std::scoped_lock guard(lock);
        return events.size() == 3;
    }));
    EXPECT_THAT(events, testing::UnorderedElementsAre("1000 done", "error", "1006 "));
}

TEST(WebSocketServer, RefusesOtherPathsAndWebPages) {
    const WebSocketServer server({.path = "/Test"}, {});
    // The unknown path gives 404 and the foreign Origin gives 403. The last connection sends no
    // Origin header at all, as programs other than browsers may do, and is accepted with 101.
    EXPECT_EQ(RunClient(server.Port(), R"(
for options in ({"path": "/Other"}, {"origin": "https://example.org"}, {"suppress_origin": True}):
    try:
        print(connect(**options).status, end=" ")
    except websocket.WebSocketBadStatusException as refusal:
        print(refusal.status_code, end=" ")
)"),
              "404 403 101 ");
}

TEST(WebSocketServer, LetsASessionOutliveIt) {
    // A promise can be fulfilled once, so this test must make exactly one connection.
    std::promise<Session> opened;
    std::optional<WebSocketServer> server;
    server.emplace(WebSocketServer::Options{.path = "/Test"},
                   WebSocketService{.onOpen = [&](const Session& session) { opened.set_value(session); }});
    // The port is read here: the client's thread and the server's end are ordered only through the socket.
    auto client = std::async(std::launch::async, [&, port = server->Port()] {
        return RunClient(port, "try: connect().recv()\nexcept Exception: print('cut', end='')");
    });
    const Session session = opened.get_future().get();
    // Ends the server while the client is still blocked in recv and the session is still held
    // here. The recv must fail, which prints "cut", and the send on the remaining session must do
    // no harm.
    server.reset();
    session->Send("too late");
    EXPECT_EQ(client.get(), "cut");
}

}  // namespace
}  // namespace platform
