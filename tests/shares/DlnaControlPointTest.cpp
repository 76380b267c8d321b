// The DLNA control point against real media servers, minidlna and gerbera, each announcing itself on a private
// network of two namespaces. The test's own threads join the client's side before the UPnP stack starts.
#include <condition_variable>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <unistd.h>

#include "peers/dlna/MediaServers.h"
#include "platform/native/dlna/ControlPoint.h"
#include "platform/native/dlna/Dorvane.h"
#include "platform/native/log/Slog.h"
#include "support/Files.h"
#include "support/Process.h"

namespace {

using Json = nlohmann::json;
using test::MediaServer;
using testing::Contains;
using testing::HasSubstr;

constexpr const char* ServerUuid = "4d696e69-444c-164e-9d41-0000000016ee";

/// What the library called back with, and a way to wait for it.
struct Calls {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Json> events;
    std::vector<Json> replies;

    template <class Condition>
    bool WaitFor(Condition condition, int seconds = 30) {
        std::unique_lock hold(lock);
        return changed.wait_for(hold, std::chrono::seconds(seconds), [&] { return condition(*this); });
    }
};

Calls& Seen() {
    static Calls calls;
    return calls;
}

void OnEvent(const char* message, int32_t length) {
    std::lock_guard hold(Seen().lock);
    Seen().events.push_back(Json::parse(std::string_view(message, length)));
    Seen().changed.notify_all();
}

void OnReply(const char* message, int32_t length) {
    std::lock_guard hold(Seen().lock);
    Seen().replies.push_back(Json::parse(std::string_view(message, length)));
    Seen().changed.notify_all();
}

/// What an earlier test saw is not this one's.
void Forget() {
    const std::lock_guard hold(Seen().lock);
    Seen().events.clear();
}

/// Sends one browse and waits for its reply.
Json Browse(const std::string& control, const std::string& objectId) {
    static int counter = 0;
    const std::string id = "req-" + std::to_string(++counter);
    const Json request{{"version", "2.0"},
                       {"method", "DLNAManager+BrowseDLNAArgs"},
                       {"arguments", {{"uuid", ServerUuid}, {"objid", objectId}, {"controlURL", control}}},
                       {"req_id", id},
                       {"req_time", "2026-12-29T08:00:00+00:00"}};
    EXPECT_TRUE(BrowseDLNAFolder2(request.dump().c_str(), OnReply));
    Json reply;
    EXPECT_TRUE(Seen().WaitFor([&](Calls& calls) {
        for (const Json& each : calls.replies) {
            if (each["request_body"]["req_id"] == id) reply = each;
        }
        return !reply.is_null();
    }));
    return reply;
}

const Json* Named(const Json& results, const std::string& name) {
    for (const Json& entry : results) {
        // gerbera keeps the extension in the title.
        const std::string title = entry["filename"];
        if (title == name || title.starts_with(name + ".")) return &entry;
    }
    return nullptr;
}

/// The object id of the folder that holds `name` as a title, found by walking the tree from the root.
std::string FolderHolding(const std::string& control, const std::string& name) {
    std::vector<std::string> containers{"0"};
    for (size_t next = 0; next < containers.size() && next < 40; ++next) {
        const Json reply = Browse(control, containers[next]);
        if (Named(reply["results"], name)) return containers[next];
        for (const Json& entry : reply["results"]) {
            if (entry["type"] == 3) containers.push_back(entry["objid"]);
        }
    }
    return "";
}

class DlnaControlPoint : public testing::TestWithParam<MediaServer::Kind> {
protected:
    void SetUp() override {
        if (!MediaServer::IsInstalled(GetParam())) GTEST_SKIP() << "The media server is not installed";
        network = std::make_unique<test::PrivateNetwork>("dlna");
        if (!network->IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
        test::Ffmpeg("-f lavfi -i testsrc=size=320x240:rate=25 -t 2 -c:v libx264 -pix_fmt yuv420p",
                     media / "Films" / "Trip.mp4");
        test::WriteFile(media / "Films" / "Trip.srt", "1\n00:00:00,500 --> 00:00:01,500\nHello\n");
        test::Ffmpeg("-f lavfi -i testsrc=size=64x48 -frames:v 1", media / "Films" / "Photo.jpg");
        server = std::make_unique<MediaServer>(GetParam(), *network, media.Path(), "Zorvix Films", ServerUuid, 2);
        ASSERT_TRUE(network->EnterClient());
        platform::slog::SetOption("all=debug", log / "zorvix.log");
        SetDLNADeviceHandler(OnEvent);
    }
    void TearDown() override { ZORVIXShutdownDLNA(); }

    std::unique_ptr<test::PrivateNetwork> network;
    test::TempFolder media, log;
    std::unique_ptr<MediaServer> server;
};

TEST_P(DlnaControlPoint, AServerIsFoundListedAndLost) {
    ZORVIXStartupDLNA();
    Json device;
    ASSERT_TRUE(Seen().WaitFor([&](Calls& calls) {
        for (const Json& event : calls.events) {
            if (event["Device"]["UUID"] == ServerUuid) device = event["Device"];
        }
        return !device.is_null();
    })) << server->Log()
        << test::ReadFile(log / "zorvix.log");
    EXPECT_EQ(device["FriendlyName"], "Zorvix Films");
    EXPECT_FALSE(device["Manufacturer"].get<std::string>().empty());
    const std::string control = device["Description"]["ControlURL"];
    EXPECT_EQ(control, server->ControlUrl());

    const std::string films = FolderHolding(control, "Trip");
    ASSERT_FALSE(films.empty()) << "No folder lists the film";
    const Json listing = Browse(control, films);
    EXPECT_EQ(listing["status"], 0);
    EXPECT_EQ(listing["version"], "2.0");
    const Json* film = Named(listing["results"], "Trip");
    ASSERT_TRUE(film);
    EXPECT_EQ((*film)["type"], 0);
    EXPECT_THAT((*film)["mediaInfos"][0]["url"].get<std::string>(), HasSubstr(network->ServerAddress()));
    if (GetParam() == MediaServer::Kind::Minidlna) {
        // minidlna offers the subtitle beside the film as a second resource.
        ASSERT_EQ((*film)["subtitleURLs"].size(), 1u);
        EXPECT_EQ((*film)["mediaInfos"][0]["resolution"], "320x240");
        EXPECT_THAT((*film)["mediaInfos"][0]["duration"].get<std::string>(), testing::StartsWith("0:00:02"));
    }
    // gerbera files pictures apart from films, in a tree of its own.
    const Json pictures = Browse(control, FolderHolding(control, "Photo"));
    const Json* photo = Named(pictures["results"], "Photo");
    ASSERT_TRUE(photo);
    EXPECT_EQ((*photo)["type"], 2);

    // What the watchdog does while no server is online: the search stops, forgets, and finds the server again.
    const auto added = [](Calls& calls) {
        return std::ranges::count_if(calls.events, [](const Json& event) {
            return event["Action"] == "AddDLNADevice" && event["Device"]["UUID"] == ServerUuid;
        });
    };
    ZORVIXShutdownDLNA();
    ZORVIXStartupDLNA();
    EXPECT_TRUE(Seen().WaitFor([&](Calls& calls) { return added(calls) == 2; }));

    server->Stop();  // It says goodbye.
    EXPECT_TRUE(Seen().WaitFor([](Calls& calls) {
        return std::ranges::any_of(calls.events, [](const Json& event) {
            return event["Action"] == "RemoveDLNADevice" && event["Device"]["UUID"] == ServerUuid;
        });
    }));
    // The gone server's browse fails, and says so once.
    const Json failed = Browse(control, films);
    EXPECT_NE(failed["status"], 0);
    EXPECT_TRUE(failed["results"].empty());
}

INSTANTIATE_TEST_SUITE_P(Servers, DlnaControlPoint,
                         testing::Values(MediaServer::Kind::Minidlna, MediaServer::Kind::Gerbera),
                         [](const auto& info) {
                             return info.param == MediaServer::Kind::Minidlna ? "Minidlna" : "Gerbera";
                         });

/// Adds `count` addresses to the server's side, after its own, and returns them.
std::vector<std::string> MoreServerAddresses(const test::PrivateNetwork& network, int first, int count) {
    const std::string prefix = network.ServerAddress().substr(0, network.ServerAddress().rfind('.'));
    std::vector<std::string> added;
    for (int n = first; n < first + count; ++n) {
        added.push_back(fmt::format("{}.{}", prefix, n));
        EXPECT_EQ(test::Shell(fmt::format("ip -n {} addr add {}/24 dev {} && echo added", network.Server(),
                                          added.back(), network.ServerInterface())),
                  "added\n");
    }
    return added;
}

/// One host of the network fakes two thousand media servers, and points announcements at this machine's loopback, at
/// its own address and at a third host: the control point fetches none of those, takes few of the fakes, and still
/// finds the real server beside them.
TEST(DlnaDiscovery, AHostThatFakesServersGetsFewAndNoneElsewhere) {
    if (!MediaServer::IsInstalled(MediaServer::Kind::Minidlna)) GTEST_SKIP() << "minidlna is not installed";
    const test::PrivateNetwork network("dlnf");
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    const test::TempFolder media, log;
    test::Ffmpeg("-f lavfi -i testsrc=size=64x48 -frames:v 1", media / "Photo.jpg");
    const MediaServer server(MediaServer::Kind::Minidlna, network, media.Path(), "Real Films", ServerUuid, 1);
    // The faker is a second address of the server's side.
    const std::string prefix = network.ServerAddress().substr(0, network.ServerAddress().rfind('.'));
    const std::string faker = prefix + ".3";
    const std::string client = prefix + ".2";
    ASSERT_EQ(
        std::system(
            fmt::format("ip -n {} addr add {}/24 dev {}", network.Server(), faker, network.ServerInterface()).c_str()),
        0);
    const test::Process trap(
        fmt::format("ip netns exec {} python3 {}/cast/control_point.py trap 9999", network.Client(), ZORVIX_PEERS));
    test::Process flood(
        fmt::format("ip netns exec {} python3 {}/dlna/ssdp_flood.py {} 8301 2000 "
                    "http://127.0.0.1:9999/a.xml http://localhost:9999/b.xml http://{}:9999/c.xml "
                    "http://{}.9:9999/d.xml",
                    network.Server(), ZORVIX_PEERS, faker, client, prefix));
    // A server of its own host whose description sends the reader on to this machine.
    const std::string mover = MoreServerAddresses(network, 4, 1).front();
    const test::Process moved(
        fmt::format("ip netns exec {} python3 {}/dlna/ssdp_flood.py --moved-to http://127.0.0.1:9999/e.xml {} 8301 1",
                    network.Server(), ZORVIX_PEERS, mover));
    ASSERT_TRUE(network.EnterClient());
    platform::slog::SetOption("all=debug", log / "zorvix.log");
    SetDLNADeviceHandler(OnEvent);
    ZORVIXStartupDLNA();

    const auto fakes = [](Calls& calls) {
        return std::ranges::count_if(calls.events, [](const Json& event) {
            return event["Action"] == "AddDLNADevice" &&
                   event["Device"]["FriendlyName"].get<std::string>().starts_with("Flood ");
        });
    };
    ASSERT_TRUE(Seen().WaitFor([](Calls& calls) {
        return std::ranges::any_of(calls.events, [](const Json& event) {
            return event["Action"] == "AddDLNADevice" && event["Device"]["UUID"] == ServerUuid;
        });
    })) << test::ReadFile(log / "zorvix.log");
    // Long enough for many rounds of the flood.
    ASSERT_TRUE(Seen().WaitFor([&](Calls& calls) {
        return fakes(calls) >= static_cast<long>(platform::dlna::ControlPoint::MostServersPerHost);
    }));
    // The flood goes on for three more rounds; the count must not.
    const auto lines = [](const std::string& text, std::string_view start) {
        long count = 0;
        for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) ++count;
        return count;
    };
    const auto rounds = [&] { return lines(flood.Output(), "round "); };
    const auto seen = rounds();
    ASSERT_TRUE(Seen().WaitFor([&](Calls&) { return rounds() >= seen + 3; }, 60));
    {
        const std::lock_guard hold(Seen().lock);
        EXPECT_EQ(fakes(Seen()), static_cast<long>(platform::dlna::ControlPoint::MostServersPerHost));
    }
    const std::string served = flood.Output();
    EXPECT_EQ(lines(served, "served "), static_cast<long>(platform::dlna::ControlPoint::MostServersPerHost)) << served;
    EXPECT_NE(moved.Output().find("moved /0.xml"), std::string::npos);
    EXPECT_EQ(trap.Output(), "listening\n");
    // The real server is still browsed.
    EXPECT_FALSE(FolderHolding(server.ControlUrl(), "Photo").empty());
    ZORVIXShutdownDLNA();
}

long Announced(Calls& calls, std::string_view namePrefix) {
    return std::ranges::count_if(calls.events, [&](const Json& event) {
        return event["Action"] == "AddDLNADevice" &&
               event["Device"]["FriendlyName"].get<std::string>().starts_with(namePrefix);
    });
}

/// Eight hosts fake eight media servers each, as many as the control point keeps, and a ninth announces servers
/// whose descriptions never come. A real server that starts after them is still listed within 5 s, and browsed.
TEST(DlnaDiscovery, FakesOfManyHostsAndDescriptionsThatNeverComeLeaveRoomForARealServer) {
    if (!MediaServer::IsInstalled(MediaServer::Kind::Minidlna)) GTEST_SKIP() << "minidlna is not installed";
    const test::PrivateNetwork network("dlnm");
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    const test::TempFolder media, log;
    test::Ffmpeg("-f lavfi -i testsrc=size=64x48 -frames:v 1", media / "Photo.jpg");
    std::vector<std::string> fakers = MoreServerAddresses(network, 20, 9);
    const std::string silent = fakers.back();
    fakers.pop_back();
    std::vector<std::unique_ptr<test::Process>> floods;
    for (const std::string& faker : fakers) {
        floods.push_back(std::make_unique<test::Process>(fmt::format(
            "ip netns exec {} python3 {}/dlna/ssdp_flood.py {} 8301 8", network.Server(), ZORVIX_PEERS, faker)));
    }
    const test::Process neverAnswers(fmt::format("ip netns exec {} python3 {}/dlna/ssdp_flood.py --silent {} 8301 8",
                                                 network.Server(), ZORVIX_PEERS, silent));
    ASSERT_TRUE(network.EnterClient());
    platform::slog::SetOption("all=debug", log / "zorvix.log");
    Forget();
    SetDLNADeviceHandler(OnEvent);
    ZORVIXStartupDLNA();
    ASSERT_TRUE(Seen().WaitFor(
        [](Calls& calls) {
            return Announced(calls, "Flood ") >= static_cast<long>(platform::dlna::ControlPoint::MostServers) - 8;
        },
        60))
        << test::ReadFile(log / "zorvix.log");
    ASSERT_TRUE(Seen().WaitFor([&](Calls&) { return neverAnswers.Output().find("asked") != std::string::npos; }));

    const auto starting = std::chrono::steady_clock::now();
    const MediaServer server(MediaServer::Kind::Minidlna, network, media.Path(), "Real Films", ServerUuid, 1);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(Seen().WaitFor([](Calls& calls) {
        return std::ranges::any_of(calls.events, [](const Json& event) {
            return event["Action"] == "AddDLNADevice" && event["Device"]["UUID"] == ServerUuid;
        });
    })) << test::ReadFile(log / "zorvix.log");
    const auto listed = std::chrono::steady_clock::now();
    EXPECT_LT(listed - started, std::chrono::seconds(5))
        << std::chrono::duration_cast<std::chrono::milliseconds>(listed - starting).count() << " ms from its start";
    EXPECT_FALSE(FolderHolding(server.ControlUrl(), "Photo").empty());
    ZORVIXShutdownDLNA();
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVIX_UNDER_ASAN 1
#endif
#endif
/// What a refused description may leave in the resident set. The address sanitizer keeps freed memory in quarantine
/// and maps shadow memory for what is touched, so its builds are allowed more; either is far below the 264 MB that a
/// 20 MB description took when it was read whole.
#ifdef ZORVIX_UNDER_ASAN
constexpr std::size_t MostLeftOfARefusal = std::size_t{32} << 20;
#else
constexpr std::size_t MostLeftOfARefusal = std::size_t{8} << 20;
#endif
#undef ZORVIX_UNDER_ASAN

/// The resident set of this process, in bytes.
std::size_t Resident() {
    std::istringstream fields(test::ReadFile("/proc/self/statm"));
    std::size_t pages = 0, resident = 0;
    fields >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

/// A description of 20 MB is refused, and what it costs is gone once it is; one with a name of 100 KB is taken with
/// its name cut short.
TEST(DlnaDiscovery, AHugeDescriptionIsRefusedAndALongNameCut) {
    const test::PrivateNetwork network("dlnh");
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    const test::TempFolder log;
    const std::vector<std::string> hosts = MoreServerAddresses(network, 20, 2);
    ASSERT_TRUE(network.EnterClient());
    platform::slog::SetOption("all=debug", log / "zorvix.log");
    Forget();
    SetDLNADeviceHandler(OnEvent);
    ZORVIXStartupDLNA();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::size_t before = Resident();
    test::Process huge(fmt::format("ip netns exec {} python3 {}/dlna/ssdp_flood.py --name-bytes 20000000 {} 8301 1",
                                   network.Server(), ZORVIX_PEERS, hosts[0]));
    test::Process longName(fmt::format("ip netns exec {} python3 {}/dlna/ssdp_flood.py --name-bytes 100000 {} 8301 1",
                                       network.Server(), ZORVIX_PEERS, hosts[1]));
    ASSERT_TRUE(Seen().WaitFor([](Calls& calls) { return Announced(calls, "Flood 0xxx") > 0; }))
        << test::ReadFile(log / "zorvix.log");
    ASSERT_TRUE(Seen().WaitFor([&](Calls&) { return huge.Output().find("served") != std::string::npos; }));
    // Through a few more rounds of its announcements.
    ASSERT_TRUE(Seen().WaitFor([&](Calls&) { return huge.Output().find("round 4") != std::string::npos; }, 60));
    {
        const std::lock_guard hold(Seen().lock);
        EXPECT_EQ(Announced(Seen(), "Flood 0xxx"), 1);
        for (const Json& event : Seen().events) {
            if (event["Action"] != "AddDLNADevice") continue;
            EXPECT_LE(event["Device"]["FriendlyName"].get<std::string>().size(), 256U);
        }
    }
    const std::size_t after = Resident();
    EXPECT_LT(after, before + MostLeftOfARefusal) << before << " bytes before, " << after << " after";
    ZORVIXShutdownDLNA();
}

TEST(DlnaBrowse, ARequestWithoutItsPartsIsRefused) {
    for (const char* request : {"", "not json", "{}", R"({"req_id":"a","arguments":{"uuid":"u","objid":"0"}})",
                                R"({"req_id":"a","arguments":{"uuid":"u","objid":"0","controlURL":"file:///etc"}})",
                                R"({"arguments":{"uuid":"u","objid":"0","controlURL":"http://127.0.0.1:1/"}})"}) {
        EXPECT_FALSE(BrowseDLNAFolder2(request, OnReply)) << request;
    }
    EXPECT_FALSE(BrowseDLNAFolder2(nullptr, OnReply));
}

TEST(DlnaBrowse, AServerThatIsNotThereAnswersWithAFailure) {
    const Json reply = Browse("http://127.0.0.1:" + std::to_string(test::FreePort()) + "/ctl", "0");
    EXPECT_NE(reply["status"], 0);
    EXPECT_TRUE(reply.contains("message"));
}

}  // namespace

namespace {

/// A server of 5,000 pictures in one folder, listed in pages of 500 and then in pages of 64, which do not divide it.
TEST(DlnaPaging, AFolderOfFiveThousandIsListedWhole) {
    if (!MediaServer::IsInstalled(MediaServer::Kind::Minidlna)) GTEST_SKIP() << "minidlna is not installed";
    const test::PrivateNetwork network("dlnp");
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    const test::TempFolder media;
    const auto first = test::Ffmpeg("-f lavfi -i testsrc=size=16x16 -frames:v 1", media / "Many" / "0000.jpg");
    for (int index = 1; index < 5000; ++index) {
        std::filesystem::create_hard_link(first, media / "Many" / fmt::format("{:04}.jpg", index));
    }
    const MediaServer server(MediaServer::Kind::Minidlna, network, media.Path(), "Many", ServerUuid, 5000);
    ASSERT_TRUE(network.EnterClient());
    const std::string many = FolderHolding(server.ControlUrl(), "0000");
    ASSERT_FALSE(many.empty());
    for (const int page : {500, 64}) {
        platform::dlna::ControlPoint::Instance().SetPageSize(page);
        const Json listing = Browse(server.ControlUrl(), many);
        ASSERT_EQ(listing["results"].size(), 5000u) << page;
        std::set<std::string> names;
        for (const Json& entry : listing["results"]) names.insert(entry["filename"]);
        EXPECT_EQ(names.size(), 5000u);
    }
}

}  // namespace
