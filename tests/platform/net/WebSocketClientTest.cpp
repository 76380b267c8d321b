/*
 * Runs the client against a Python echo server, the platform's own WebSocketServer, addresses that
 * cannot work and a server that never answers. The client's callbacks write each event as a line
 * into a Journal, and the tests wait on that journal and compare its lines, so the order of events
 * is checked along with their content. A conversation counts as finished once its last line is a
 * close, which also follows an error. Each journal is declared before its client and so outlives
 * it.
 */
#include "platform/net/WebSocketClient.h"

#include <algorithm>
#include <mutex>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/net/WebSocketServer.h"
#include "support/Process.h"

namespace platform {
namespace {

using testing::ElementsAre;

/// What a client saw, in order, as one line a event.
class Journal {
public:
    // The callbacks hold a plain pointer to this journal, so it must neither move nor end before
    // the client that was given them. The error's text is dropped, since it may differ from one
    // failure to another; lines with an empty text keep their trailing space, as in "open ".
    WebSocketHandlers Handlers() {
        return {
            .onOpen = [this](const std::string& subprotocol) { Note("open " + subprotocol); },
            .onMessage = [this](std::string_view text,
                                bool binary) { Note(fmt::format("{} {}", binary ? "binary" : "text", text)); },
            .onError = [this](const std::string&) { Note("error"); },
            .onClose = [this](int code, const std::string& reason) { Note(fmt::format("close {} {}", code, reason)); },
        };
    }

    // Finds the line at any position, so a test can wait for one event in the middle of a
    // conversation without knowing what came before it.
    bool Saw(const std::string& line) {
        return test::Eventually([&] {
            const std::scoped_lock guard(_lock);
            return std::ranges::find(_lines, line) != _lines.end();
        });
    }

    // Waits until the newest line is a close, then takes the lock again to copy the lines. A wait
    // that fails is recorded as a test failure but does not stop the caller.
    std::vector<std::string> WhenClosed() {
        EXPECT_TRUE(test::Eventually([this] {
            const std::scoped_lock guard(_lock);
            return !_lines.empty() && _lines.back().starts_with("close");
        }));
        const std::scoped_lock guard(_lock);
        return _lines;
    }

private:
    void Note(std::string line) {
        const std::scoped_lock guard(_lock);
        _lines.push_back(std::move(line));
    }

    // Guards the lines, which callbacks may add to while the test's thread looks through them.
    std::mutex _lock;
    std::vector<std::string> _lines;
};

/// An independent server: it picks "graphql-ws" when offered, echoes each message in its own kind, answers the
/// handshake's "X-Token" field, and closes with 4000 on "bye".
constexpr std::string_view EchoServer = R"(
import asyncio, sys, websockets
async def serve(socket, path):
    await socket.send("token " + socket.request_headers.get("X-Token", "") + " path " + path)
    async for message in socket:
        if message == "bye":
            await socket.close(4000, "over")
        else:
            await socket.send(message)
async def main():
    async with websockets.serve(serve, "127.0.0.1", int(sys.argv[1]), subprotocols=["graphql-ws"]):
        await asyncio.Future()
asyncio.run(main())
)";

struct Peer {
    Peer() : port(test::FreePort()), process(fmt::format("/usr/bin/python3 -c {} {}", test::Quote(EchoServer), port)) {}

    std::string Url(std::string_view path) const { return fmt::format("ws://127.0.0.1:{}{}", port, path); }

    // Declared before the process because members are initialised in this order, and the process's
    // command line already contains the port.
    std::uint16_t port;
    test::Process process;
};

/// The server takes a moment to listen; until then a connection is refused.
std::vector<std::string> Converse(const Peer& peer, const std::function<void(WebSocketClient&)>& talk) {
    // A journal whose first line is an error never saw the connection open, so the whole
    // conversation is repeated with a new client and an empty journal. After 100 repeats, about
    // ten seconds of pauses, the lines are returned as they are and the caller's comparison fails.
    for (int attempt = 0;; ++attempt) {
        Journal journal;
        {
            // The server prefers nothing but "graphql-ws", so offering it second shows that the
            // choice is the server's and not simply the first offer.
            WebSocketClient client({.url = peer.Url("/chat?room=1"),
                                    .headers = {{"X-Token", "secret"}},
                                    .subprotocols = {"other", "graphql-ws"}},
                                   journal.Handlers());
            talk(client);
            const auto lines = journal.WhenClosed();
            if (lines.front() != "error" || attempt == 100) return lines;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

TEST(WebSocketClient, SendsWhatWasQueuedBeforeTheHandshakeInOrderAndReportsTheServersClose) {
    const Peer peer;
    // The server sends its token line before it reads anything, so that line precedes the echoes.
    // "one" then comes back as text and "two" as binary, and "bye" is answered by the close with
    // 4000 instead of an echo.
    const auto lines = Converse(peer, [](WebSocketClient& client) {
        client.Send("one");
        client.SendBinary("two");
        client.Send("bye");
    });
    EXPECT_THAT(lines, ElementsAre("open graphql-ws", "text token secret path /chat?room=1", "text one", "binary two",
                                   "close 4000 over"));
}

TEST(WebSocketClient, ClosesWithItsOwnCodeAndStaysQuietAfterwards) {
    const WebSocketServer server(
        {.path = "/Echo"}, {.onMessage = [&](const auto& session, const std::string& text) { session->Send(text); }});
    Journal journal;
    WebSocketClient client({.url = fmt::format("ws://localhost:{}/Echo", server.Port())}, journal.Handlers());
    client.Send("ping");
    ASSERT_TRUE(journal.Saw("text ping"));
    EXPECT_TRUE(client.IsOpen());
    client.Close(4001, "leaving");
    // No subprotocol was offered, hence the bare "open ". The close carries the client's own code
    // and reason.
    EXPECT_THAT(journal.WhenClosed(), ElementsAre("open ", "text ping", "close 4001 leaving"));
    EXPECT_FALSE(client.IsOpen());
    // Sending on a closed client has to return normally; nothing more is expected of it.
    client.Send("after");
}

TEST(WebSocketClient, AnUnreachableOrUnreadableAddressIsAnErrorThenAClose) {
    // In turn: a port with no listener, a scheme that is not a WebSocket's, an address with a user
    // name, and an IPv6 host whose bracket is never closed. The first fails while connecting and
    // the others for their form, yet each must give the same two lines, 1006 being the protocol's
    // code for a connection that ended without a close frame.
    for (const auto& url : {fmt::format("ws://127.0.0.1:{}/", test::FreePort()), std::string("http://127.0.0.1/"),
                            std::string("ws://user@127.0.0.1/"), std::string("ws://[::1/")}) {
        Journal journal;
        const WebSocketClient client({.url = url}, journal.Handlers());
        EXPECT_THAT(journal.WhenClosed(), ElementsAre("error", "close 1006 ")) << url;
    }
}

TEST(WebSocketClient, LettingGoOfAClientWhoseServerNeverAnswersReturnsPromptly) {
    const auto port = test::FreePort();
    // The script listens but never accepts. The system still completes the TCP connection from the
    // listen queue, so the client gets as far as its handshake and waits there for a reply.
    test::Process silent(fmt::format("/usr/bin/python3 -c {} {}",
                                     test::Quote("import socket, sys, time\n"
                                                 "s = socket.socket(); s.bind(('127.0.0.1', int(sys.argv[1])))\n"
                                                 "s.listen(); print('ready', flush=True); time.sleep(60)"),
                                     port));
    // Connecting before the script listens would be refused at once, and the test would no longer
    // cover a waiting client.
    ASSERT_TRUE(test::Eventually([&] { return silent.Output() == "ready\n"; }));

    Journal journal;
    const auto start = std::chrono::steady_clock::now();
    {
        const WebSocketClient client(
            {.url = fmt::format("ws://127.0.0.1:{}/", port), .timeout = std::chrono::seconds(30)}, journal.Handlers());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // The measured time includes the 200 ms pause and the client's destructor. Staying below 5 s
    // shows that the destructor does not wait for the 30 s time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace platform
