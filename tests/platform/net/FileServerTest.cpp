/*
 * Checks over real HTTP that the file server returns the right bytes of files in its folder and
 * nothing from beyond it. The fixture serves one folder and keeps a second file just outside.
 * Ordinary requests go through HttpClient, while paths that must arrive unchanged go through curl.
 * The last test takes HttpServer alone, with a source that gives no data.
 */
#include "platform/net/FileServer.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/stat.h>

#include "platform/net/HttpClient.h"
#include "support/Files.h"

namespace platform {
namespace {

class FileServerTest : public testing::Test {
protected:
    FileServerTest() {
        test::WriteFile(folder / "drive/digits", "0123456789");
        // The name begins like the served folder's, so comparing paths as plain text would take it
        // for a file inside.
        test::WriteFile(folder / "drive-secret", "secret");
    }

    /// By curl's own program, which can be told to leave ".." in a path.
    std::string StatusOf(const std::string& target) const {
        return test::Shell("curl -s --noproxy '*' --path-as-is -o /dev/null -w '%{http_code}' " +
                           test::Quote(server.Url(target)));
    }

    test::TempFolder folder;
    FileServer server{folder / "drive"};
    HttpClient client;
};

TEST_F(FileServerTest, ServesRanges) {
    struct Case {
        std::string range;
        int status;
        std::string body;
        std::optional<std::string> contentRange;
    };
    // Range ends are inclusive. 18446744073709551615 is 2^64 - 1, where adding one would wrap to
    // 0; it is cut to the last byte, 9. A start at the size, 10, gets 416. A reversed range and a
    // list of ranges are ignored: the whole file comes with 200 and no Content-Range.
    for (const auto& [range, status, body, contentRange] : std::vector<Case>{
             {"bytes=2-4", 206, "234", "bytes 2-4/10"},
             {"bytes=7-", 206, "789", "bytes 7-9/10"},
             {"bytes=-2", 206, "89", "bytes 8-9/10"},
             {"bytes=8-18446744073709551615", 206, "89", "bytes 8-9/10"},
             {"bytes=10-", 416, "", "bytes */10"},
             {"bytes=4-2", 200, "0123456789"},
             {"bytes=0-1,4-5", 200, "0123456789"},
         }) {
        SCOPED_TRACE(range);
        const auto response = client.Send({.url = server.Url("/digits"), .headers = {{"Range", range}}});
        EXPECT_EQ(response.status, status);
        EXPECT_EQ(response.body, body);
        EXPECT_EQ(FindHeader(response.headers, "Content-Range"), contentRange);
    }
    EXPECT_EQ(FindHeader(client.Send({.url = server.Url("/digits"), .method = "HEAD"}).headers, "Content-Length"),
              "10");
    EXPECT_EQ(client.Send({.url = server.Url("/digits"), .method = "DELETE"}).status, 405);
}

TEST_F(FileServerTest, ServesALargeFileWithAnEscapedName) {
    std::string content;
    // About 1.09 MB of running numbers, so a lost or repeated block would change the content.
    for (int i = 0; i < 200000; ++i) content += std::to_string(i);
    test::WriteFile(folder / "drive/My Films/a+b #1 100%", content);
    EXPECT_TRUE(client.Get(server.Url("/My+Films%2Fa%2Bb%20%231+100%25")).body == content);
}

TEST_F(FileServerTest, NeverLeavesItsFolder) {
    std::filesystem::create_symlink(folder / "drive-secret", folder / "drive/out");
    std::filesystem::create_symlink(folder.Path(), folder / "drive/up");
    std::filesystem::create_symlink("digits", folder / "drive/in");
    mkfifo((folder / "drive/pipe").c_str(), S_IRWXU);
    // Besides .. and links that lead out, a NUL could cut "/digits%00.mp4" down to an existing
    // file, the pipe could block a reader, and the last target, an absolute path after the slash,
    // could replace the folder when joined to it.
    const std::vector<std::string> refused = {"/../drive-secret",
                                              "/%2e%2e%2fdrive-secret",
                                              "/out",
                                              "/up/drive-secret",
                                              "/",
                                              "/pipe",
                                              "/digits%00.mp4",
                                              "/" + (folder / "drive-secret").string()};
    for (const auto& target : refused) EXPECT_EQ(StatusOf(target), "404") << target;
    // A link that stays inside still works, so links are not refused as such.
    EXPECT_EQ(StatusOf("/in"), "200");
}

TEST_F(FileServerTest, ReportsAPortThatIsTaken) {
    EXPECT_THROW(FileServer(folder.Path(), server.Port()), std::runtime_error);
}

TEST(HttpServer, CutsTheConnectionWhenItsSourceFails) {
    const HttpServer server([](const auto&) {
        // 100 bytes are promised and none come, so the client must report a failure and not an
        // empty success.
        return HttpServer::Reply{.stream = HttpServer::Stream{.length = 100, .read = [](auto) { return 0U; }}};
    });
    EXPECT_EQ(HttpClient().Get(server.Url()).outcome, HttpResponse::Outcome::Failed);
}

}  // namespace
}  // namespace platform
