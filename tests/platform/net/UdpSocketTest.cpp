/*
 * Exchanges real datagrams over loopback, where an empty result from Receive means that nothing
 * came, SendTo reports failure by its return value, and a socket that cannot be set up throws from
 * its constructor.
 */
#include "platform/net/UdpSocket.h"

#include <future>

#include <gmock/gmock.h>

namespace platform {
namespace {

using namespace std::chrono_literals;

TEST(UdpSocket, CarriesDatagramsBothWaysAndNamesTheSender) {
    UdpSocket server({.address = "127.0.0.1"});
    UdpSocket client({.address = "127.0.0.1", .broadcast = true});
    ASSERT_TRUE(client.SendTo(std::string(1000, 'q'), "127.0.0.1", server.Port()));

    const auto question = server.Receive(10s);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->bytes, std::string(1000, 'q'));
    EXPECT_EQ(question->host, "127.0.0.1");
    EXPECT_EQ(question->port, client.Port());

    // An empty datagram still counts as one: the answer must hold a value whose bytes are empty,
    // unlike the empty result of a time-out.
    ASSERT_TRUE(server.SendTo("", question->host, question->port));
    const auto answer = client.Receive(10s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->bytes, "");
}

TEST(UdpSocket, TimesOutAndIsWokenByClose) {
    UdpSocket socket({.address = "127.0.0.1"});
    EXPECT_FALSE(socket.Receive(20ms));

    auto waiting = std::async(std::launch::async, [&] { return socket.Receive(60s); });
    // Gives the other thread time to enter Receive, so that Close meets a call already waiting.
    // The 10 s allowed below are far less than its 60 s, so a ready result cannot come from the
    // time-out.
    std::this_thread::sleep_for(50ms);
    socket.Close();
    ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
    EXPECT_FALSE(waiting.get());
    EXPECT_FALSE(socket.Receive(60s));  // At once.
}

TEST(UdpSocket, RefusesWhatItCannotDo) {
    // Has to stay alive through the next line, which collides with the port it holds.
    const UdpSocket taken({.address = "127.0.0.1"});
    EXPECT_THROW(UdpSocket({.address = "127.0.0.1", .port = taken.Port()}), std::runtime_error);
    EXPECT_THROW(UdpSocket({.address = "localhost"}), std::runtime_error);
    UdpSocket socket({.address = "127.0.0.1"});
    EXPECT_FALSE(socket.SendTo("x", "not an address", 9));
}

}  // namespace
}  // namespace platform
