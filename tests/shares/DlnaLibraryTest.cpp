// DLNA listings into the media library: records made from a server's entries, and whole browses against minidlna on
// a private network. What the library holds is read back with the sqlite3 shell.
#include <iostream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "foundation/jobs/CoroutineManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "media/records/ShareRecords.h"
#include "peers/dlna/MediaServers.h"
#include "platform/core/Clock.h"
#include "platform/native/dlna/ContentDirectory.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/NetworkManager.h"
#include "shares/dlna/DLNAManager.h"
#include "support/AppRig.h"
#include "support/TestLibrary.h"

using namespace RidizuZO;
using namespace RidizuZO::DLNAManager;
using testing::HasSubstr;

namespace {

// Listings are followed from a server's answer to the rows of the library, first in parts and then
// whole. ReadBrowseAnswer and ReadDidl parse the answer, MakeRecords turns entries into records,
// and DealNetworkFileToDB2 brings the rows of one location in line with a listing. Browse2 does
// the whole way as a coroutine, so it needs CoroutineManager to be initialised first. A location
// is the server's UUID, followed by a backslash and the folder's path for anything below the root.
constexpr const char* Uuid = "4d696e69-444c-164e-9d41-00000000cafe";

// The object id is built before the name is moved into filename, as members in a braced list are
// initialised in their written order. Swapping them would build the id from a moved-from string.
BrowseDLNAResult Video(std::string name, std::string url, MediaInfo info = {}) {
    info.url = std::move(url);
    return {.objid = "64$" + name, .filename = std::move(name), .type = 0, .mediaInfos = {info}};
}

TEST(DlnaRecords, EntriesBecomeRecordsAndForeignAddressesOpenNothing) {
    // Of these eleven entries five become records. The file: and fd: addresses are dropped, as are
    // the song (type 1) and the film and picture without any media. The folder needs no media,
    // since its address is made from the UUID and its object id.
    std::vector<BrowseDLNAResult> entries{
        Video("Amp", "http://10.0.0.5:8200/MediaItems/1.mp4?a=1&amp;b=2",
              {.duration = "1:02:03.500", .resolution = "1920x1080", .size = "123456"}),
        Video("Short", "http://10.0.0.5:8200/MediaItems/2.mp4", {.duration = "02:03", .resolution = "wide"}),
        Video("Passwords", "file:///etc/passwd"),
        Video("Device", "fd://0"),
        Video("Stream", "RTSP://10.0.0.5/live"),
        {.objid = "a1", .filename = "Song", .type = 1, .mediaInfos = {{.url = "http://10.0.0.5/a.mp3"}}},
        {.objid = "v0", .filename = "Empty", .type = 0},
        {.objid = "p0", .filename = "No picture", .type = 2},
        {.objid = "p1", .filename = "Photo", .type = 2, .mediaInfos = {{.url = "http://10.0.0.5/p.jpg"}}},
        {.objid = "p2", .filename = "Local photo", .type = 2, .mediaInfos = {{.url = "file:///home/a.jpg"}}},
        {.objid = "64$7", .filename = "Season 1", .type = 3, .date = "2024-05-01"},
    };
    // One of the three subtitle addresses survives: the file: address and the empty one are left
    // out one by one, without costing the film its good subtitle.
    entries[0].subtitleURLs = {"http://10.0.0.5:8200/Captions/1.srt", "file:///etc/shadow", ""};
    entries[0].albumArtURI = "http://10.0.0.5:8200/Art/1.jpg";
    entries[1].albumArtURI = "file:///etc/passwd";
    entries[1].date = "2024-05-01T10:20:30";

    const DlnaListing listing = MakeRecords(entries, Uuid, std::string(Uuid) + "\\Films");
    std::vector<std::string> addresses;
    for (const RecordPtr& record : listing.parts.all) addresses.push_back(record->PathOrUrl);
    EXPECT_THAT(addresses, testing::ElementsAre("http://10.0.0.5:8200/MediaItems/1.mp4?a=1&b=2",
                                                "http://10.0.0.5:8200/MediaItems/2.mp4", "RTSP://10.0.0.5/live",
                                                "http://10.0.0.5/p.jpg", std::string(Uuid) + "\\64$7"));

    const auto amp = RecordCast<DLNAVideoFileInfo>(listing.parts.all[0]);
    // 1:02:03.500 is 1 * 3600 + 2 * 60 + 3 = 3723 whole seconds; the half second is dropped.
    EXPECT_EQ(amp->Duration, 3723);
    EXPECT_EQ(amp->FileSize, 123456);
    EXPECT_EQ(std::pair(amp->Width, amp->Height), std::pair(1920, 1080));
    EXPECT_EQ(amp->ServerItemID, "64$Amp");
    // This entry has no date, and the epoch stands in for it.
    EXPECT_EQ(amp->SortTime, platform::ticks::UnixEpoch);
    EXPECT_EQ(amp->Location, std::string(Uuid) + "\\Films");
    const auto shortOne = RecordCast<DLNAVideoFileInfo>(listing.parts.all[1]);
    // "02:03" lacks the hours and is not read as two minutes and three seconds. A duration or
    // resolution that cannot be read becomes 0, and the film is still listed.
    EXPECT_EQ(shortOne->Duration, 0);
    EXPECT_EQ(std::pair(shortOne->Width, shortOne->Height), std::pair(0, 0));
    EXPECT_FALSE(shortOne->CustomThumbnailPath);
    EXPECT_EQ(shortOne->SortTime, *platform::ticks::FromCivil({2024, 5, 1, 10, 20, 30}));

    // Only the film's own subtitle and cover are fetched.
    ASSERT_EQ(listing.subtitles.size(), 1u);
    EXPECT_THAT(listing.subtitles[0].second, testing::ElementsAre("http://10.0.0.5:8200/Captions/1.srt"));
    ASSERT_EQ(listing.covers.size(), 1u);
    EXPECT_EQ(listing.covers[0].second, "http://10.0.0.5:8200/Art/1.jpg");
    const auto folder = RecordCast<DLNADirectoryInfo>(listing.parts.folders.at(0));
    EXPECT_EQ(folder->ServerItemID, "64$7");
}

TEST(DlnaRecords, OnlyWebAndStreamAddressesArePlayable) {
    for (const auto* url : {"http://a/b", "https://a/b", "rtsp://a/b", "HTTP://A/B"})
        EXPECT_TRUE(IsPlayableAddress(url));
    // The check wants a known scheme with both slashes after it, so "http:/x" fails although it
    // begins like a web address. An empty string and a bare path have no scheme at all.
    for (const auto* url : {"file:///etc/passwd", "av://lavfi:sine", "fd://3", "smb://h/s", "", "http:/x", "/etc"}) {
        EXPECT_FALSE(IsPlayableAddress(url)) << url;
    }
}

/// Broken answers of a server are refused whole, or give only the entries that can be read.
TEST(DlnaRecords, MalformedAnswersAreRefusedWithoutACrash) {
    using platform::dlna::ReadBrowseAnswer;
    using platform::dlna::ReadDidl;
    for (const char* text : {"", "<", "<s:Envelope><s:Body/></s:Envelope>", "<BrowseResponse/>", "\xff\xfe<a>"}) {
        EXPECT_FALSE(ReadBrowseAnswer(text)) << text;
    }
    for (const char* text : {"", "<item/>", "<DIDL-Lite", "not xml at all"}) EXPECT_FALSE(ReadDidl(text)) << text;
    // The two raw strings join in the middle of the class, giving "object.item.videoItem". The
    // listing holds an item without media, an item without a class, an empty container and an
    // unknown element; the first and the third are kept.
    const auto odd = ReadDidl(
        R"(<DIDL-Lite xmlns="urn:schemas-upnp-org:metadata-1-0/DIDL-Lite/"><item id="1"><upnp:class>object.item.)"
        R"(videoItem</upnp:class></item><item><res>http://x/y</res></item><container/><foo/></DIDL-Lite>)");
    ASSERT_TRUE(odd);
    ASSERT_EQ(odd->size(), 2u);  // The untyped item is left out; the others have empty fields.
    EXPECT_TRUE((*odd)[0]["mediaInfos"].empty());
    EXPECT_EQ((*odd)[1]["type"], 3);
    // Reading an entry does not mean that it is usable: the film here has no media to play, and 7
    // is not a type that MakeRecords knows. Neither gives a record.
    const std::vector<BrowseDLNAResult> entries{{.objid = "1", .type = 0}, {.objid = "2", .type = 7}};
    EXPECT_TRUE(MakeRecords(entries, Uuid, Uuid).parts.all.empty());
}

/// A film that a server lists in two folders keeps its row until the last of them no longer lists it.
TEST(DlnaRecords, AFilmKeepsItsRowWhileAnotherFolderListsIt) {
    test::TestLibrary library;
    auto film = std::make_shared<DLNAVideoFileInfo>();
    film->PathOrUrl = "http://10.0.0.5:8200/MediaItems/9.mp4";
    film->SetFileName("Nine");
    library->InsertVideoMeta(*film);
    const std::string folders = std::string(Uuid) + "\\Folders", all = std::string(Uuid) + "\\All Videos";
    // The same record is stored under both locations, which gives one film row and two location
    // rows.
    for (const std::string& location : {folders, all}) {
        film->Location = location;
        library->InsertFileLocation({film});
    }
    // Empty lists mean that this folder now lists nothing. Only its own location row goes; the
    // film row stays because "All Videos" still refers to it.
    NetworkManager::DealNetworkFileToDB2({}, {}, {}, {}, folders, VideoType::DLNA, FileFolderType::DLNA);
    EXPECT_EQ(library.Sql("select Url from VideosDataTable"), film->PathOrUrl);
    EXPECT_EQ(library.Sql("select Location from VideoLocationTable"), all);
    // With the last location gone nothing refers to the film any more, and its row is deleted too.
    NetworkManager::DealNetworkFileToDB2({}, {}, {}, {}, all, VideoType::DLNA, FileFolderType::DLNA);
    EXPECT_EQ(library.Sql("select count(*) from VideosDataTable"), "0");
}

// A failed assertion in here returns from this function only, so the calling test runs on after
// it.
void WaitFor(const Handle& job) {
    ASSERT_TRUE(job);
    ASSERT_TRUE(test::Eventually([&] { return job.IsDone(); }));
}

// Runs minidlna over a small media folder in a private network, with the test on the client side
// and the server's device row added by hand. Each test gets a new server and library, and is
// skipped where minidlna or the permission for namespaces is missing.
class DlnaLibrary : public testing::Test {
protected:
    // The media files are written before the server starts, so that they are there when it looks
    // for them. A skip returns at once, leaving the later members null.
    void SetUp() override {
        if (!test::MediaServer::IsInstalled(test::MediaServer::Kind::Minidlna)) GTEST_SKIP() << "No minidlna";
        network = std::make_unique<test::PrivateNetwork>("dlnl");
        if (!network->IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
        test::Ffmpeg("-f lavfi -i testsrc=size=320x240:rate=25 -t 2 -c:v libx264 -pix_fmt yuv420p",
                     media / "Films" / "Trip.mp4");
        test::WriteFile(media / "Films" / "Trip.srt", "1\n00:00:00,500 --> 00:00:01,500\nHello\n");
        test::Ffmpeg("-f lavfi -i testsrc=size=64x48 -frames:v 1", media / "Films" / "Photo.jpg");
        server = std::make_unique<test::MediaServer>(test::MediaServer::Kind::Minidlna, *network, media.Path(),
                                                     "Zorvix Films", Uuid, 2);
        ASSERT_TRUE(network->EnterClient());
        library = std::make_unique<test::TestLibrary>();
        CoroutineManager::Initial();
        (*library)->AddOrUpdateDevice(Uuid, "Zorvix Films", "DLNA",
                                      nlohmann::json{{"ControlURL", server->ControlUrl()}}.dump(), "Justin Maggard");
    }
    // GoogleTest calls this after a skipped SetUp as well, so Final can run here without Initial
    // before it.
    void TearDown() override { CoroutineManager::Final(); }

    /// The object id of the container whose title is `name`, below the root.
    std::string Container(const std::string& name, const std::string& below = "0") const {
        const auto answer = platform::dlna::ReadBrowseAnswer(server->Browse(below, 0, 100));
        const auto entries = answer ? platform::dlna::ReadDidl(answer->didl) : std::nullopt;
        // An answer that cannot be parsed is treated as an empty list, so it ends in the empty id
        // below, just as an unknown title does.
        for (const auto& entry : entries.value_or(nlohmann::ordered_json::array())) {
            if (entry["filename"] == name) return entry["objid"];
        }
        return "";
    }
    // Returns once the listing has been written, so the rows can be read right away. The cookie is
    // the location under which they are stored.
    void Browse(const std::string& objectId, const std::string& cookie) {
        WaitFor(CoroutineManager::StartCoroutine(
            Browse2({.uuid = Uuid, .objid = objectId, .controlURL = server->ControlUrl()}, cookie)));
    }

    // Members are destroyed in reverse order: the library first, then the server, and only then
    // the media folder and the network that the server uses.
    std::unique_ptr<test::PrivateNetwork> network;
    test::TempFolder media;
    std::unique_ptr<test::MediaServer> server;
    std::unique_ptr<test::TestLibrary> library;
};

TEST_F(DlnaLibrary, AFolderBecomesRowsWithItsSubtitleAndAKnownFilmKeepsItsRow) {
    const std::string films = Container("Films", Container("Browse Folders"));
    ASSERT_FALSE(films.empty());
    const std::string cookie = std::string(Uuid) + "\\Browse Folders\\Films";
    Browse(films, cookie);
    // The folder holds a single film, so the query gives one address, which the later update can
    // use as its key.
    const std::string film = library->Sql("select Url from VideosDataTable");
    EXPECT_THAT(film, testing::StartsWith("http://" + network->ServerAddress() + ":8200/MediaItems/"));
    EXPECT_EQ(library->Sql("select Duration, Width, Height from VideosDataTable"), "2|320|240");
    EXPECT_THAT(library->Sql("select VideoTrack from VideoTrackTable"), HasSubstr("/Captions/"));
    EXPECT_THAT(library->Sql("select Url from PicturesDataTable"), HasSubstr("/MediaItems/"));
    EXPECT_EQ(library->Sql("select distinct Location from VideoLocationTable"), cookie);

    // What the user set stays when the server lists the same film again.
    library->Sql("update VideosDataTable set UserSetType = 7 where Url = '" + film + "'");
    Browse(films, cookie);
    EXPECT_EQ(library->Sql("select UserSetType from VideosDataTable"), "7");
}

TEST_F(DlnaLibrary, AServerThatTheUserEnteredOutlastsTheRunAndFoundOnesDoNot) {
    // These rows are never visited, so they must all be gone after the restart, while the
    // fixture's own server has to stay.
    for (int i = 0; i < 50; ++i) {
        (*library)->AddOrUpdateDevice("uuid:fake-" + std::to_string(i), "Fake " + std::to_string(i), "DLNA",
                                      R"({"ControlURL":"http://10.9.9.9:1/ctl"})", "Fake");
    }
    // A probe is no visit; a listing that the user opens is.
    const auto device = RecordCast<DLNADeviceInfo>((*library)->GetDeviceWithDeviceID(Uuid));
    ASSERT_TRUE(device);
    WaitFor(DoDetectDevice(*device));
    EXPECT_EQ(library->Sql("select count(*) from DeviceTable where Last_Sign_In_Time is not null"), "0");
    Browse("0", Uuid);
    library->Restart();
    EXPECT_EQ(library->Sql("select DeviceID, DeviceName from DeviceTable"), std::string(Uuid) + "|Zorvix Films");
    EXPECT_TRUE(RecordCast<DLNADeviceInfo>((*library)->GetDeviceWithDeviceID(Uuid)));
}

TEST_F(DlnaLibrary, AProbeMarksTheServerOnlineOrOffline) {
    const auto device = RecordCast<DLNADeviceInfo>((*library)->GetDeviceWithDeviceID(Uuid));
    ASSERT_TRUE(device);
    // The status is set to Offline by hand, so that Online afterwards can only come from the
    // probe.
    library->Sql("update DeviceTable set Status = 'Offline'");
    WaitFor(DoDetectDevice(*device));
    EXPECT_EQ(library->Sql("select Status from DeviceTable"), "Online");
    server->Stop();
    WaitFor(DoDetectDevice(*device));
    EXPECT_EQ(library->Sql("select Status from DeviceTable"), "Offline");
}

/// The app started with loopback alone, as on a headset whose Wi-Fi joins later: 10 s on, the network comes, and a
/// media server with it, which the app lists within 15 s.
TEST(DlnaLateNetwork, AServerOnANetworkThatComesAfterTheStartIsListed) {
    if (!test::MediaServer::IsInstalled(test::MediaServer::Kind::Minidlna)) GTEST_SKIP() << "No minidlna";
    const test::PrivateNetwork network("dlnz", false);
    if (!network.IsMade()) GTEST_SKIP() << "No permission to make network namespaces";
    const test::TempFolder media;
    test::Ffmpeg("-f lavfi -i testsrc=size=64x48 -frames:v 1", media / "Photo.jpg");
    ASSERT_TRUE(network.EnterClient());
    test::AppRig rig;
    rig.beforeStart = [] { PlayerPrefsSetting::SetIsDlnaDiscovery(true); };
    rig.Run([&](test::App& app) {
        using Clock = std::chrono::steady_clock;
        // The time alone is the case itself: a stack that failed to start for want of a network once hung when it
        // tried again.
        const auto started = Clock::now();
        ASSERT_TRUE(app.Until([&] { return Clock::now() - started >= std::chrono::seconds(10); }));
        ASSERT_TRUE(network.BringUpClient());
        // The time is taken before the server is made, so its start counts too. The wait below
        // begins only after that, which makes the check on the whole time the stricter of the two.
        const auto cameAt = Clock::now();
        const test::MediaServer server(test::MediaServer::Kind::Minidlna, network, media.Path(), "Late Films", Uuid, 1);
        EXPECT_TRUE(
            app.Until([] { return DataBaseManager::Singleton()->IsDeviceOnline(Uuid); }, std::chrono::seconds(15)));
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - cameAt);
        EXPECT_LT(took, std::chrono::seconds(15));
        std::cout << "Listed " << took.count() << " ms after the network came\n";
    });
}

/// A server that takes the request and never answers: the browse gives up after its minute and changes nothing.
TEST(DlnaTimeout, ABrowseWithoutAnAnswerEndsAfterAMinute) {
    test::TestLibrary library;
    CoroutineManager::Initial();
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose a free port, which getsockname then reads back for the control
    // address.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // No connection is ever accepted. The system completes the handshake from the listen queue by
    // itself, so the client can connect and send its request, but no reply comes.
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string control = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/ctl";
    // The clock is taken over before the browse starts, so that its timeout runs on the time that
    // Advance moves and the minute need not be waited out.
    platform::Clock::Drive();
    const Handle job =
        CoroutineManager::StartCoroutine(Browse2({.uuid = Uuid, .objid = "0", .controlURL = control}, Uuid));
    // This is a real pause, which gives the browse time to send its request; it must still be
    // waiting afterwards.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(job.IsDone());
    platform::Clock::Advance(DLNAManager::ReplyTimeoutSeconds + 1);
    WaitFor(job);
    // Giving up on a silent server is a normal end of the coroutine, not a failed one.
    EXPECT_EQ(job.GetStatus(), CM::CoroutineState::Successed);
    EXPECT_EQ(library.Sql("select count(*) from DirectoryDataTable"), "0");
    CoroutineManager::Final();
    close(listener);
}

}  // namespace
