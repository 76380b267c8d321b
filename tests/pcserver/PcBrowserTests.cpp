/*
 * Runs browsing, probing, login and address building for a PC server against a local peer and
 * checks what comes of it. The fixture writes a share to a temporary folder, serves it through the
 * peer and browses from the device record down through the share to its folders. A test then
 * compares up to three things: the records returned, the requests the peer noted and the rows in
 * the library. Control changes the peer's answers in mid-test, so the order of Control, Browse and
 * Stop matters. The later tests work without the fixture, on plain functions or a peer of their
 * own.
 */
#include "pcserver/PcTestRig.h"
#include "pcserver/api/PcServerApi.h"
#include "pcserver/login/QuillcastLoginManager.h"

namespace RidizuZO {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

// The blank, the # and the two UTF-8 bytes of the last letter must each be escaped in an address,
// so this one name covers three kinds of escaping.
constexpr char FilmName[] = "a b#\xC3\xA9.mp4";

/// A share "/v" that holds a film with its subtitle, a picture, a folder with a name that repeats the share's, and a
/// link that leads out of the share.
class PcBrowser : public PcTest {
protected:
    // Members are initialised before this body runs, so the peer is set up on the share's path
    // before any of these files is written.
    PcBrowser() {
        WriteFile(share / FilmName, "0123456789");
        WriteFile(share / "a b#\xC3\xA9.srt", "1\n00:00:00,000 --> 00:00:01,000\nhi\n");
        WriteFile(share / "other.mkv", "mkv");
        WriteFile(share / "sunset.jpg", "jpg");
        WriteFile(share / "notes.txt", "not media");
        WriteFile(share / "a" / "video" / "inner_LR_180.mp4", "inner");
        WriteFile(outside / "secret.mp4", "secret");
        std::filesystem::create_directory_symlink(outside.Path(), share / "escape");
    }

    // Browses the device and hands back its first root, or null when there is none, so callers
    // assert on the result before they use it.
    std::shared_ptr<QuillcastNewDirectoryInfo> Share() {
        const RecordList roots = Records(Run(NewQuillcastManager::Browse(device)));
        EXPECT_EQ(roots.size(), 1u);
        return roots.empty() ? nullptr : RecordCast<QuillcastNewDirectoryInfo>(roots[0]);
    }

    // Returns the first record with this file name, cast to Kind, or null when no record has the
    // name.
    template <class Kind = BaseFileInfo>
    static std::shared_ptr<Kind> Named(const RecordList& records, const std::string& name) {
        for (const auto& record : records) {
            if (record->FileName() == name) return RecordCast<Kind>(record);
        }
        return nullptr;
    }

    // The order of these members matters: share is built from files, peer from share and device
    // from the peer's host. Destruction runs backwards, so the peer goes before the folders it
    // serves.
    TempFolder files;
    TempFolder outside;
    std::filesystem::path share = files / "v";
    PcPeer peer{{.shares = {{"/v", share}}}};
    std::shared_ptr<QuillcastDeviceInfo> device = Device(peer.Host());
};

TEST_F(PcBrowser, TheRootIsAskedForExactlyAndItsSharesAreStoredOnce) {
    std::filesystem::create_directories(share);
    const auto root = Share();
    ASSERT_TRUE(root);
    // The body is compared as text, so the order of the keys, the lack of blanks and the explicit
    // null for the parameters all count.
    EXPECT_EQ(peer.BodiesTo("/node_info").at(0),
              R"({"base_parameters":{"id":"zorvix","query_type":"children"},"parameters":null})");
    EXPECT_EQ(root->quillcastType, "local_dir_node");
    // A directory's key in the library is host, id, node type and path, joined by "&&".
    EXPECT_EQ(root->PathOrUrl, peer.Host() + "&&" + *root->id + "&&local_dir_node&&/v");
    EXPECT_EQ(library.Sql("SELECT COUNT(*) FROM DirectoryDataTable"), "1");

    // The 7 marks the stored row. If the second browse replaced the row instead of keeping it, the
    // position would be lost although the count stayed at 1.
    library->UpdateDirectoryColumn(root->PathOrUrl, DBDirectoryTableColumn::UIPos, 7);
    const auto again = Share();
    ASSERT_TRUE(again);
    EXPECT_EQ(library->GetUIPos(again->PathOrUrl), 7);
    EXPECT_EQ(library.Sql("SELECT COUNT(*) FROM DirectoryDataTable"), "1");
}

TEST_F(PcBrowser, AShareListsItsMediaWithEscapedAddressesAndSubtitles) {
    const auto root = Share();
    ASSERT_TRUE(root);
    const RecordList entries = Records(Run(NewQuillcastManager::Browse(root)));
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry->FileName());
    // The text file and the link out of the share must not appear, and the .srt shows up only as a
    // subtitle track of the film. Order is left open.
    EXPECT_THAT(names, UnorderedElementsAre(FilmName, "other.mkv", "sunset.jpg", "a"));

    const auto film = Named<QuillcastNewVideoInfo>(entries, FilmName);
    ASSERT_TRUE(film);
    // The path /v/a b#é.mp4 travels as one escaped parameter: each slash becomes %2F, the blank
    // %20, the # %23 and the é %C3%A9. The record's localfs_path below keeps the plain form.
    const std::string address = "http://" + peer.Host() + ":8018/file?path=%2Fv%2Fa%20b%23%C3%A9.mp4";
    EXPECT_EQ(film->PathOrUrl, address);
    EXPECT_EQ(std::tuple(film->FileSize, film->VideoType, *film->localfs_path),
              std::tuple(10, VideoType::newQuillcast, std::string("/v/") + FilmName));
    EXPECT_THAT(library->SelectVideoSubtitleTrack(address),
                ElementsAre("http://" + peer.Host() + ":8018/file?path=%2Fv%2Fa%20b%23%C3%A9.srt"));
    EXPECT_THAT(library->SelectVideoSubtitleTrack(Named(entries, "other.mkv")->PathOrUrl), testing::IsEmpty());
    EXPECT_TRUE(Named<QuillcastNewPictureInfo>(entries, "sunset.jpg"));
    // The film and other.mkv make two; the video two folders further down is not stored by listing
    // the share.
    EXPECT_EQ(library.Sql("SELECT COUNT(*) FROM VideosDataTable"), "2");
    EXPECT_EQ(library.Sql("SELECT COUNT(*) FROM PicturesDataTable"), "1");

    // The address seeks: the server answers a range of it.
    EXPECT_EQ(Shell("curl -s -r 2-4 " + Quote(address)), "234");
}

// The share's path may be taken off the front only. For /v/a/video that leaves /a/video, while
// removing "/v" wherever it occurs would leave /aideo, since "/video" begins with it too.
TEST_F(PcBrowser, AFolderInsideAShareIsAskedForByItsPathBelowTheShareOnly) {
    const auto root = Share();
    ASSERT_TRUE(root);
    const auto folder = Named<QuillcastNewDirectoryInfo>(Records(Run(NewQuillcastManager::Browse(root))), "a");
    ASSERT_TRUE(folder);
    // A folder inside a share carries the id of the share's root, and only its type and path tell
    // the two apart.
    EXPECT_EQ(folder->PathOrUrl, peer.Host() + "&&" + *root->id + "&&directory&&/v/a");
    const auto inner = Named<QuillcastNewDirectoryInfo>(Records(Run(NewQuillcastManager::Browse(folder))), "video");
    ASSERT_TRUE(inner);

    // Read back from the library, the folder has the id of the one it was listed in, and skips the look-up.
    const auto stored = RecordCast<QuillcastNewDirectoryInfo>(library->GetDirectory(inner->PathOrUrl));
    ASSERT_TRUE(stored);
    // Counted just before the browse, so the difference below covers the requests of this browse
    // alone.
    const std::size_t asked = peer.Requests().size();
    const RecordList films = Records(Run(NewQuillcastManager::Browse(stored)));
    ASSERT_EQ(films.size(), 1u);
    EXPECT_EQ(films[0]->FileName(), "inner_LR_180.mp4");
    EXPECT_NE(RecordCast<VideoFileInfo>(films[0])->RcgTypeFileName, -1);
    const auto bodies = peer.BodiesTo("/node_info");
    EXPECT_EQ(peer.Requests().size() - asked, 2u);
    EXPECT_THAT(bodies.back(), HasSubstr(R"("relative_path":"/a/video")"));
}

TEST_F(PcBrowser, AllFilesComeFromTheCacheAndAreStoredOnce) {
    // This record is built by hand rather than listed. Its id already holds an "&&", and its key
    // is just host and id, with no path behind them.
    auto all = std::make_shared<QuillcastNewDirectoryInfo>();
    all->ip = peer.Host();
    all->id = "zorvix&&ZorVixAllFiles";
    all->quillcastType = "ZorVixAllFiles";
    all->PathOrUrl = peer.Host() + "&&zorvix&&ZorVixAllFiles";
    const RecordList first = Records(Run(NewQuillcastManager::Browse(all)));
    // Three videos, the nested one included, and one picture; folders are not listed here. The
    // second browse returns the same four and must add no rows.
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(peer.Requests().back()["path"], "/cache?refresh=false");
    EXPECT_EQ(peer.Requests().back()["method"], "GET");
    const RecordList second = Records(Run(NewQuillcastManager::Browse(all)));
    EXPECT_EQ(second.size(), 4u);
    EXPECT_EQ(library.Sql("SELECT COUNT(*) FROM VideosDataTable"), "3");
    EXPECT_EQ(library.Sql("SELECT COUNT(*) FROM PicturesDataTable"), "1");
}

/// The PC's groups at its root: every kind of node is listed and stored once the whole listing has come. A node that
/// breaks the listing fails it, and none of the entries before it is stored; a YouTube video whose address names no
/// video is left out, as it has nothing to be played or stored by.
TEST_F(PcBrowser, AGroupListingStoresAllOfItOrNoneOfIt) {
    const std::string film = "/v/" + std::string(FilmName);
    const auto node = [](const std::string& id, const std::string& type, const std::string& name,
                         nlohmann::ordered_json info) {
        return nlohmann::ordered_json{
            {"id", id}, {"node_type", type}, {"name", name}, {"path", "/"}, {"info", std::move(info)}};
    };
    // Node y0 has no url and is the one to be left out, while its neighbours still have to arrive
    // in the order given here, behind the share itself.
    peer.Control(
        {{"nodes",
          {node("m1", "local_media_node", "Film", {{"localfs_path", film}, {"time", 1700000000}, {"size", 10}}),
           node("i1", "local_image_node", "Sunset",
                {{"localfs_path", "/v/sunset.jpg"}, {"time", 1700000000}, {"size", 3}}),
           node("y0", "youtube_video_node", "Nowhere", {{"time", 1700000000}}),
           node("y1", "youtube_video_node", "Tune",
                {{"url", "https://www.youtube.com/watch?v=aqz-KE-bpKQ"}, {"time", 1700000000}}),
           node("g1", "dir_node", "Group", {{"localfs_path", "/v/a"}, {"time", 1700000000}})}}});
    std::vector<std::string> names;
    for (const RecordPtr& record : Records(Run(NewQuillcastManager::Browse(device))))
        names.push_back(record->FileName());
    EXPECT_THAT(names, ElementsAre("v", "Film", "Sunset", "Tune", "Group"));
    // Two videos are Film and Tune, and the two directories further down are the share and Group.
    // The check for an empty Url shows that y0 left no row behind.
    EXPECT_EQ(library.Sql("SELECT COUNT(*) FROM VideosDataTable"), "2");
    EXPECT_EQ(library.Sql("SELECT COUNT(*) FROM VideosDataTable WHERE Url = ''"), "0");
    EXPECT_EQ(library.Sql("SELECT COUNT(*) FROM PicturesDataTable"), "1");
    EXPECT_EQ(library.Sql("SELECT COUNT(*) FROM DirectoryDataTable"), "2");

    // Node m2 is complete and comes first, and m3 lacks its size. Had m2 been stored before m3 was
    // read, the video count would be 3 instead of 2.
    peer.Control(
        {{"nodes",
          {node("m2", "local_media_node", "Other",
                {{"localfs_path", "/v/other.mkv"}, {"time", 1700000000}, {"size", 3}}),
           node("m3", "local_media_node", "Sizeless", {{"localfs_path", "/v/a b.mp4"}, {"time", 1700000000}})}}});
    // The listing fails, so that the folder says so and offers to try again, and what came before the break is kept
    // out of the library.
    EXPECT_EQ(Run(NewQuillcastManager::Browse(device)).failure, "the reply has no size");
    EXPECT_EQ(library.Sql("SELECT COUNT(*) FROM VideosDataTable"), "2");
}

TEST_F(PcBrowser, APeerThatFailsFailsTheBrowseSoThatItCanBeAskedAgain) {
    // The root is fetched while the peer still answers, so the failures below come from listing
    // the share and not from finding it.
    const auto root = Share();
    ASSERT_TRUE(root);
    for (const char* mode : {"down", "garbage"}) {
        SCOPED_TRACE(mode);
        peer.Control({{"mode", mode}});
        // An answer that is no listing fails as no answer does: it is not an empty folder.
        EXPECT_NE(Run(NewQuillcastManager::Browse(root)).failure, "");
    }
    // The mode goes back to "ok" with one failure set for /node_info: the first browse meets the
    // 500, and the next one has to succeed without another Control.
    peer.Control({{"mode", "ok"}, {"fail", {{{"path", "/node_info"}, {"status", 500}}}}});
    EXPECT_NE(Run(NewQuillcastManager::Browse(device)).failure, "");
    EXPECT_EQ(Records(Run(NewQuillcastManager::Browse(device))).size(), 1u);
    peer.Stop();
    EXPECT_NE(Run(NewQuillcastManager::Browse(root)).failure, "");
}

TEST_F(PcBrowser, OnlyAnAnswerOf400ToTheProbeIsAPcServer) {
    std::filesystem::create_directories(share);
    // Success adds 1 and failure adds 10, so the sum tells which callback ran; 11 would mean both.
    // The counter is shared with the callbacks, so one that comes late still writes to live
    // memory.
    auto probe = [](const std::string& ip) {
        auto answer = std::make_shared<std::atomic<int>>(0);
        NewQuillcastManager::DoDetectDevice(ip, [answer] { *answer += 1; }, [answer] { *answer += 10; });
        EXPECT_TRUE(Eventually([&] { return *answer != 0; }));
        return answer->load();
    };
    EXPECT_EQ(probe(peer.Host()), 1);
    EXPECT_EQ(peer.BodiesTo("/scan_subtitle"), std::vector<std::string>{"{}"});
    // Even a 200 must count as failure: a web server that accepts any request is not taken for a
    // PC server.
    for (const int status : {200, 404}) {
        peer.Control({{"probe_status", status}});
        EXPECT_EQ(probe(peer.Host()), 10) << status;
    }
    // A host with a blank inside must end in the failure callback too, rather than in no answer at
    // all.
    EXPECT_EQ(probe("1 27.0.0.1"), 10);
    NewQuillcastManager::DoDetectDevice(peer.Host(), {}, {});
    peer.Stop();
    EXPECT_EQ(probe(peer.Host()), 10);
}

TEST_F(PcBrowser, ThePeerKeepsToItsShare) {
    std::filesystem::create_directories(share);
    const std::string file = "http://" + peer.Host() + ":8018/file?path=";
    // Unescaped, these are a path that climbs out with "..", one that follows the link to the
    // outside folder, and one that lies below no share.
    for (const char* path : {"%2Fv%2F..%2F..%2Fetc%2Fpasswd", "%2Fv%2Fescape%2Fsecret.mp4", "%2Fetc%2Fpasswd"}) {
        EXPECT_EQ(Shell("curl -s -o /dev/null -w '%{http_code}' " + Quote(file + path)), "403") << path;
    }
}

TEST(PcLogin, EveryBlankOfTheHostGoesAndANamelessPcTakesItsAddress) {
    using Login = QuillcastLoginManager::Login;
    // The host loses its blanks everywhere, the name only at its ends: "  Den PC \t" becomes "Den
    // PC" with its inner blank kept. A host of nothing but blanks ends up empty, and an empty name
    // comes back empty.
    for (const auto& [host, name, ip, hostname] :
         std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
             {" 127. 0.0.1", "", "127.0.0.1", ""},
             {"10.0.0.2 ", "  Den PC \t", "10.0.0.2", "Den PC"},
             {"  ", "x", "", "x"}}) {
        const Login login = QuillcastLoginManager::Tidy(host, name);
        EXPECT_EQ(std::tie(login.ip, login.hostname), std::tie(ip, hostname)) << host;
    }
}

TEST_F(PcBrowser, ALoginToAnAddressThatIsNoPcServerSavesNothing) {
    std::filesystem::create_directories(share);
    for (const int status : {200, 404}) {
        peer.Control({{"probe_status", status}});
        bool hasFailed = false;
        const Handle login = CoroutineManager::StartCoroutine(QuillcastLoginManager::LoginQuillcastCoroutine2(
            {.ip = peer.Host(), .hostname = "PC"}, [] {}, [&hasFailed] { hasFailed = true; }));
        // Each poll runs a library frame before it reads the flag, so work that waits for a frame
        // gets its turn.
        ASSERT_TRUE(Eventually([&] {
            library.Frame();
            return hasFailed;
        })) << status;
    }
    // Checked after the loop, so it covers both failed logins.
    EXPECT_EQ(library.Sql("SELECT COUNT(*) FROM DeviceTable"), "0");
}

/// The stand-in takes only what the headset sends: each of these requests differs from the wire in one point, and is
/// refused, while the same requests as the headset sends them pass.
TEST(PcStandIn, RefusesEveryRequestOffTheWire) {
    TempFolder files;
    WriteFile(files / "v" / "a.mp4", "mp4");
    PcPeer peer({.shares = {{"/v", files / "v"}}});
    peer.ExpectRefusals();
    const std::string base = "http://" + peer.Host() + ":8018";
    const std::string json = " -H 'Content-Type: application/json; charset=utf-8'";
    // Returns the status code as text. The options go into the shell command as they are, so each
    // entry brings its own quotes; without them, the & in the address with a second parameter
    // would end the command.
    const auto send = [&](const std::string& options) {
        return Shell("curl -s -o /dev/null -w '%{http_code}' " + options);
    };
    const std::string children = R"({"base_parameters":{"id":"zorvix","query_type":"children"},"parameters":null})";
    const std::vector<std::pair<std::string, std::string>> onTheWire = {
        {"the probe", json + " --data-binary '{}' " + base + "/scan_subtitle"},
        {"a subtitle search",
         json + R"( --data-binary '{"video_path":"/v/a.mp4","dir_path":"/v/"}' )" + base + "/scan_subtitle"},
        {"the children", json + " --data-binary '" + children + "' " + base + "/node_info"},
        {"the cache", base + "/cache?refresh=false"},
        {"a file", base + "/file?path=%2Fv%2Fa.mp4"},
    };
    // The statuses are ignored here on purpose: a correct probe is answered with 400 as well, so
    // only the list of refusals tells a good request from a refused one.
    for (const auto& [what, options] : onTheWire) send(options);
    ASSERT_THAT(peer.Refusals(), testing::IsEmpty());

    const std::vector<std::pair<std::string, std::string>> offTheWire = {
        {"a probe with a blank", json + " --data-binary '{ }' " + base + "/scan_subtitle"},
        {"an empty probe", json + " --data-binary '' " + base + "/scan_subtitle"},
        {"a probe without its type", " --data-binary '{}' " + base + "/scan_subtitle"},
        {"a probe as text", " -H 'Content-Type: text/plain' --data-binary '{}' " + base + "/scan_subtitle"},
        {"a search of another folder",
         json + R"( --data-binary '{"video_path":"/v/a.mp4","dir_path":"/w/"}' )" + base + "/scan_subtitle"},
        {"an indented query",
         json + " --data-binary '" + nlohmann::ordered_json::parse(children).dump(2) + "' " + base + "/node_info"},
        {"a query in another order",
         json + R"( --data-binary '{"parameters":null,"base_parameters":{"id":"zorvix","query_type":"children"}}' )" +
             base + "/node_info"},
        {"a numeric id",
         json + R"( --data-binary '{"base_parameters":{"id":7,"query_type":"children"},"parameters":null}' )" + base +
             "/node_info"},
        {"an unknown query",
         json + R"( --data-binary '{"base_parameters":{"id":"zorvix","query_type":"all"},"parameters":null}' )" + base +
             "/node_info"},
        {"parameters of another query",
         json +
             R"( --data-binary '{"base_parameters":{"id":"n","query_type":"info"},"parameters":{"relative_path":"a"}}' )" +
             base + "/node_info"},
        {"a query read by GET", base + "/node_info"},
        {"a body on GET", " -X GET --data-binary 'x' " + base + "/cache?refresh=false"},
        {"the cache refreshed", base + "/cache?refresh=true"},
        {"a plus for a blank", base + "/file?path=%2Fv%2Fa+b.mp4"},
        {"an unescaped slash", base + "/file?path=/v/a.mp4"},
        {"a second parameter", Quote(base + "/file?path=%2Fv%2Fa.mp4&x=1")},
        {"another host", " -H 'Host: example.com:8018' " + base + "/cache?refresh=false"},
        {"an unknown path", json + " --data-binary '{}' " + base + "/upload"},
        {"an old HTTP", " --http1.0 " + base + "/cache?refresh=false"},
    };
    for (const auto& [what, options] : offTheWire) {
        // A status of 400 alone would prove nothing for the probes, so each request must also add
        // exactly one refusal.
        const std::size_t before = peer.Refusals().size();
        EXPECT_EQ(send(options), "400") << what;
        EXPECT_EQ(peer.Refusals().size(), before + 1) << what;
    }
}

TEST(PcServerApi, FileAddressesHoldOneParameterWhateverThePath) {
    // Left unescaped, the & would start a second parameter and the # would cut off the rest of the
    // address as a fragment. The % itself becomes %25, so that it is not read as the start of an
    // escape.
    EXPECT_EQ(PcServerApi::FileAddress("10.0.0.2", "/v/x?y&z=%#.mp4"),
              "http://10.0.0.2:8018/file?path=%2Fv%2Fx%3Fy%26z%3D%25%23.mp4");
    // Given parameters are written as an object in the place where the children query has null.
    EXPECT_EQ(PcServerApi::NodeQuery("n1", "info", PcServerApi::Parameters{{"localfs_path", "/v/a"}}),
              R"({"base_parameters":{"id":"n1","query_type":"info"},"parameters":{"localfs_path":"/v/a"}})");
    // Only the first address passes: it is http, has a host and holds no blank. The others fail
    // for a blank in the path or host, another scheme, or a port with no host before it.
    for (const auto& [url, playable] : std::vector<std::pair<std::string, bool>>{{"http://a.b:8018/x", true},
                                                                                 {"https://a/x y", false},
                                                                                 {"http://a b/x", false},
                                                                                 {"file:///etc/passwd", false},
                                                                                 {"javascript:alert(1)", false},
                                                                                 {"http://:80/", false}}) {
        EXPECT_EQ(PcServerApi::IsPlayableAddress(url), playable) << url;
    }
}

}  // namespace
}  // namespace RidizuZO
