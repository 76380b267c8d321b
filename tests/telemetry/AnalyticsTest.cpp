#include "platform/analytics/Analytics.h"

#include <gmock/gmock.h>

#include "peers/sink/Sink.h"
#include "support/Files.h"

namespace {

using namespace platform;
using namespace std::chrono_literals;
using test::Sink;
using testing::ElementsAre;

/// Every event that reached the sink, batch after batch.
std::vector<Sink::Json> Events(const Sink& sink) {
    std::vector<Sink::Json> events;
    for (const auto& request : sink.Requests("/events")) {
        if (request.contains("json")) events.insert(events.end(), request["json"].begin(), request["json"].end());
    }
    return events;
}

std::vector<std::string> Names(const std::vector<Sink::Json>& events) {
    std::vector<std::string> names;
    for (const auto& event : events) names.push_back(event["event"]);
    return names;
}

TEST(Analytics, AnEventCarriesItsUserAndTheSuperPropertiesBeforeItsOwn) {
    Sink sink;
    Analytics analytics({.endpoint = sink.Url("/events"), .appId = "app-7"});
    analytics.Login("42");
    analytics.SetSuperProperties({{"session_id", std::string("s1")}, {"platform", std::string("Quest")}});
    analytics.Track("zorvix_app_start", {{"count", 3}, {"big", std::int64_t{1} << 40}, {"ratio", 0.5f}, {"on", true}});
    ASSERT_TRUE(analytics.Flush(20s));

    const auto events = Events(sink);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0]["event"], "zorvix_app_start");
    EXPECT_EQ(events[0]["user"], "42");
    EXPECT_GT(events[0]["time"].get<std::int64_t>(), 1'600'000'000'000);
    EXPECT_EQ(events[0]["properties"].dump(),
              R"({"session_id":"s1","platform":"Quest","count":3,"big":1099511627776,"ratio":0.5,"on":true})");
    EXPECT_EQ(sink.Requests("/events")[0]["headers"]["x-app-id"], "app-7");
}

TEST(Analytics, EventsWaitWhileTheEndpointFailsAndThenGoInOrder) {
    for (const char* failure : {"500", "close", "garbage"}) {
        Sink sink;
        sink.SetMode("/events", failure);
        Analytics analytics({.endpoint = sink.Url("/events"), .retryDelay = 100ms});
        for (const char* name : {"zorvix_next", "zorvix_previous", "zorvix_zoom_in"}) analytics.Track(name);
        ASSERT_TRUE(sink.WaitFor("/events", 2)) << failure;
        EXPECT_FALSE(analytics.Flush(0ms)) << failure;

        sink.SetMode("/events", "ok");
        ASSERT_TRUE(analytics.Flush(30s)) << failure;
        EXPECT_THAT(Names(Events(sink)), testing::IsSupersetOf({"zorvix_next", "zorvix_previous", "zorvix_zoom_in"}))
            << failure;
        const auto delivered = sink.Requests("/events").back()["json"];
        EXPECT_THAT(Names({delivered.begin(), delivered.end()}),
                    ElementsAre("zorvix_next", "zorvix_previous", "zorvix_zoom_in"))
            << failure;
    }
}

TEST(Analytics, AFullQueueDropsTheNewestEvents) {
    Sink sink;
    sink.SetMode("/events", "hang");
    Analytics analytics({.endpoint = sink.Url("/events")});
    for (std::size_t index = 0; index < Analytics::QueueLimit + 5; ++index) analytics.Track("zorvix_app_exist");
    EXPECT_EQ(analytics.DroppedCount(), 5);
}

TEST(Analytics, WithoutAnEndpointNothingIsKeptOrSent) {
    Analytics analytics({});
    for (int index = 0; index < 2000; ++index) analytics.Track("e");
    EXPECT_FALSE(analytics.IsOn());
    EXPECT_TRUE(analytics.Flush(0ms));
    EXPECT_EQ(analytics.DroppedCount(), 0);
}

}  // namespace

namespace {

/// The sink takes only what the services take: each of these requests differs from what the app sends in one point,
/// and is refused, while a JSON event, a form with a named file and a GET pass, a chunked body included.
TEST(SinkStandIn, RefusesWhatNoServiceTakes) {
    Sink sink;
    sink.ExpectRefusals();
    test::TempFolder folder;
    const std::filesystem::path nameless = folder / "nameless";
    test::WriteFile(nameless, "--b\r\n\r\nx\r\n--b--\r\n");  // A part without a name.
    const auto send = [&](const std::string& options) {
        return test::Shell("curl -s -o /dev/null -w '%{http_code}' " + options + " " + test::Quote(sink.Url("/s")));
    };
    const std::string json = "-H 'Content-Type: application/json' --data-binary ";
    const std::vector<std::string> onTheWire = {
        json + "'{\"event\":\"zorvix_start\"}'",
        "-H 'Transfer-Encoding: chunked' " + json + "'{\"event\":\"zorvix_start\"}'",
        "-F 'file=@/etc/hostname;type=text/plain' -F 'comment=hi'",
        "",
    };
    for (const std::string& options : onTheWire) EXPECT_EQ(send(options), "200") << options;
    ASSERT_THAT(sink.Refusals(), testing::IsEmpty());
    const std::vector<std::string> offTheWire = {
        json + "'not json'",
        "--data-binary '{}'",
        "-H 'Content-Type: text/plain' --data-binary 'x'",
        "-H 'Content-Type: multipart/form-data' --data-binary 'x'",
        "-H 'Content-Type: multipart/form-data; boundary=b' --data-binary @" + test::Quote(nameless.string()),
        "-X PUT " + json + "'{}'",
        "-X GET " + json + "'{}'",
    };
    for (const std::string& options : offTheWire) {
        const std::size_t before = sink.Refusals().size();
        EXPECT_EQ(send(options), "400") << options;
        EXPECT_EQ(sink.Refusals().size(), before + 1) << options;
    }

    // The analytics service takes batches of the app's own events only.
    const auto event = [&](const std::string& batch) {
        return test::Shell("curl -s -o /dev/null -w '%{http_code}' " + json + test::Quote(batch) + " " +
                           test::Quote(sink.Url("/events")));
    };
    EXPECT_EQ(event(R"([{"event":"zorvix_next","time":1700000000000,"user":"42","properties":{"a":"b","n":1}}])"),
              "200");
    for (const std::string batch : {
             R"({"event":"zorvix_next","time":1,"user":"42","properties":{}})",
             R"([])",
             R"([{"event":"zorvix_start","time":1,"user":"42","properties":{}}])",
             R"([{"event":"next","time":1,"user":"42","properties":{}}])",
             R"([{"time":1,"event":"zorvix_next","user":"42","properties":{}}])",
             R"([{"event":"zorvix_next","time":"1","user":"42","properties":{}}])",
             R"([{"event":"zorvix_next","time":1,"properties":{}}])",
             R"([{"event":"zorvix_next","time":1,"user":"42","properties":{"a":null}}])",
             R"([{"event":"zorvix_next","time":1,"user":"42","properties":{"a":[1]}}])",
         }) {
        const std::size_t before = sink.Refusals().size();
        EXPECT_EQ(event(batch), "400") << batch;
        EXPECT_EQ(sink.Refusals().size(), before + 1) << batch;
    }
}

}  // namespace
