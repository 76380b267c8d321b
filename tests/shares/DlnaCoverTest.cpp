// The covers that media servers name for their films, fetched by the hub one at a time in the running app.
#include <gtest/gtest.h>

#include "library/DataBaseManager.h"
#include "media/records/ShareRecords.h"
#include "platform/net/HttpServer.h"
#include "shares/NetworkManager.h"
#include "support/AppRig.h"
#include "support/Files.h"

namespace RidizuZO {
namespace {

using namespace test;

// Two films are stored with addresses on a local HTTP server, and a cover address for each is
// queued through EnqueueDlnaThumbnail. The server answers one path with a real JPEG and others
// with 404. The running app does the fetching, and the result is read back from the library as a
// custom thumbnail flag for each film.
TEST(DlnaCovers, AFilmTakesTheCoverThatItsServerNamesAndABrokenOneIsPassedOver) {
    AppRig rig;
    rig.Run([](App& app) {
        const TempFolder folder;
        const std::string cover = ReadFile(Ffmpeg("-f lavfi -i color=blue:s=320x180 -frames:v 1", folder / "c.jpg"));
        platform::HttpServer server([&](const platform::HttpServer::Request& request) {
            if (request.target == "/art/1.jpg") return platform::HttpServer::Reply{.body = cover};
            return platform::HttpServer::Reply{.status = 404};
        });
        DataBaseManager& library = *DataBaseManager::Singleton();
        std::vector<std::string> films;
        for (const char* name : {"One", "Two"}) {
            DLNAVideoFileInfo film;
            film.PathOrUrl = server.Url(std::string("/media/") + name + ".mp4");
            film.SetFileName(name);
            library.InsertVideoMeta(film);
            films.push_back(film.PathOrUrl);
        }
        NetworkManager& hub = *NetworkManager::Singleton();
        // With the missing cover queued first, a 404 that stalled the queue would keep films[0]
        // from getting its cover, and the wait below would fail.
        hub.EnqueueDlnaThumbnail(films[1], server.Url("/art/missing.jpg"));
        hub.EnqueueDlnaThumbnail(films[0], server.Url("/art/1.jpg"));
        ASSERT_TRUE(app.Until([&] { return library.GetVideoHasCustomThumbnail(films[0]); }));
        EXPECT_FALSE(library.GetVideoHasCustomThumbnail(films[1]));
    });
}

}  // namespace
}  // namespace RidizuZO
