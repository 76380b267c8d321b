// DLNA against minidlna on a private network, each figure a ratio to curl sending the same requests in the same run.
#include <fmt/format.h>

#include "Verdict.h"
#include "foundation/jobs/CoroutineManager.h"
#include "peers/dlna/MediaServers.h"
#include "platform/native/dlna/ContentDirectory.h"
#include "shares/dlna/DLNAManager.h"
#include "support/Files.h"
#include "support/TestLibrary.h"

namespace RidizuZO {
namespace {

constexpr const char* Uuid = "4d696e69-444c-164e-9d41-0000000b3e4c";
constexpr int Items = 5000;
constexpr int Page = 500;  // As the control point asks.

/// Listing a container of 5,000 pictures into the library, against curl sending its ten Browse requests in a loop.
void ListingIntoTheLibrary(benchmark::State& state) {
    const test::PrivateNetwork network("dlnb");
    if (!network.IsMade()) return state.SkipWithError("No permission to make network namespaces");
    const test::TempFolder media;
    // One picture is encoded and the other 4,999 names, 0001 to 4999, are hard links to it, which
    // spares the time and space of real files.
    const auto first = test::Ffmpeg("-f lavfi -i testsrc=size=16x16 -frames:v 1", media / "Many" / "0000.jpg");
    for (int index = 1; index < Items; ++index) {
        std::filesystem::create_hard_link(first, media / "Many" / fmt::format("{:04}.jpg", index));
    }
    const test::MediaServer server(test::MediaServer::Kind::Minidlna, network, media.Path(), "Many", Uuid, Items);
    if (!network.EnterClient()) return state.SkipWithError("Cannot enter the client's namespace");
    // The container of the pictures: the folder view below "Browse Folders".
    std::string many;
    // The container's id is found by its name, first below "0" and then below "64", where a later
    // match replaces an earlier one. An answer that cannot be read counts as an empty list, so a
    // failure shows up as an empty id below.
    for (const std::string parent : {"0", "64"}) {
        const auto answer = platform::dlna::ReadBrowseAnswer(server.Browse(parent, 0, 50));
        for (const auto& entry :
             platform::dlna::ReadDidl(answer ? answer->didl : "").value_or(nlohmann::ordered_json())) {
            if (entry["filename"] == "Many") many = entry["objid"];
        }
    }
    if (many.empty()) return state.SkipWithError("The server lists no folder of pictures");

    test::TempFolder requests;
    // With curl's -f an HTTP error is a failure, and set -e ends the script there, so that refused
    // requests do not pass for a quick listing.
    std::string loop = "set -e\n";
    // Starts run 0, 500, up to 4500, which makes ten bodies. They are written beforehand, so
    // building them is not part of curl's time.
    for (int start = 0; start < Items; start += Page) {
        const auto body = requests / fmt::format("{}.xml", start);
        test::WriteFile(body, platform::dlna::BrowseRequestBody(many, start, Page));
        loop += fmt::format(
            "curl -sf -o /dev/null -H 'Content-Type: text/xml; charset=\"utf-8\"' -H 'SOAPACTION: {}' "
            "--data-binary @{} {}\n",
            platform::dlna::BrowseAction, test::Quote(body.string()), server.ControlUrl());
    }
    test::WriteFile(requests / "loop.sh", loop);

    test::TestLibrary library;
    // The coroutine manager must be running before the first job is started in the loop.
    CoroutineManager::Initial();
    for (auto _ : state) {
        const double ours = bench::Seconds(
            [&] {
                // The benchmark's thread only waits here, and polling every 2 ms can add about
                // that much to our figure.
                const Handle job = CoroutineManager::StartCoroutine(DLNAManager::Browse2(
                    {.uuid = Uuid, .objid = many, .controlURL = server.ControlUrl()}, std::string(Uuid) + "\\Many"));
                while (!job.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            },
            3);
        // Each request starts a curl process of its own, so ten process starts are part of the
        // reference.
        const double reference =
            bench::Seconds([&] { test::Shell("sh " + test::Quote((requests / "loop.sh").string())); }, 3);
        // The count must be exact: fewer rows mean a partial listing, and more would mean that
        // repeated listings add their entries again. It is checked before the verdict, so neither
        // gets a ratio.
        if (library.Sql("select count(*) from PicturesDataTable") != std::to_string(Items)) {
            return state.SkipWithError("The listing is not whole");
        }
        bench::Verdict(state, "listing 5,000 entries into the library / curl's Browse requests", ours / reference, 3);
    }
    CoroutineManager::Final();
}
BENCHMARK(ListingIntoTheLibrary)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace RidizuZO
