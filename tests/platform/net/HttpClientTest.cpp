#include "platform/net/HttpClient.h"

#include <latch>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/net/HttpServer.h"
#include "support/Files.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using Outcome = HttpResponse::Outcome;
using Reply = HttpServer::Reply;
using Request = HttpServer::Request;

Reply Echo(const Request& request) {
    return {.headers = {{"X-Seen", FindHeader(request.headers, "x-token").value_or("none")}},
            .body = fmt::format("{} {} [{}] {}", request.method, request.target, request.body,
                                FindHeader(request.headers, "Authorization").value_or("anonymous"))};
}

/// Holds back its answers to "/slow" for as long as it lives.
struct SlowServer {
    std::atomic<int> waiting = 0;
    std::latch released{1};
    HttpServer server{[this](const Request& request) {
        if (request.target == "/slow") {
            ++waiting;
            released.wait();
        }
        return Reply{};
    }};

    ~SlowServer() { released.count_down(); }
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
    EXPECT_EQ(HttpClient().Send({.url = server.Url(), .credentials = HttpCredentials{"a", "b"}}).body,
              "GET /b [] anonymous");
}

TEST(HttpClient, InflatesGzipUpToTheLimit) {
    const std::string packed = test::Shell("head -c 100000 /dev/zero | gzip");
    const HttpServer server(
        [&](const Request&) { return Reply{.headers = {{"Content-Encoding", "gzip"}}, .body = packed}; });
    EXPECT_EQ(HttpClient().Get(server.Url()).body, std::string(100000, '\0'));
    EXPECT_EQ(HttpClient().Send({.url = server.Url(), .maxBodySize = 99999}).outcome, Outcome::TooLarge);
}

TEST(HttpClient, TellsAnErrorPageFromASuccess) {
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
    ASSERT_TRUE(test::Eventually([&] { return slow.waiting == 3; }));

    single.Cancel();
    EXPECT_EQ(single.Response().outcome, Outcome::Cancelled);
    EXPECT_FALSE(polled.IsDone());

    client.CancelPendingRequests();
    EXPECT_EQ(blocking.get().outcome, Outcome::Cancelled);
    ASSERT_TRUE(test::Eventually([&] { return polled.IsDone(); }));
    EXPECT_EQ(polled.Response().outcome, Outcome::Cancelled);
    EXPECT_TRUE(client.Start({.url = slow.server.Url("/fast")}).Response().IsSuccess());
}

}  // namespace
}  // namespace platform
