// WebDAV against lighttpd on loopback, each figure a ratio to one PROPFIND by curl in the same run. (rclone takes
// minutes to answer a PROPFIND of 10,000 entries, whoever asks, so it can be no reference here.)
#include <fmt/format.h>

#include "Verdict.h"
#include "platform/net/HttpClient.h"
#include "shares/webdav/WebDavClient.h"
#include "shares/webdav/WebDavManager.h"
#include "support/Files.h"
#include "support/Process.h"
#include "support/TestLibrary.h"

namespace RidizuZO {
namespace {

constexpr int Entries = 10'000;

/// lighttpd serving a folder of 10,000 films at /dav/Films.
class Server {
public:
    Server() {
        for (int index = 0; index < Entries; ++index) {
            test::WriteFile(_folder / "root" / "dav" / "Films" / fmt::format("Episode {:05}.mp4", index),
                            std::string(5000, 'e'));
        }
        test::WriteFile(_folder / "lighttpd.conf", fmt::format(R"(server.document-root = "{0}/root"
server.bind = "127.0.0.1"
server.port = {1}
server.errorlog = "{0}/error.log"
server.modules = ("mod_webdav")
webdav.activate = "enable"
)",
                                                               _folder.Path().string(), _port));
        _process =
            std::make_unique<test::Process>("lighttpd -D -f " + test::Quote((_folder / "lighttpd.conf").string()));
        _isUp = test::Eventually([&] {
            return platform::HttpClient(std::chrono::seconds(1)).Get(Address() + "/").outcome ==
                   platform::HttpResponse::Outcome::Answered;
        });
    }

    bool IsUp() const { return _isUp; }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(_port); }
    double Curl() const {
        const std::string command =
            fmt::format("curl -sf -o /dev/null -X PROPFIND -H 'Depth: 1' {}/dav/Films/", Address());
        return bench::Seconds([&] { test::Shell(command); }, 5);
    }

private:
    test::TempFolder _folder;
    uint16_t _port = test::FreePort();
    std::unique_ptr<test::Process> _process;
    bool _isUp = false;
};

/// The listing itself: the PROPFIND and the reading of its 10,000 entries.
void ListingAFolder(benchmark::State& state) {
    const Server server;
    if (!server.IsUp()) return state.SkipWithError("lighttpd does not answer");
    platform::HttpClient client;
    const WebDav::ClientParams params{.baseAddress = server.Address(), .useProxy = false};
    for (auto _ : state) {
        size_t count = 0;
        const double ours = bench::Seconds(
            [&] { count = WebDav::Propfind(client, params, server.Address() + "/dav/Films/").resources.size(); }, 5);
        if (count != Entries + 1) return state.SkipWithError("The listing is not whole");
        bench::Verdict(state, "listing 10,000 entries / one curl PROPFIND", ours / server.Curl(), 3);
    }
}
BENCHMARK(ListingAFolder)->Iterations(1)->Unit(benchmark::kMillisecond);

/// What the program does with the listing once it has it: the 10,000 new rows stored and handed on to be shown.
void StoringAListing(benchmark::State& state) {
    const Server server;
    if (!server.IsUp()) return state.SkipWithError("lighttpd does not answer");
    test::TestLibrary library;
    platform::HttpClient client;
    const WebDav::ClientParams params{.baseAddress = server.Address(), .useProxy = false};
    const WebDav::PropfindResponse response = WebDav::Propfind(client, params, server.Address() + "/dav/Films/");
    for (auto _ : state) {
        const double ours = bench::ThreadSeconds([&] {
            WebDavManager::HandleResult("bench", response, server.Address(), server.Address() + "/dav", "Films", false,
                                        "", "");
        });
        state.counters["cpu seconds"] = ours;
        bench::Verdict(state, "CPU to store a listing of 10,000 new entries, seconds", ours, 0.3);
    }
}
BENCHMARK(StoringAListing)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace RidizuZO
