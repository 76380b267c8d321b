// The WebDAV listing: its multi-status reader and addresses, and whole listings against real servers, rclone with
// Basic and lighttpd with Digest, both on loopback, into a real library.
#include <chrono>
#include <mutex>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "library/TableNames.h"
#include "media/records/ShareRecords.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/webdav/WebDavLoginScript.h"
#include "shares/webdav/WebDavManager.h"
#include "support/Files.h"
#include "support/Process.h"
#include "support/TestLibrary.h"

using RidizuZO::WebDavManager;
using testing::ElementsAre;
using testing::UnorderedElementsAre;
namespace WebDav = RidizuZO::WebDav;

namespace {

std::string Response(const std::string& href, const std::string& props, const std::string& status = "200 OK",
                     const std::string& d = "D") {
    return "<" + d + ":response><" + d + ":href>" + href + "</" + d + ":href><" + d + ":propstat><" + d + ":prop>" +
           props + "</" + d + ":prop><" + d + ":status>HTTP/1.1 " + status + "</" + d + ":status></" + d +
           ":propstat></" + d + ":response>";
}

std::string MultiStatus(const std::string& responses, const std::string& d = "D") {
    return R"(<?xml version="1.0"?><)" + d + ":multistatus xmlns:" + d + R"(="DAV:">)" + responses + "</" + d +
           ":multistatus>";
}

TEST(WebDavMultiStatus, ReadsEntriesWhateverThePrefixAndOnlyTheirOkProperties) {
    for (const std::string d : {"D", "d", "lp1"}) {
        const std::string folder = "<" + d + ":resourcetype><" + d + ":collection/></" + d + ":resourcetype>";
        const std::string body = MultiStatus(
            Response("/dav/", folder) +
                Response("http://127.0.0.1:8080/dav/a%20b.mkv",
                         "<" + d + ":getcontentlength>5000</" + d + ":getcontentlength><" + d +
                             ":getlastmodified>Sun, 06 Nov 1994 08:49:37 GMT</" + d + ":getlastmodified>") +
                // A propstat that failed gives nothing, even a name.
                Response("/dav/x.jpg", "<" + d + ":displayname>Wrong</" + d + ":displayname>", "404 Not Found", d),
            d);
        const auto resources = WebDav::ParseMultiStatus(body);
        ASSERT_EQ(resources.size(), 2u) << d;
        EXPECT_TRUE(resources[0].isCollection);
        EXPECT_EQ(resources[1].href, "/dav/a%20b.mkv");
        EXPECT_EQ(resources[1].length, 5000);
        EXPECT_EQ(resources[1].modified, 784111777);
        EXPECT_FALSE(resources[1].isCollection);
    }
}

TEST(WebDavMultiStatus, RefusesWhatIsNoMultiStatusWithoutCrashing) {
    for (const std::string& body : std::vector<std::string>{
             "", "<", "not xml", "<html><body>Login</body></html>", R"(<D:multistatus xmlns:D="DAV:"><D:response>)",
             MultiStatus("<D:response><D:propstat/></D:response>"), std::string("\0\xff<\x01", 4)}) {
        EXPECT_THROW(WebDav::ParseMultiStatus(body), WebDav::Error) << body;
    }
    // Odd values are left out rather than trusted.
    const auto odd = WebDav::ParseMultiStatus(
        MultiStatus(Response("/a.mp4",
                             "<D:getcontentlength>-5</D:getcontentlength><D:getlastmodified>yesterday"
                             "</D:getlastmodified>")));
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_FALSE(odd[0].length);
    EXPECT_FALSE(odd[0].modified);
}

std::string Described(const std::vector<WebDav::Resource>& resources) {
    std::string text;
    for (const auto& resource : resources) {
        text += fmt::format("{}|{}|{}|{}|{};", resource.href, resource.displayName, resource.isCollection,
                            resource.length.value_or(-1), resource.modified.value_or(-1));
    }
    return text;
}

/// What a stream fed in parts of `size` bytes reads, and how many it had read before the last part.
std::pair<std::string, std::size_t> ReadInParts(const std::string& body, std::size_t size) {
    WebDav::MultiStatusStream stream;
    std::size_t readBeforeTheEnd = 0;
    for (std::size_t at = 0; at < body.size(); at += size) {
        readBeforeTheEnd = stream.Read();
        stream.Take(std::string_view(body).substr(at, size));
    }
    try {
        return {Described(stream.Finish(body)), readBeforeTheEnd};
    } catch (const WebDav::Error&) {
        return {"refused", readBeforeTheEnd};
    }
}

// A body read as it arrives gives what a reading of the whole gives, in parts of any size.
TEST(WebDavMultiStatus, ABodyReadAsItArrivesReadsAsTheWhole) {
    const std::string props =
        "<D:displayname>Caf\xC3\xA9 &amp; Co</D:displayname><D:getcontentlength>5000"
        "</D:getcontentlength><D:resourcetype/>";
    std::string many;
    for (int file = 0; file < 40; ++file) many += Response(fmt::format("/dav/{}.mkv", file), props) + "\n";
    const std::string plain = MultiStatus(many);
    const std::vector<std::string> bodies{
        plain,
        "\xEF\xBB\xBF" + plain,
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        "\n"
        R"(<multistatus xmlns="DAV:" a='>'>)"
        "\n"
        "<response><href>/a</href><propstat><prop><displayname>a</displayname></prop><status>HTTP/1.1 200 OK"
        "</status></propstat></response >\n</multistatus >\n",
        MultiStatus(Response("/a", props) + "<!-- a comment -->" + Response("/b", props)),
        MultiStatus(Response("/a", "<D:displayname><![CDATA[</D:response>]]></D:displayname>") + Response("/b", props)),
        MultiStatus(Response("/a", props) + Response("/gone", props, "404 Not Found") + "<D:other/>" +
                    Response("/b", props)),
        R"(<?xml version="1.0" encoding="ISO-8859-1"?><D:multistatus xmlns:D="DAV:">)" +
            Response("/a", "<D:displayname>Caf\xE9</D:displayname>") + "</D:multistatus>",
        MultiStatus(Response("/a", props) + "<D:response><D:propstat/></D:response>"),
        MultiStatus(Response("/a", props)) + "<extra/>",
        MultiStatus(Response("/a", props) + "<D:response><D:response>" + Response("/b", props)),
        MultiStatus(Response("/a", props)).substr(0, 60),
        "<D:response>" + Response("/a", props),
        "",
        // Longer than a response may wait for its end.
        MultiStatus(Response("/a", props) +
                    Response("/long", "<D:displayname>" + std::string(1 << 21, 'x') + "</D:displayname>") +
                    Response("/b", props)),
    };
    for (const std::string& body : bodies) {
        std::string whole;
        try {
            whole = Described(WebDav::ParseMultiStatus(body));
        } catch (const WebDav::Error&) {
            whole = "refused";
        }
        for (const std::size_t size :
             {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{5000}, body.size()}) {
            EXPECT_EQ(ReadInParts(body, std::max<std::size_t>(size, 1)).first, whole) << size << " bytes at a time of\n"
                                                                                      << body.substr(0, 300);
        }
    }
    // The responses of a long body are read before its end comes, in parts of any size.
    std::string large;
    for (int file = 0; file < 1000; ++file) large += Response(fmt::format("/dav/{}.mkv", file), props);
    for (const std::size_t size : {std::size_t{1}, std::size_t{50}, std::size_t{20'000}}) {
        EXPECT_GT(ReadInParts(MultiStatus(large), size).second, 900u) << size;
    }
}

TEST(WebDavMultiStatus, ReadsOnlyWholeRfc1123Dates) {
    EXPECT_EQ(WebDav::ParseHttpDate("Thu, 01 Jan 1970 00:00:00 GMT"), 0);
    EXPECT_EQ(WebDav::ParseHttpDate("Tue, 29 Feb 2000 23:59:59 GMT"), 951868799);
    for (const char* bad : {"Mon, 30 Feb 2001 00:00:00 GMT", "Mon, 01 Foo 2001 00:00:00 GMT",
                            "Mon, 01 Jan 2001 24:00:00 GMT", "01 Jan 2001 00:00:00 GMT", "Mon, 1 Jan 2001 0:0:0 GMT"}) {
        EXPECT_FALSE(WebDav::ParseHttpDate(bad)) << bad;
    }
}

TEST(WebDavAddresses, DropOnlyTheSchemesOwnPortAndEscapeOnlyTheRequest) {
    struct Case {
        const char* server;
        const char* expected;
    };
    for (const auto& [server, expected] : {
             Case{"https://files.example:443", "https://files.example/Films/a b.mkv"},
             Case{"http://files.example:80", "http://files.example/Films/a b.mkv"},
             Case{"http://files.example:8080", "http://files.example:8080/Films/a b.mkv"},
             Case{"http://files.example:443", "http://files.example:443/Films/a b.mkv"},
             Case{"http://[::1]:8080", "http://[::1]:8080/Films/a b.mkv"},
         }) {
        EXPECT_EQ(WebDavManager::GetWebDavVideoFileUrl(server, "Films", "a b.mkv"), expected);
    }
    EXPECT_EQ(WebDavManager::GetWebDavVideoFileUrl("http://h", "", "a.mkv"), "http://h/a.mkv");
    EXPECT_EQ(WebDavManager::GetWebDavSubfolderPath("A\\B", "c.mkv"), "A/B/c.mkv");
    EXPECT_EQ(WebDavManager::RequestUrl("http://h:1", "dav/My Films/ä"), "http://h:1/dav/My%20Films/%C3%A4");
    EXPECT_EQ(WebDavManager::RequestUrl("http://h:1", ""), "http://h:1/");
    EXPECT_EQ(WebDavManager::SplitViewPath("http://h:1/dav/My Films"),
              (std::pair<std::string, std::string>{"http://h:1", "dav/My Films"}));
    EXPECT_EQ(WebDavManager::SplitViewPath("http://h:1"), (std::pair<std::string, std::string>{"http://h:1", ""}));
}

TEST(WebDavAddresses, ATypedAddressLosesBlanksTrailingSlashesAndAnyLoginWrittenInIt) {
    using Address = RidizuZO::WebDavLoginScript::Address;
    struct Case {
        const char* typed;
        Address expected;
    };
    for (const auto& [typed, expected] : {
             Case{" http://10.0.0.1:8080/My Films// ", {"http://10.0.0.1:8080/MyFilms", "", ""}},
             Case{"HTTPS://nas/dav/", {"HTTPS://nas/dav", "", ""}},
             Case{"http://alice:s%40cret@nas:81/dav", {"http://nas:81/dav", "alice", "s@cret"}},
             Case{"http://bob@nas/a@b", {"http://nas/a@b", "bob", ""}},
             Case{"file:///etc/passwd", {}},
             Case{"ftp://nas/dav", {}},
             Case{"nas/dav", {}},
             Case{"http://", {}},
         }) {
        const Address tidy = RidizuZO::WebDavLoginScript::TidyAddress(typed);
        EXPECT_EQ(tidy.id, expected.id) << typed;
        EXPECT_EQ(tidy.user, expected.user) << typed;
        EXPECT_EQ(tidy.password, expected.password) << typed;
    }
}

/// A folder tree that both servers share.
void FillFolder(const std::filesystem::path& root) {
    test::WriteFile(root / "dav" / "My Films" / "a film.mp4", std::string(5000, 'v'));
    test::WriteFile(root / "dav" / "My Films" / "a film.srt", "1\n00:00:01,000 --> 00:00:02,000\nhi\n");
    test::WriteFile(root / "dav" / "My Films" / "other.srt", "1\n00:00:01,000 --> 00:00:02,000\nhi\n");
    test::WriteFile(root / "dav" / "My Films" / "sample.mp4", std::string(4096, 's'));
    test::WriteFile(root / "dav" / "My Films" / "long.mp4", std::string(4097, 'l'));
    test::WriteFile(root / "dav" / "My Films" / "cover.jpg", std::string(300, 'j'));
    test::WriteFile(root / "dav" / "My Films" / "notes.txt", "x");
    test::WriteFile(root / "dav" / "My Films" / "Extras" / "b.mkv", std::string(5000, 'b'));
    test::WriteFile(root / "dav" / "Empty" / ".keep", "");
    std::filesystem::remove(root / "dav" / "Empty" / ".keep");
}

void WaitForPort(uint16_t port, test::Process& server) {
    platform::HttpClient client(std::chrono::seconds(1));
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!server.IsRunning()) throw std::runtime_error("The server ended: " + server.Errors() + server.Output());
        if (client.Get("http://127.0.0.1:" + std::to_string(port) + "/").outcome ==
            platform::HttpResponse::Outcome::Answered) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    throw std::runtime_error("The server does not answer");
}

struct Peer {
    virtual ~Peer() = default;
    virtual std::string Address() const = 0;  // Scheme and authority.
    test::TempFolder folder;
    uint16_t port = test::FreePort();
    std::unique_ptr<test::Process> server;
};

struct Rclone : Peer {
    Rclone() {
        FillFolder(folder.Path());
        server = std::make_unique<test::Process>(
            "rclone serve webdav " + test::Quote(folder.Path().string()) + " --addr 127.0.0.1:" + std::to_string(port) +
            " --user alice --pass alice-pw --dir-cache-time 0s --config /dev/null");
        WaitForPort(port, *server);
    }
    std::string Address() const override { return "http://127.0.0.1:" + std::to_string(port); }
};

std::string Md5Hex(const std::string& text) {
    return test::Shell("printf %s " + test::Quote(text) + " | md5sum").substr(0, 32);
}

struct Lighttpd : Peer {
    Lighttpd() {
        FillFolder(folder.Path() / "root");
        test::WriteFile(folder / "users", "alice:zorvix:" + Md5Hex("alice:zorvix:alice-pw") + "\n");
        test::WriteFile(folder / "lighttpd.conf", fmt::format(R"(server.document-root = "{0}/root"
server.bind = "127.0.0.1"
server.port = {1}
server.errorlog = "{0}/error.log"
server.modules = ("mod_webdav", "mod_auth", "mod_authn_file")
webdav.activate = "enable"
auth.backend = "htdigest"
auth.backend.htdigest.userfile = "{0}/users"
auth.require = ("/" => ("method" => "digest", "algorithm" => "MD5", "realm" => "zorvix", "require" => "valid-user"))
)",
                                                              folder.Path().string(), port));
        server = std::make_unique<test::Process>("lighttpd -D -f " + test::Quote((folder / "lighttpd.conf").string()));
        WaitForPort(port, *server);
    }
    std::string Address() const override { return "http://127.0.0.1:" + std::to_string(port); }
};

bool Installed(const char* program) {
    return std::system(fmt::format("command -v {} >/dev/null", program).c_str()) == 0;
}

/// A server, a library and the device as the login panel would enter it.
class WebDavListing : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string kind = GetParam();
        if (!Installed(kind.c_str())) GTEST_SKIP() << kind << " is not installed";
        if (kind == "rclone") peer = std::make_unique<Rclone>();
        if (kind == "lighttpd") peer = std::make_unique<Lighttpd>();
        serverAddress = peer->Address() + "/dav";
    }

    void List(const std::string& folderName, const std::string& user = "alice",
              const std::string& password = "alice-pw") {
        WebDavManager::BrowseNow("My server", serverAddress, peer->Address(), folderName, true, user, password);
    }

    std::string Url(const std::string& path) const { return peer->Address() + "/" + path; }

    test::TestLibrary library;
    std::unique_ptr<Peer> peer;
    std::string serverAddress;
};

TEST_P(WebDavListing, StoresTheFolderItsDeviceAndLogin) {
    List("dav/My Films");
    const std::string folder = Url("dav/My Films");
    const auto rows = test::AddressesOf(library->GetFileByPath(folder, true));
    EXPECT_THAT(rows, UnorderedElementsAre(Url("dav/My Films/a film.mp4"), Url("dav/My Films/long.mp4"),
                                           Url("dav/My Films/cover.jpg"), folder + "/Extras"));
    const auto video = library->GetVideoMeta(Url("dav/My Films/a film.mp4"));
    ASSERT_TRUE(video);
    EXPECT_TRUE(video->Is<RidizuZO::WebDavVideoFileInfo>());
    EXPECT_EQ(video->FileSize, 5000);
    EXPECT_THAT(library->SelectVideoSubtitleTrack(video->PathOrUrl), ElementsAre(Url("dav/My Films/a film.srt")));
    EXPECT_FALSE(library->GetVideoMeta(Url("dav/My Films/sample.mp4")));

    EXPECT_TRUE(library->IsDeviceOnline(serverAddress));
    const auto device = library->GetDeviceWithDeviceID(serverAddress);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->FileName(), "My server");
    const auto login = library->GetCredential(serverAddress);
    EXPECT_EQ(login.Username, "alice");
    EXPECT_EQ(login.Password, "alice-pw");
    // The stored row carries no login; the address that the player opens takes the device's, and the server serves
    // ranges of it.
    EXPECT_EQ(video->GetPlayUrl(),
              "http://alice:alice-pw@127.0.0.1:" + std::to_string(peer->port) + "/dav/My%20Films/a%20film.mp4");
    platform::HttpClient client;
    const auto range = client.Send({.url = Url("dav/My%20Films/a%20film.mp4"),
                                    .headers = {{"Range", "bytes=10-19"}},
                                    .credentials = platform::HttpCredentials{"alice", "alice-pw"},
                                    .sendCredentialsFirst = false});
    EXPECT_EQ(range.status, 206);
    EXPECT_EQ(range.body, std::string(10, 'v'));
    // The password is nowhere in the clear: not in an address, not in the device row.
    EXPECT_EQ(library.Sql("SELECT count(*) FROM VideosDataTable WHERE Url LIKE '%alice%'"), "0");
    for (const char* suffix : {"", "-wal"}) {
        const auto file = library.File().string() + suffix;
        if (std::filesystem::exists(file)) EXPECT_EQ(test::ReadFile(file).find("alice-pw"), std::string::npos);
    }
}

TEST_P(WebDavListing, ASecondListingOfTheSameSizesWritesNoRowsAndAGoneFileLosesItsRow) {
    List("dav/My Films");
    auto video = library->GetVideoMeta(Url("dav/My Films/a film.mp4"));
    video->RcgTypeFileName = 42;
    library->InsertVideoMeta(*video);
    std::filesystem::remove(peer->folder.Path() / (GetParam() == std::string("lighttpd") ? "root" : "") / "dav" /
                            "My Films" / "long.mp4");
    List("dav/My Films");
    EXPECT_EQ(library->GetVideoMeta(Url("dav/My Films/a film.mp4"))->RcgTypeFileName, 42);
    EXPECT_FALSE(library->GetVideoMeta(Url("dav/My Films/long.mp4")));
}

// The folder view takes the listing whole, so the rows that only echo it would have it read all of them back.
TEST_P(WebDavListing, ReportsOnlyTheRowsThatChangeWhatTheFolderViewWasHanded) {
    std::mutex lock;
    std::vector<std::string> reports;
    library->RegisterUpdateHookCallback([&](const RidizuZO::UpdateInfo& change) {
        namespace Names = RidizuZO::ConstValue;
        if (!std::ranges::count(
                std::array{Names::VideoTableName, Names::PictureTableName, Names::DirectoryTableName,
                           Names::VideoLocationTable, Names::PictureLocationTable, Names::DirectoryLocationTable},
                change.Table)) {
            return;
        }
        const auto record =
            change.Info ? change.Info : library->SelectInfoByRowID(change.DataBase, change.Table, change.rowID);
        const std::lock_guard turn(lock);
        reports.push_back(fmt::format("{} {} {}", change.Event, change.Table, record ? record->PathOrUrl : ""));
    });
    const auto take = [&] {
        const std::lock_guard turn(lock);
        return std::exchange(reports, {});
    };
    const std::string film = Url("dav/My Films/a film.mp4");

    List("dav/My Films");
    EXPECT_THAT(take(), testing::IsEmpty()) << "a first listing";
    ASSERT_TRUE(library->GetVideoMeta(film));

    // Another writer's change of a listed row reaches the lists.
    library->UpdateMediaMeta(*library->GetVideoMeta(film), RidizuZO::DBMediaTableColumn::FavoriteTime, int64_t{7});
    EXPECT_THAT(take(), ElementsAre("Update VideosDataTable " + film));

    // A row that the server changed is written again, for the lists that show it as it was; a gone one is deleted.
    const auto served =
        peer->folder.Path() / (GetParam() == std::string("lighttpd") ? "root" : "") / "dav" / "My Films";
    test::WriteFile(served / "a film.mp4", std::string(6000, 'v'));
    std::filesystem::remove(served / "long.mp4");
    List("dav/My Films");
    const auto again = take();
    EXPECT_THAT(again, testing::Contains("Insert VideosDataTable " + film));
    EXPECT_THAT(again, testing::Contains("Delete VideosDataTable " + Url("dav/My Films/long.mp4")));
    EXPECT_EQ(library->GetVideoMeta(film)->FileSize, 6000);
    library->RegisterUpdateHookCallback({});
}

TEST_P(WebDavListing, AFolderWithOnlyItsOwnEntryListsNothing) {
    List("dav/Empty");
    EXPECT_TRUE(library->GetFileByPath(Url("dav/Empty"), true).empty());
    EXPECT_TRUE(library->IsDeviceOnline(serverAddress));
}

TEST_P(WebDavListing, AWrongOrMissingPasswordStoresNothing) {
    List("dav/My Films", "alice", "wrong");
    List("dav/My Films", "", "");
    EXPECT_FALSE(library->GetDeviceWithDeviceID(serverAddress));
    EXPECT_TRUE(library->GetFileByPath(Url("dav/My Films"), true).empty());
}

TEST_P(WebDavListing, AProbeCountsA401AsOnlineAndLeavesTheLoginAlone) {
    List("dav/My Films");
    library->UpdateDeviceStatus(serverAddress, RidizuZO::DeviceTable::Status_Offline);
    library->SetDialectAndCredential(serverAddress, 0, "bob", "new", true);
    RidizuZO::WebDavDeviceInfo device;
    device.PathOrUrl = serverAddress;
    device.SetFileName("My server");
    device.Username = "alice";
    device.Password = "stale";
    WebDavManager::DetectNow(device);
    EXPECT_TRUE(library->IsDeviceOnline(serverAddress));
    EXPECT_EQ(library->GetCredential(serverAddress).Username, "bob");

    peer->server.reset();
    WebDavManager::DetectNow(device);
    EXPECT_TRUE(library->IsDeviceOnline(serverAddress)) << "an unreachable server keeps its state";
}

INSTANTIATE_TEST_SUITE_P(Servers, WebDavListing, testing::Values("rclone", "lighttpd"));

}  // namespace
