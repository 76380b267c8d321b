/*
 * Sends well-formed and slightly altered traffic to the test PC and checks that it takes the first
 * and refuses the second. HTTP goes through curl and signalling through a WebSocketClient, while
 * the verdict is read from the peer's list of refusals, which grows by one for each bad item. That
 * count is the shared state: a step notes it, sends one item and checks or waits for the new
 * total, so the steps must not overlap. Valid traffic goes ahead of the altered on both channels,
 * to prove that it adds nothing to the list.
 */
#include <atomic>

#include <gmock/gmock.h>

#include "PcPeer.h"
#include "platform/net/WebSocketClient.h"

namespace {

using test::PcPeer;

// Handed to the peer as paired and used in the valid requests, so that a refusal comes from the
// altered point and not from an unknown install.
constexpr const char* Uuid = "7e1d0c3b-2a49-4f58-8e67-1d2c3b4a5f60";

/// The test PC takes only what the headset sends: each request or message below differs from such in one point, and
/// is refused, while the same on the wire is taken.
TEST(PcStandIn, RefusesWhatTheHeadsetNeverSends) {
    const test::PeerScreen screen(320, 240);
    PcPeer peer({.monitors = {&screen}, .paired = {Uuid}});
    // Without this the peer's destructor would report the refusals provoked here as test failures.
    peer.ExpectRefusals();
    const std::string address = fmt::format("http://{}:{}", peer.Ip(), peer.Port());
    const auto post = [&](const std::string& path, const std::string& body, const std::string& options = "") {
        // JSON is the default type; options that name a Content-Type replace it, as curl would
        // otherwise send both headers.
        const std::string typed = options.find("Content-Type") == std::string::npos
                                      ? options + " -H 'Content-Type: application/json'"
                                      : options;
        // Doubled braces come out of fmt single, leaving curl's %{http_code}, so the result is
        // just the status, such as 200.
        return test::Shell(fmt::format("curl -s -o /dev/null -w '%{{http_code}}' --data-binary {} {} {}",
                                       test::Quote(body), typed, test::Quote(address + path)));
    };
    const std::string uuid = fmt::format(R"({{"uuid":"{}"}})", Uuid);
    EXPECT_EQ(post("/check_auth", uuid), "200");
    EXPECT_EQ(post("/screen_info", uuid), "200");
    // This 400 is a regular answer and not a refusal, which is why refused() below checks the list
    // as well as the status.
    EXPECT_EQ(post("/scan_subtitle", "{}", "-H 'Content-Type: application/json; charset=utf-8'"), "400")
        << "the PC server's answer to its probe";
    ASSERT_THAT(peer.Refusals(), testing::IsEmpty());

    const auto refused = [&](const std::string& path, const std::string& body, const std::string& options) {
        const std::size_t before = peer.Refusals().size();
        EXPECT_EQ(post(path, body, options), "400") << path << " " << body << " " << options;
        EXPECT_EQ(peer.Refusals().size(), before + 1) << path << " " << body << " " << options;
    };
    struct Request {
        std::string path, body, options;
    };
    // -G makes curl send a GET with the body in the query. The first /pair has the right fields in
    // another order.
    for (const auto& [path, body, options] : std::vector<Request>{
             {"/check_auth", uuid, "-G"},
             {"/check_auth", uuid, "-H 'Content-Type: text/plain'"},
             {"/check_auth", uuid, "-H 'Host: pc.example'"},
             {"/check_auth", uuid, "--http1.0"},
             {"/check_auth?x=1", uuid, ""},
             {"/check_auth", R"({"uuid":1})", ""},
             {"/check_auth", R"({"uuid":"headset"})", ""},
             {"/check_auth", fmt::format(R"({{"uuid":"{}","pin_code":"1234"}})", Uuid), ""},
             {"/pin", "{}", ""},
             {"/pair", fmt::format(R"({{"pin_code":"1234","uuid":"{}"}})", Uuid), ""},
             {"/pair", fmt::format(R"({{"uuid":"{}","pin_code":"12345"}})", Uuid), ""},
             {"/pair", fmt::format(R"({{"uuid":"{}","pin_code":1234}})", Uuid), ""},
             {"/screen_info", "not json", ""},
             {"/node_info", "{}", ""},
             {"/scan_subtitle", R"({"video_path":1,"dir_path":"/"})", ""},
             {"/desktop", uuid, ""},
         }) {
        refused(path, body, options);
    }

    const std::size_t httpRefusals = peer.Refusals().size();

    // The signalling socket: the handshake names the paired install, and each message is one of the wire's.
    std::atomic<int> pongs = 0;
    // pongs is declared before the socket and so outlives it and its callback; it is atomic
    // because the callback may run while the test reads it.
    platform::WebSocketClient socket({.url = peer.SignalingUrl(Uuid)},
                                     {.onMessage = [&](std::string_view message, bool binary) {
                                         if (!binary && message.find(R"("type":"pong")") != std::string::npos) ++pongs;
                                     }});
    socket.Send(R"({"type":"ping","t":1700000000000000})");
    ASSERT_TRUE(test::Eventually([&] { return pongs == 1; })) << peer.Output();
    socket.Send(R"({"type":"display","id":-1,"width":-1,"height":-1,"selectId":1,"multiCapture":0})");
    socket.Send(R"({"type":"mouse_pos","id":1,"x":65535,"y":0})");
    socket.Send(R"({"type":"codecs","video":["h264","h265"],"audio":["opus","pcm"]})");
    socket.Send(R"({"type":"ice","servers":[{"urls":"stun:127.0.0.1:3478"}]})");
    // Messages on one socket arrive in order, so the second pong means that the four before this
    // ping were dealt with and the refusals can be compared.
    socket.Send(R"({"type":"ping","t":1700000000000001})");
    ASSERT_TRUE(test::Eventually([&] { return pongs == 2; })) << peer.Output();
    ASSERT_EQ(peer.Refusals().size(), httpRefusals) << peer.Output();
    // Waiting for one refusal before the next send ties it to its message. The x of 65536 is one
    // past the 65535 that was taken above.
    for (const std::string message : {
             R"({"type":"ping"})",
             R"({"t":1,"type":"ping"})",
             R"({"type":"ping","t":"1"})",
             R"({"type":"stream","bitrate":1,"fps":60,"preset":1,"width":1280,"height":720,"mute":0})",
             R"({"type":"display","id":1,"width":1.5,"height":720,"selectId":1,"multiCapture":0})",
             R"({"type":"mouse_pos","id":1,"x":65536,"y":0})",
             R"({"type":"mouse_key","key":4,"action":0})",
             R"({"type":"lock","key":0,"status":2})",
             R"({"type":"codecs","video":["vp9"],"audio":["opus"]})",
             R"({"type":"codecs","video":["h265","h264"],"audio":["opus"]})",
             R"({"type":"start","now":true})",
             R"({"type":"hello"})",
             "not json",
         }) {
        const std::size_t before = peer.Refusals().size();
        socket.Send(message);
        ASSERT_TRUE(test::Eventually([&] { return peer.Refusals().size() == before + 1; }, std::chrono::seconds(10)))
            << message << "\n"
            << peer.Output();
    }
    const std::size_t before = peer.Refusals().size();
    socket.SendBinary(std::string("\x01", 1));
    EXPECT_TRUE(test::Eventually([&] { return peer.Refusals().size() == before + 1; })) << "a binary message";
    // This pong comes after whatever the binary message set off, so the count below shows that it
    // was refused once and the ping not at all.
    socket.Send(R"({"type":"ping","t":2})");
    EXPECT_TRUE(test::Eventually([&] { return pongs == 3; })) << "the socket stays open after a refusal";
    EXPECT_EQ(peer.Refusals().size(), before + 1) << testing::PrintToString(peer.Refusals());

    for (const std::string& url : {fmt::format("ws://{}:{}/v1/ws/other?uuid={}", peer.Ip(), peer.Port(), Uuid),
                                   fmt::format("ws://{}:{}/v1/ws/signaling?uuid=headset", peer.Ip(), peer.Port())}) {
        const std::size_t count = peer.Refusals().size();
        std::atomic<bool> closed = false, opened = false;
        // The flags are declared first, so they outlive the client. A close with no open before it
        // means that the handshake itself was turned down.
        platform::WebSocketClient stranger({.url = url}, {.onOpen = [&](const std::string&) { opened = true; },
                                                          .onClose = [&](int, const std::string&) { closed = true; }});
        ASSERT_TRUE(test::Eventually([&] { return closed.load(); })) << url;
        EXPECT_FALSE(opened) << url;
        EXPECT_EQ(peer.Refusals().size(), count + 1) << url;
    }
}

}  // namespace
