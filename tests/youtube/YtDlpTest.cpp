/*
 * Checks how the app uses yt-dlp: what it asks for, how it reads the JSON that comes back and how
 * it fetches the Python package. Pages and packages come from a folder served on loopback, set up
 * before the rig starts the app. The tests call the downloader's functions directly, without
 * clicks, and change its global flag and settings between calls, so the order of the steps
 * matters.
 */
#include <gmock/gmock.h>

#include "foundation/helpers/Digests.h"
#include "foundation/helpers/YoutubeFormats.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/net/FileServer.h"
#include "platform/net/HttpClient.h"
#include "support/AppRig.h"
#include "support/Files.h"
#include "support/Process.h"
#include "youtube/YoutubeDownloader.h"

namespace test {
namespace {

using namespace RidizuZO;
namespace YD = RidizuZO::YoutubeDownloader;

/// A folder served on loopback, for the tool to ask and the package to be fetched from.
struct Site {
    // Outlives the server declared below it, as members are destroyed in reverse order.
    TempFolder folder;
    std::uint16_t port = FreePort();
    std::unique_ptr<platform::FileServer> server;

    // Valid before anything is served, since the port is picked on construction.
    std::string Address() const { return fmt::format("http://127.0.0.1:{}", port); }
    /// In the app's process.
    void Serve() { server = std::make_unique<platform::FileServer>(folder.Path(), port); }
};

// Needs a successful HTTP answer and not just an open port, so it turns true once the server
// really serves its root.
bool IsListening(std::uint16_t port) {
    platform::HttpClient client(std::chrono::seconds(2));
    return client.Get(fmt::format("http://127.0.0.1:{}/", port)).IsSuccess();
}

TEST(YtDlp, TheSystemsToolAnswersAboutAVideoAndTakesNoAddressForAnOption) {
    Site site;
    // A real clip of two seconds, since the tool inspects what it is given.
    Ffmpeg("-f lavfi -i testsrc2=s=320x180:r=10:d=2 -c:v libx264 -preset ultrafast", site.folder / "clip.mp4");
    // A server that names the type of what it serves, as the tool's own detection of a video needs.
    Process server(fmt::format("python3 -m http.server {} --bind 127.0.0.1 --directory {}", site.port,
                               site.folder.Path().string()));
    // The server process needs time to start; the pauses alone allow it 100 times 50 ms, or 5 s.
    for (int attempt = 0; attempt < 100 && !IsListening(site.port); ++attempt) usleep(50'000);
    ASSERT_TRUE(IsListening(site.port));
    const TempFolder elsewhere;
    AppRig rig;
    rig.Run([&](App&) {
        ASSERT_TRUE(YD::IsYTDLPReady) << "yt-dlp is installed, so the start-up made it ready";
        const auto video = YD::GetYoutubeVideoInfo(site.Address() + "/clip.mp4");
        ASSERT_TRUE(video.has_value());
        // The id is the file's name without its extension, as a bare file has no id of its own.
        EXPECT_EQ(video->id, "clip");
        ASSERT_FALSE(video->formats.empty());
        EXPECT_EQ(video->formats[0].url, site.Address() + "/clip.mp4");
        EXPECT_EQ(video->formats[0].ext, "mp4");

        // Read as options, these would answer, or write a file; as addresses they are no video.
        const std::string written = (elsewhere / "written").string();
        // Each begins with a dash and must reach the tool as an address. The two that name a file
        // would leave it in a folder that nothing else writes to, which the check after the loop
        // looks at.
        for (const std::string& address : {std::string("--version"), "--print-to-file=id " + written, "-o" + written}) {
            EXPECT_EQ(YD::GetYoutubeVideoInfo(address), std::nullopt) << address;
        }
        EXPECT_FALSE(std::filesystem::exists(elsewhere / "written"));

        // Last, because the flag is global. The clip is still being served, so the missing answers
        // come from the flag alone.
        YD::IsYTDLPReady = false;
        EXPECT_EQ(YD::GetYoutubeVideoInfo(site.Address() + "/clip.mp4"), std::nullopt);
        EXPECT_EQ(YD::SearchVideo("a", 1, 5, SearchTag::Relevance), std::nullopt);
    });
}

TEST(YtDlp, ASearchByRelevanceAloneAsksTheToolItselfAndAnyOtherAsksTheResultsPage) {
    AppRig rig;
    rig.beforeStart = [] { PlayerPrefsSetting::SetYoutubeWebHost("https://site.test"); };
    rig.Run([](App&) {
        // The tool takes the words as they are behind its own search prefix, so nothing is escaped
        // here.
        EXPECT_EQ(YD::SearchAddress("a b&c", SearchTag::Relevance), "ytsearchall:a b&c");
        const auto filtered = YD::SearchAddress("a b&c", SearchTag::Relevance | SearchTag::VR360);
        ASSERT_TRUE(filtered.has_value());
        // In a page address the space becomes %20 and the ampersand %26; left as it is, the
        // ampersand would end the query after "a b".
        EXPECT_THAT(*filtered, testing::StartsWith("https://site.test/results?search_query=a%20b%26c&sp="));
        EXPECT_THAT(*filtered,
                    testing::EndsWith(HelperScript::GetSpStringByTag(SearchTag::Relevance | SearchTag::VR360)));
        PlayerPrefsSetting::SetYoutubeWebHost("");
        EXPECT_EQ(YD::SearchAddress("a", SearchTag::Date), std::nullopt)
            << "nothing is sent without the site's address";

        // An empty array yields a default object and does not throw.
        EXPECT_EQ(YD::LoadJson<YtDlp::YoutubePlaylistInfo>("[]").id, "");
        const auto list = YD::LoadJson<YtDlp::YoutubePlaylistInfo>(
            R"([{"id": "PL1", "playlist_count": 2, "entries": [{"id": "a", "duration": 61, "timestamp": 1700000000},
                {"id": "b", "view_count": "many"}]}])");
        EXPECT_EQ(list.playlist_count, 2);
        ASSERT_EQ(list.entries.size(), 2u);
        EXPECT_EQ(list.entries[0].duration, 61);
        // The number in the JSON arrives as text, since this field is a string.
        EXPECT_EQ(list.entries[0].timestamp, "1700000000");
        EXPECT_EQ(list.entries[1].view_count, std::nullopt) << "a value of another kind is left out";
        // Unlike the odd view count above, a video with nothing but an id is refused as a whole.
        EXPECT_THROW(YD::LoadJson<YtDlp::YoutubeVideoInfo>(R"({"id": "x"})"), std::runtime_error);
    });
}

TEST(YtDlp, ADownloadedPackageIsKeptOnlyWithThePublishedDigestAndNotFetchedAgainForItsVersion) {
    Site host;
    const auto zip = host.folder / "s3/1.1.8/python3_arm64-android.zip";
    WriteFile(host.folder / "s3/1.1.8/python3_arm64-android.version", "3.11-2");
    std::filesystem::create_directories(zip.parent_path());
    // The end record alone, 4 + 18 = 22 bytes, is a complete zip without entries, which is enough
    // for a comparison of digests.
    WriteFile(zip, "PK\x05\x06" + std::string(18, '\0'));
    const std::string digest = HelperScript::ComputeSHA256OfString(ReadFile(zip));
    AppRig rig;
    rig.beforeStart = [&] {
        host.Serve();
        PlayerPrefsSetting::SetDeviceApiHost(host.Address());
    };
    rig.Run([&](App&) {
        const YD::PythonPackage package = YD::PythonPackages()[0];
        ASSERT_TRUE(package.isDownloaded);
        // As long as the real digest, with the first two digits replaced by zeros.
        PlayerPrefsSetting::SetPythonPackageSHA256("00" + digest.substr(2));
        // 3.10 differs from the published 3.11-2, so a download is due. get() waits for it, and
        // the files may be checked afterwards.
        YD::DownloadOrUpgrade(package, "3.10").get();
        EXPECT_FALSE(std::filesystem::exists(package.zipFile)) << "a package that is not the published one";

        PlayerPrefsSetting::SetPythonPackageSHA256(digest);
        YD::DownloadOrUpgrade(package, "3.10").get();
        EXPECT_EQ(ReadFile(package.zipFile), ReadFile(zip));
        EXPECT_EQ(ReadFile(package.versionFile), "3.11-2");

        // With the file gone, a needless download would show by bringing it back.
        std::filesystem::remove(package.zipFile);
        YD::DownloadOrUpgrade(package, "3.11-2").get();
        EXPECT_FALSE(std::filesystem::exists(package.zipFile)) << "the version in use is not fetched again";
    });
}

}  // namespace
}  // namespace test
