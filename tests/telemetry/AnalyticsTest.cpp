/*
 * Tests the analytics client against an HTTP sink, then tests the sink itself. The client tests
 * track events, call Flush and read back from the sink's recorded requests what arrived and in
 * which order, or ask the client what it dropped. The sink tests send requests with curl and
 * compare the status with the growth of the refusal list, since the other tests are only as strict
 * as the sink. A sink lives no longer than its test or loop round, so recorded requests do not
 * carry over.
 */
#include "platform/analytics/Analytics.h"

#include <fmt/format.h>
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
        // A request recorded without a JSON body is skipped. A batch that was sent twice counts
        // twice, because nothing here removes duplicates.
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
    // 1 << 40 does not fit 32 bits, so a narrowing on the way would show. 0.5f is exact in binary
    // and prints as 0.5, without a tail of rounding digits.
    analytics.Track("zorvix_app_start", {{"count", 3}, {"big", std::int64_t{1} << 40}, {"ratio", 0.5f}, {"on", true}});
    // An assertion, because events[0] below would read past the end of an empty vector if nothing
    // had arrived.
    ASSERT_TRUE(analytics.Flush(20s));

    const auto events = Events(sink);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0]["event"], "zorvix_app_start");
    EXPECT_EQ(events[0]["user"], "42");
    // The bound rules out a stamp in seconds: a present-day Unix time has ten digits in seconds
    // and thirteen in milliseconds.
    EXPECT_GT(events[0]["time"].get<std::int64_t>(), 1'600'000'000'000);
    // Comparing the serialised text fixes the order of the keys as well as their values: the super
    // properties first, then the event's own in the order given to Track.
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
        // Nothing has been accepted yet, so a second request proves that the client tries again
        // after a failure.
        ASSERT_TRUE(sink.WaitFor("/events", 2)) << failure;
        // With no time to wait, Flush just tells whether events are still pending; false shows
        // that the failures did not discard them.
        EXPECT_FALSE(analytics.Flush(0ms)) << failure;

        sink.SetMode("/events", "ok");
        ASSERT_TRUE(analytics.Flush(30s)) << failure;
        // A superset, because the requests that failed are recorded too and a name can appear
        // several times.
        EXPECT_THAT(Names(Events(sink)), testing::IsSupersetOf({"zorvix_next", "zorvix_previous", "zorvix_zoom_in"}))
            << failure;
        // The last request is the one that got through. Its batch must hold the three events once
        // each and in tracking order, so a failed attempt neither removes events nor leaves copies
        // behind.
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
    // The first QueueLimit events fill the queue and the five after them are dropped. The exact
    // count also requires that events being sent keep their places: if the hanging delivery freed
    // some, fewer than five would be lost.
    for (std::size_t index = 0; index < Analytics::QueueLimit + 5; ++index) analytics.Track("zorvix_app_exist");
    EXPECT_EQ(analytics.DroppedCount(), 5);
}

// Without an endpoint, Track discards events without counting them as dropped, and Flush succeeds
// at once because nothing is pending.
TEST(Analytics, WithoutAnEndpointNothingIsKeptOrSent) {
    Analytics analytics({});
    for (int index = 0; index < 2000; ++index) analytics.Track("e");
    EXPECT_FALSE(analytics.IsOn());
    EXPECT_TRUE(analytics.Flush(0ms));
    EXPECT_EQ(analytics.DroppedCount(), 0);
}

}  // namespace

namespace {

/// What curl answers a request to the sink: its status, such as "200" or "400".
std::string Status(const Sink& sink, const std::string& path, const std::string& options) {
    // Only the status reaches standard output, as the body goes to /dev/null. The options enter
    // the shell command as they are, so callers must quote the values in them. If no answer comes,
    // curl prints "000".
    return test::Shell("curl -s -o /dev/null -w '%{http_code}' " + options + " " + test::Quote(sink.Url(path)));
}

struct Request {
    std::string path;
    std::string options;  ///< curl's
};

/// Sends each request, and expects it refused and recorded so.
void ExpectRefused(Sink& sink, const std::vector<Request>& requests) {
    for (const auto& [path, options] : requests) {
        // Counted anew for each request, so that each must add exactly one record and an earlier
        // refusal cannot stand in for a later one.
        const std::size_t before = sink.Refusals().size();
        EXPECT_EQ(Status(sink, path, options), "400") << path << " " << options;
        EXPECT_EQ(sink.Refusals().size(), before + 1) << path << " " << options;
    }
}

// The trailing space lets a quoted body follow directly. The data option makes curl send a POST
// unless -X names another method.
const std::string JsonBody = "-H 'Content-Type: application/json' --data-binary ";
const std::string NextEvent = R"([{"event":"zorvix_next","time":1700000000000,"user":"42","properties":{"a":"b"}}])";

/// The sink takes only what the services take: each of these requests differs from what the app sends in one point,
/// and is refused, while an event batch, a chunked one included, and the probe's GET pass.
TEST(SinkStandIn, RefusesWhatNoServiceTakes) {
    Sink sink;
    sink.ExpectRefusals();
    test::TempFolder folder;
    const std::filesystem::path nameless = folder / "nameless";
    test::WriteFile(nameless, "--b\r\n\r\nx\r\n--b--\r\n");  // A part without a name.
    // The requests that must pass come first; otherwise a sink that refused everything would
    // satisfy the rest of the test.
    EXPECT_EQ(Status(sink, "/events", JsonBody + test::Quote(NextEvent)), "200");
    EXPECT_EQ(Status(sink, "/events", "-H 'Transfer-Encoding: chunked' " + JsonBody + test::Quote(NextEvent)), "200");
    EXPECT_EQ(Status(sink, "/probe", ""), "200");
    ASSERT_THAT(sink.Refusals(), testing::IsEmpty());
    // The cases are, in order: a body that is not JSON, curl's default form type, plain text, a
    // multipart type without a boundary, a part without a name, a wrong method, a GET with a body,
    // a POST to the probe, and two unknown paths.
    ExpectRefused(sink, {
                            {"/events", JsonBody + "'not json'"},
                            {"/events", "--data-binary '{}'"},
                            {"/events", "-H 'Content-Type: text/plain' --data-binary 'x'"},
                            {"/events", "-H 'Content-Type: multipart/form-data' --data-binary 'x'"},
                            {"/events", "-H 'Content-Type: multipart/form-data; boundary=b' --data-binary @" +
                                            test::Quote(nameless.string())},
                            {"/events", "-X PUT " + JsonBody + test::Quote(NextEvent)},
                            {"/probe", "-X GET " + JsonBody + "'{}'"},
                            {"/probe", "-X POST"},
                            {"/elsewhere", JsonBody + test::Quote(NextEvent)},
                            {"/", ""},
                        });

    // The analytics service takes batches of the app's own events only.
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
        // The headers stay valid here, so the refusal must come from the batch: its shape, an
        // event's name, the order or type of its keys, a missing user, or a property that is null
        // or an array.
        ExpectRefused(sink, {{"/events", JsonBody + test::Quote(batch)}});
    }
}

/// The help desk takes the settings' GET, one "Log.zip" upload and tickets that name the uploads it took; the log
/// upload one "text/plain" part "file" named as the app names its archive, with no header of its own. Each request
/// below differs from such in one point, and is refused.
TEST(SinkStandIn, TakesOnlyTheHelpDesksAndTheLogUploadsOwnRequests) {
    Sink sink;
    sink.ExpectRefusals();
    test::TempFolder folder;
    const std::string zip = (folder / "archive.zip").string();
    const std::string text = (folder / "text").string();
    // The record that closes a ZIP takes 22 bytes, 4 of signature and 18 that may all be zero, and
    // is a complete archive by itself.
    test::WriteFile(zip, std::string("PK\x05\x06", 4) + std::string(18, '\0'));  // An empty ZIP.
    test::WriteFile(text, "no archive");
    const auto form = [](const std::string& field, const std::string& file, const std::string& name,
                         const std::string& type) {
        // "@" sends the file's content as the part, while filename and type replace what curl
        // would derive from the path. The leading space lets the result follow other options.
        return " -F " + test::Quote(field + "=@" + file + ";filename=" + name + ";type=" + type);
    };
    const std::string agent = "-A 'Zorvix/1.0 (Linux)' ";
    const std::string attachment = agent + form("attachment", zip, "Log.zip", "application/zip");
    const auto ticket = [&](const std::string& json) { return agent + JsonBody + test::Quote(json); };
    // The requester's name is the address up to the "@". The list below has "bob" with the same
    // address refused.
    const std::string plain = R"({"requester":{"name":"ann","email":"ann@example.org"},"subject":"s",)"
                              R"("comment":{"body":"b"},"tags":["zorvix_app"]})";
    const std::string archiveName = "Oculus_Quest_1.2.3(45)_0123456789abcdef_133500000000000000.zip";
    const auto upload = [&](const std::string& field, const std::string& name, const std::string& type) {
        // An empty -A makes curl leave out the User-Agent header, which the log upload must not
        // carry.
        return "-A ''" + form(field, zip, name, type);
    };
    const std::string log = "/upload/Prod/uploader";

    EXPECT_EQ(Status(sink, "/desk/settings?app=&locale=en-US", agent), "200");
    // An app named in the query must be repeated in X-App-Id; the same query without the header is
    // refused below.
    EXPECT_EQ(Status(sink, "/desk/settings?app=a7&locale=en-US", agent + "-H 'X-App-Id: a7'"), "200");
    EXPECT_EQ(Status(sink, "/desk/uploads", attachment), "201");
    // The token is built from the sequence number of the recorded upload, so the ticket names an
    // upload that the sink took, unlike "upload-999" below.
    const std::string token = fmt::format("upload-{}", sink.Requests("/desk/uploads").back()["seq"].get<int>());
    EXPECT_EQ(Status(sink, "/desk/tickets", ticket(plain)), "201");
    EXPECT_EQ(Status(sink, "/desk/tickets",
                     ticket(R"({"requester":{"name":"ann","email":"ann@example.org"},"subject":"s",)"
                            R"("comment":{"body":"b","uploads":[")" +
                            token + R"("]}})")),
              "201");
    EXPECT_EQ(Status(sink, log, upload("file", archiveName, "text/plain")), "200");
    EXPECT_EQ(Status(sink, "/alternative/Prod/uploader", upload("file", archiveName, "text/plain")), "200");
    ASSERT_THAT(sink.Refusals(), testing::IsEmpty());

    // Order counts as a point of difference too: swapped query keys or ticket keys are refused
    // although their values are valid. The two uploads of `text` are correct in name and type, so
    // just their content can give them away.
    ExpectRefused(
        sink,
        {
            {"/desk/settings?app=&locale=en-US", "-A ''"},
            {"/desk/settings?locale=en-US&app=", agent},
            {"/desk/settings?app=a7&locale=en-US", agent},
            {"/desk/settings?app=&locale=de-DE", agent},
            {"/desk/settings?app=&locale=en-US", agent + "-X POST " + JsonBody + "'{}'"},
            {"/desk/uploads", agent + form("file", zip, "Log.zip", "application/zip")},
            {"/desk/uploads", agent + form("attachment", zip, "logs.zip", "application/zip")},
            {"/desk/uploads", agent + form("attachment", zip, "Log.zip", "text/plain")},
            {"/desk/uploads", attachment + " -F comment=hi"},
            {"/desk/uploads", agent + form("attachment", text, "Log.zip", "application/zip")},
            {"/desk/uploads?x=1", attachment},
            {"/desk/tickets", agent + "-X PUT " + JsonBody + test::Quote(plain)},
            {"/desk/tickets",
             ticket(R"({"subject":"s","requester":{"name":"ann","email":"ann@example.org"},"comment":{"body":"b"}})")},
            {"/desk/tickets", ticket(R"({"requester":{"name":"bob","email":"ann@example.org"},"subject":"s",)"
                                     R"("comment":{"body":"b"}})")},
            {"/desk/tickets", ticket(R"({"requester":{"name":"ann","email":"ann@example.org"},"subject":"",)"
                                     R"("comment":{"body":"b"}})")},
            {"/desk/tickets", ticket(R"({"requester":{"name":"ann","email":"ann@example.org"},"subject":"s",)"
                                     R"("comment":{"body":"b","uploads":["upload-999"]}})")},
            {"/desk/tickets", ticket(R"({"requester":{"name":"ann","email":"ann@example.org"},"subject":"s",)"
                                     R"("comment":{"body":"b"},"tags":[]})")},
            {"/desk/tickets", ticket(R"({"requester":{"name":"ann","email":"ann@example.org"},"subject":"s",)"
                                     R"("comment":{"body":"b"},"tags":[1]})")},
            {"/desk/other", agent},
            {log, upload("upload", archiveName, "text/plain")},
            {log, upload("file", archiveName, "application/zip")},
            {log, upload("file", "logs.zip", "text/plain")},
            {log, upload("file", "Oculus_Quest_1.2.3(45)_0123456789abcdef_1.zip", "text/plain")},
            {log, upload("file", archiveName, "text/plain") + " -F comment=hi"},
            {log, "-A 'Zorvix/1.0'" + form("file", zip, archiveName, "text/plain")},
            {log, upload("file", archiveName, "text/plain") + " -H 'X-App-Id: a7'"},
            {log, "-A ''" + form("file", text, archiveName, "text/plain")},
            {log + "?region=eu", upload("file", archiveName, "text/plain")},
            {"/upload", upload("file", archiveName, "text/plain")},
        });
}

}  // namespace
