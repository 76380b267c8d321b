/*
 * Runs the app under a rig and drives its YouTube pages by clicks, while a local server process
 * answers it from replies that each test prepares. Replies, settings and hosts are set up before
 * the rig runs, and the checks sit in the lambda handed to it. Login state, listening port, log
 * files and the requests recorded by the fixture are compared with what the pages show. Later
 * tests replace the program download, occupy the port or remove the network to see how the start
 * of the server copes.
 */
#include <cstring>
#include <fstream>

#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/helpers/Digests.h"
#include "foundation/helpers/LocalYoutubeServer.h"
#include "platform/core/Strings.h"
#include "platform/net/FileServer.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Folders.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/text/Localization.h"
#include "shell/widgets/SpriteButton.h"
#include "support/Process.h"
#include "youtube/YoutubeManager.h"
#include "youtube/YoutubeRig.h"

namespace test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using State = YouTubeLoginState;

// Adds nothing to its base; the sign-in test passes its address to Subscribe together with the
// callback.
struct Listener : platform::Trackable {};

// A bare TCP connect that sends no request, so true means that something accepts connections on
// the port, not that it answers. The readiness test depends on this difference.
bool IsListening(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    const bool isOpen = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return isOpen;
}

// Joins the regular files directly inside the log folder in whatever order the file system lists
// them, so look for substrings and not for an order across files.
std::string Log(const AppRig& rig) {
    std::string text;
    for (const auto& file : std::filesystem::directory_iterator(rig.Data() / "Log"))
        if (file.is_regular_file()) text += ReadFile(file.path());
    return text;
}

/// Stands in for the system's opener of web addresses while it lives: it writes down what it is given.
struct Opener {
    Opener() : path(std::getenv("PATH") ? std::getenv("PATH") : "") {
        // printf without a newline leaves exactly the address in the file, so it can be compared
        // with == later.
        WriteFile(folder / "xdg-open", fmt::format("#!/bin/sh\nprintf '%s' \"$1\" > {}\n", Opened().string()));
        // Without the execute permission the search through PATH would pass over the script.
        std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
        // The folder goes in front of the old PATH, so this xdg-open is found before an installed
        // one.
        setenv("PATH", (folder.Path().string() + ":" + path).c_str(), 1);
    }
    ~Opener() { setenv("PATH", path.c_str(), 1); }
    // The file is absent until the script has run, so check that it exists before reading it.
    std::filesystem::path Opened() const { return folder / "opened"; }

    TempFolder folder;
    std::string path;
};

// The two feeds have different titles, v100 and v101 from the playlist and v0 to v2 from the
// signed-in home, so the titles on the page tell which one was asked for. The second poll is
// dropped on purpose, and the sign-in must still complete.
TEST(YoutubeServer, SignsInWithTheDeviceCodePastADroppedPollAndHomeFollows) {
    YoutubeRig rig;
    const Opener opener;
    rig.fixture.replies = {
        {"login",
         {{"userCode", "ABCD-EFGH"},
          {"verificationUrl", "https://www.google.com/device"},
          {"signedInAfter", 5},
          {"dropPolls", {2}}}},
        {"channel", "\"UCmine\""},
        {"account",
         {{"contents", {{"contents", {{{"account_photo", {{{"url", rig.fixture.Clip("account.png")}}}}}}}}}}},
        {"lists",
         {{"getHomeFeeds", {YoutubeFixture::Videos(0, 3)}},
          {"getPlaylist?id=PLhome", {YoutubeFixture::Videos(100, 2)}}}}};
    // From before the start: the server may be ready before the first frame.
    Listener listener;
    std::vector<State> seen;
    // Keeps changes only, as an event whose old and new state are equal is skipped. The list can
    // then be compared exactly at the end of the sign-in.
    rig.extraSettings = [&] {
        PlayerPrefsSetting::SetYoutubeHomePlaylist("PLhome");
        YouTubeAccount::YouTubeLoginMessageEvent.Subscribe(&listener, [&](State old, State now) {
            if (old != now) seen.push_back(now);
        });
    };
    rig.Run([&](App& app) {
        app.Click("ChannelYoutube");
        EXPECT_TRUE(ComesToShow(app, {"Video v100", "Video v101"}));

        WaitForLoginState(app, State::Logining);
        app.Click("YouTubeUser");
        // The panel may open before the code has arrived, so the text is waited for.
        EXPECT_TRUE(app.Until(
            [&] { return app.Find("YouTubeLogin").FindBelow("Code")->Require<Text>().GetText() == "ABCD-EFGH"; }));
        EXPECT_EQ(app.Find("YouTubeLogin").FindBelow("BrowserUrl")->Require<Text>().GetText(),
                  "https://www.google.com/device");
        // Runs while the code is still on the panel, so the longest texts of each language are
        // checked beside real content. The two steps let the app take up the new language before
        // the texts are measured.
        for (const char* language : {"de", "ru", "fr", "es", "ja", "ko", "zh-Hans"}) {
            platform::localization::SetLanguage(language);
            app.Step(2);
            EXPECT_THAT(App::SqueezedTexts(app.Find("YouTubeLogin")), testing::IsEmpty()) << language;
        }
        platform::localization::SetLanguage("en");
        app.Click("YouTubeLoginCopy");
        EXPECT_EQ(platform::clipboard::Get(), "ABCD-EFGH");
        app.Click("YouTubeLoginOpen");
        // The shell creates the file before printf fills it, so existence alone is not enough: an
        // empty file just means another round of waiting.
        EXPECT_TRUE(app.Until([&] {
            return std::filesystem::exists(opener.Opened()) &&
                   ReadFile(opener.Opened()) == "https://www.google.com/device";
        })) << "the address goes to the system's browser";

        WaitForLoginState(app, State::SUCCESS);
        EXPECT_TRUE(app.Until([] { return !App::Shows("YouTubeLogin"); }));
        EXPECT_TRUE(ComesToShow(app, {"Video v0", "Video v1", "Video v2"}));
        EXPECT_TRUE(app.Until([] { return JSPlugin::ChannelId() == "UCmine"; }));
        EXPECT_TRUE(app.Until([] { return App::Shows("YouTubeUser/Account"); })) << "the account's picture";
        // Checked before the sign-out below, which would add another NotLogin. The exact list also
        // shows that the dropped poll caused no change of state in between.
        EXPECT_THAT(seen, ElementsAre(State::NotLogin, State::Logining, State::SUCCESS));
        // Proves that a poll really was dropped; without this line the test would also pass if the
        // fixture had ignored dropPolls.
        EXPECT_THAT(Log(rig), HasSubstr("The YouTube sign-in poll failed, and asks again in a second"));

        // The sign-out happens away from the home page, so coming back must show the playlist
        // again and not the feed of the signed-in user.
        app.Click("ChannelYouTubeSubscription");
        app.Click("YouTubeUser");
        app.Click("YouTubeAccountSignOut");
        app.Click("YouTubeSignOutSure");
        WaitForLoginState(app, State::NotLogin);
        app.Click("ChannelYoutube");
        EXPECT_TRUE(ComesToShow(app, {"Video v100", "Video v101"}));
        EXPECT_EQ(JSPlugin::ChannelId(), "");
        EXPECT_FALSE(App::Shows("YouTubeUser/Account"));
    });
}

/// What the server answers to one request of ours, made as we like.
platform::HttpResponse AskServer(const std::string& method, const std::string& command, platform::HttpHeaders headers) {
    platform::HttpClient client(std::chrono::seconds(10));
    // Sends just the headers it is given and adds no secret itself, which lets a caller leave it
    // out or spoil it. The port is read at each call, so the server must have been started by
    // then.
    return client.Send({.url = fmt::format("http://127.0.0.1:{}/{}", LocalYoutubeServer::Port(), command),
                        .method = method,
                        .headers = std::move(headers)});
}

TEST(YoutubeServer, AnswersOnlyTheAppAndSignsOutOnlyOnAPost) {
    YoutubeRig rig;
    rig.fixture.replies = {
        {"login", {{"signedInAfter", 1}}},
        {"account", {{"contents", {{"contents", {{{"account_photo", {{{"url", "https://example.test/me.png"}}}}}}}}}}},
        {"lists", {{"getHomeFeeds", {YoutubeFixture::Videos(0, 2)}}}}};
    rig.Run([&](App& app) {
        WaitForLoginState(app, State::SUCCESS);
        const std::string port = std::to_string(LocalYoutubeServer::Port());
        const std::pair<std::string, std::string> secret = LocalYoutubeServer::SecretHeader();
        const std::string stranger = "attacker.example:" + port;
        // The rows with a foreign Host or an Origin expect 403 even beside the right secret, so
        // the secret must not outweigh them. With neither header, a missing or malformed secret
        // gives 401. "Bearer " has 7 characters, so the wrong secret is as long as the real one: a
        // header value of 71 characters would give 64 zeros.
        const struct {
            const char* what;
            platform::HttpHeaders headers;
            int status;
        } cases[] = {
            {"a rebound name from its page", {{"Host", stranger}, {"Origin", "http://" + stranger}}, 403},
            {"a rebound name, even with the secret", {{"Host", stranger}, secret}, 403},
            {"a page served on this machine, even with the secret",
             {{"Origin", "http://127.0.0.1:" + port}, secret},
             403},
            {"no secret", {}, 401},
            {"a wrong secret", {{"Authorization", "Bearer " + std::string(secret.second.size() - 7, '0')}}, 401},
            {"the secret without its scheme", {{"Authorization", LocalYoutubeServer::Secret()}}, 401},
            {"the app", {secret}, 200},
        };
        for (const auto& [what, headers, status] : cases) {
            const platform::HttpResponse reply = AskServer("GET", "getAccountInfo", headers);
            EXPECT_EQ(reply.status, status) << what;
            // The picture's name comes from the account reply, so it must be in the body for 200
            // and absent from every refusal.
            EXPECT_EQ(reply.body.find("me.png") != std::string::npos, status == 200) << what;
        }

        // A GET of the sign-out, as a page or a cast address would make it, changes nothing.
        EXPECT_EQ(AskServer("GET", "signOut", {secret}).status, 405);
        EXPECT_THAT(AskServer("GET", "getloginStatus", {secret}).body, HasSubstr("LOGGED_SUCCESS"));
        // The method is checked both ways: a command that changes something refuses GET, and one
        // that reads refuses POST, even with the secret.
        EXPECT_EQ(AskServer("GET", "signIn", {secret}).status, 405);
        EXPECT_EQ(AskServer("POST", "getAccountInfo", {secret}).status, 405);
        // Shows that the refused GET was not passed on to the fixture either. It also fixes the
        // count at zero for the sign-out at the end.
        EXPECT_THAT(rig.fixture.RequestsOf("/signOut"), testing::IsEmpty());
        app.Click("ChannelYoutube");
        EXPECT_TRUE(ComesToShow(app, {"Video v0", "Video v1"}));
        EXPECT_EQ(LoginState(), State::SUCCESS);

        // The secret is on no command line, where every user of the machine sees it, in no process's environment,
        // which stays readable in /proc for as long as the process runs, and in no log.
        std::string commandLines, environments;
        // Walks over all entries of /proc, not just processes. Where a file is missing or may not
        // be read, the stream does not open and the result is an empty string, so nothing needs to
        // be filtered out.
        for (const auto& process : std::filesystem::directory_iterator("/proc")) {
            const auto read = [&](const char* name) {
                std::ifstream file(process.path() / name, std::ios::binary);
                return std::string(std::istreambuf_iterator<char>(file), {});
            };
            commandLines += read("cmdline");
            environments += read("environ");
        }
        // This check and the next guard the ones after them: had nothing been read, a search for
        // the secret would find nothing and pass.
        EXPECT_THAT(commandLines, HasSubstr("YoutubeQuestServer.cjs")) << "the server was not found";
        EXPECT_THAT(environments, HasSubstr("YOUTUBESERVERPORT=")) << "the server's environment was not read";
        EXPECT_THAT(commandLines, testing::Not(HasSubstr(LocalYoutubeServer::Secret())));
        EXPECT_THAT(environments, testing::Not(HasSubstr(LocalYoutubeServer::Secret())));
        EXPECT_THAT(Log(rig), testing::Not(HasSubstr(LocalYoutubeServer::Secret())));

        // The app itself signs out, with a POST.
        app.Click("YouTubeUser");
        app.Click("YouTubeAccountSignOut");
        app.Click("YouTubeSignOutSure");
        // Exactly one, as the earlier GET left no request behind.
        EXPECT_TRUE(app.Until([&] { return rig.fixture.RequestsOf("/signOut").size() == 1; }));
        EXPECT_THAT(AskServer("GET", "getloginStatus", {secret}).body, HasSubstr("NOT_LOGGED_IN"));
    });
}

TEST(YoutubeServer, ASignInRightAfterASignOutFollowsItAndIsNotUndoneByIt) {
    YoutubeRig rig;
    // A sign-out that takes the server a while: a sign-in sent beside it would find the user still signed in.
    rig.fixture.replies = {{"login", {{"signedInAfter", 0}}}, {"delays", {{"signOut", 2000}}}};
    rig.Run([&](App& app) {
        WaitForLoginState(app, State::SUCCESS);
        app.Click("ChannelYoutube");
        app.Click("YouTubeUser");
        app.Click("YouTubeAccountSignOut");
        app.Click("YouTubeSignOutSure");
        // Read without waiting out the 2000 ms delay: the app already counts as signed out while
        // the server is still working on it.
        ASSERT_EQ(LoginState(), State::NotLogin);
        app.Click("YouTubeUser");  // Shows the sign-in panel, which asks for a sign-in.
        EXPECT_TRUE(App::Shows("YouTubeLogin"));
        WaitForLoginState(app, State::SUCCESS);
        // One request from the start of the app and one from the panel. Reaching SUCCESS again
        // shows that the slow sign-out did not cancel the second sign-in.
        EXPECT_THAT(rig.fixture.RequestsOf("/signIn"), testing::SizeIs(2));
    });
}

TEST(YoutubeServer, TakesAFreePortWhenAnotherProgramHoldsTheOneOfTheSettings) {
    YoutubeRig rig;
    rig.fixture.replies = {{"lists", {{"getPlaylist?id=PLhome", {YoutubeFixture::Videos(100, 2)}}}}};
    rig.extraSettings = [] { PlayerPrefsSetting::SetYoutubeHomePlaylist("PLhome"); };
    // The server of another program of this user, started with the same settings.
    const int holder = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(rig.fixture.ServerPort()), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // With a backlog the kernel completes connections although nothing calls accept. The port
    // therefore looks alive to a plain connect but gives no answer.
    ASSERT_EQ(listen(holder, 4), 0);
    rig.Run([&](App& app) {
        // Can only be reached through a server that answers, which the holder of the port does
        // not.
        WaitForLoginState(app, State::NotLogin);
        // Port() is the port really in use, while the fixture still names the one from the
        // settings.
        EXPECT_NE(LocalYoutubeServer::Port(), rig.fixture.ServerPort());
        app.Click("ChannelYoutube");
        EXPECT_TRUE(ComesToShow(app, {"Video v100", "Video v101"}));
        EXPECT_THAT(Log(rig),
                    HasSubstr(fmt::format("The YouTube server's port {} is taken", rig.fixture.ServerPort())));
    });
    close(holder);
}

TEST(YoutubeServer, AReadinessAnswerThatNeverComesInTimeIsNotTakenForReadiness) {
    YoutubeRig rig;
    rig.fixture.replies = {{"delays", {{"startUpJs", 16000}}}};
    rig.Run([&](App& app) {
        // Makes sure that the server is up and merely slow, so the wait below is not spent on a
        // program that has yet to start.
        ASSERT_TRUE(app.Until([&] { return IsListening(rig.fixture.ServerPort()); }));
        // One request runs into its 15 s time-out in this time, and the next is on its way.
        EXPECT_FALSE(app.Until([] { return LoginState() != State::NotInit; }, std::chrono::seconds(20)));
        // Slowness must not be confused with the server having ended.
        EXPECT_FALSE(JSPlugin::IsServerStopped());
    });
}

TEST(YoutubeServer, AVerificationAddressThatIsNotHttpsIsNotOffered) {
    YoutubeRig rig;
    // The large signedInAfter keeps the sign-in pending, so the panel stays open while it is
    // examined.
    rig.fixture.replies = {
        {"login",
         {{"userCode", "WXYZ-1234"}, {"verificationUrl", "http://example.test/device"}, {"signedInAfter", 1000}}}};
    rig.Run([&](App& app) {
        WaitForLoginState(app, State::Logining);
        app.Click("ChannelYoutube");
        app.Click("YouTubeUser");
        EXPECT_TRUE(app.Until(
            [&] { return app.Find("YouTubeLogin").FindBelow("Code")->Require<Text>().GetText() == "WXYZ-1234"; }));
        // The code is still shown for an http address; just the button that would open the address
        // is disabled.
        EXPECT_TRUE(app.Find("YouTubeLoginOpen").Require<SpriteButton>().IsDisabled());
        // The waiting text goes once the code is there, and does not show through it.
        EXPECT_TRUE(app.Until([] { return !App::Shows("YouTubeLogin/CodeBox/Cover"); }));
    });
}

/// The device API host, serving a program and a digest as given.
struct ApiHost {
    ApiHost(const std::string& program, const std::string& digest) {
        // An empty program leaves the file out, so a request for it fails while the digest can
        // still be fetched.
        if (!program.empty()) WriteFile(folder / "s3/node/YoutubeQuestServer.cjs", program);
        WriteFile(folder / "s3/node/sha256.txt", digest);
    }
    /// In the app's process.
    void Serve() {
        // Called through extraSettings. The setting written next must name the port served here,
        // so both use the same member.
        server = std::make_unique<platform::FileServer>(folder.Path(), port);
        PlayerPrefsSetting::SetDeviceApiHost(fmt::format("http://127.0.0.1:{}", port));
    }

    // Declared before the server, so it is destroyed after it and the folder outlasts the server
    // reading from it.
    TempFolder folder;
    std::uint16_t port = FreePort();
    std::unique_ptr<platform::FileServer> server;
};

TEST(YoutubeServer, ATamperedDownloadIsNeitherStoredNorRun) {
    const std::string packaged = ReadFile(std::filesystem::path(ZORVIX_BUILD_DIR) / "assets/YoutubeQuestServer.cjs");
    // The digest is that of the packaged program, while the served one has a comment line more. It
    // would still run as a script, so the digest is the only thing that can stop it.
    ApiHost host(packaged + "\n// changed on the way\n", HelperScript::ComputeSHA256OfString(packaged));
    YoutubeRig rig;
    rig.extraSettings = [&] { host.Serve(); };
    rig.Run([&](App& app) {
        ASSERT_TRUE(
            app.Until([&] { return Log(rig).find("does not match its published SHA-256") != std::string::npos; }));
        // Leaves time after the log line in which a wrongly accepted program would be stored or
        // started.
        app.Advance(1);
        EXPECT_EQ(LoginState(), State::NotInit);
        EXPECT_FALSE(std::filesystem::exists(rig.Data() / "YouTubeUser/YoutubeQuestServer.cjs"));
        EXPECT_FALSE(IsListening(rig.fixture.ServerPort()));
    });
}

TEST(YoutubeServer, AMatchingCachedProgramRunsWithoutADownloadAndDiesWithTheApp) {
    const std::string packaged = ReadFile(std::filesystem::path(ZORVIX_BUILD_DIR) / "assets/YoutubeQuestServer.cjs");
    // Only the digest is there to be fetched, in lower case: a download would fail, and the start with it.
    ApiHost host("", platform::strings::ToLower(HelperScript::ComputeSHA256OfString(packaged)));
    YoutubeRig rig;
    // Written before the app starts, at the same path where the previous test expects no file.
    WriteFile(rig.Data() / "YouTubeUser/YoutubeQuestServer.cjs", packaged);
    rig.extraSettings = [&] { host.Serve(); };
    rig.RunAndKill([&](App& app) {
        // Getting this far without a program to download shows that the cached one was started.
        WaitForLoginState(app, State::NotLogin);
        EXPECT_TRUE(IsListening(rig.fixture.ServerPort()));
    });
    bool isFree = false;
    // The server's end may come a little after the app's, so the port is tried up to 100 times
    // with 50 ms between, about 5 s in all.
    for (int attempt = 0; attempt < 100 && !isFree; ++attempt) {
        isFree = !IsListening(rig.fixture.ServerPort());
        if (!isFree) usleep(50'000);
    }
    EXPECT_TRUE(isFree) << "The YouTube server outlived the app";
}

/// Leaves this process, which must have one thread, alone in a network namespace of its own with loopback up.
bool IsolateNetwork() {
    // A network namespace alone needs privileges. The second attempt adds a user namespace, in
    // which an ordinary user gets them; the kernel refuses that to a process with several threads.
    if (unshare(CLONE_NEWNET) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    // Zeroed, so the name stays terminated after a copy of at most IFNAMSIZ - 1 characters.
    ifreq loopback{};
    std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
    // A new network namespace starts with its loopback down. The flags are read first so that
    // IFF_UP is added to them instead of replacing them.
    const bool isUp = ioctl(fd, SIOCGIFFLAGS, &loopback) == 0 && (loopback.ifr_flags |= IFF_UP) &&
                      ioctl(fd, SIOCSIFFLAGS, &loopback) == 0;
    close(fd);
    return isUp;
}

// Tries it in a child, because a process that has left its network would take the tests after it
// along. _exit skips the exit handlers and buffers copied from the parent, and a child ended by a
// signal counts as a no.
bool CanIsolateNetwork() {
    const pid_t child = fork();
    if (child == 0) _exit(IsolateNetwork() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(YoutubeServer, WithoutANetworkTheLiveServerStartsAndSaysThatTheSiteCannotBeReached) {
    if (!CanIsolateNetwork()) GTEST_SKIP() << "No permission to make a network namespace";
    AppRig rig;
    // Picked before the app has its own network namespace, where loopback has nothing else on it.
    const std::uint16_t port = FreePort();
    // Isolation comes before the app starts, so that the server it launches inherits the
    // namespace.
    rig.beforeStart = [port] {
        if (!IsolateNetwork()) throw std::runtime_error("The network namespace could not be made");
        PlayerPrefsSetting::SetYoutubeServerPort(port);
        PlayerPrefsSetting::SetYoutubeWebHost("https://www.youtube.com");
    };
    rig.Run([&](App& app) {
        ASSERT_TRUE(app.Until([] { return JSPlugin::Singleton()->IsSiteUnreachable(); }, std::chrono::seconds(45)));
        app.Click("ChannelYoutube");
        EXPECT_TRUE(app.Until([] { return App::Shows("YoutubeHomeScrollView/Unreachable"); }));
        EXPECT_EQ(LoginState(), State::NotInit);
        // The server itself is running and can be connected to, so the message is about the site
        // and not about a failed start.
        EXPECT_TRUE(IsListening(port));
        app.Click("ChannelYouTubeSubscription");
        EXPECT_TRUE(app.Until([] { return App::Shows("YoutubeSubscriptionVideosScrollView/Unreachable"); }));
        // Signing in would not help without the site, so its prompt must not appear beside the
        // message.
        EXPECT_FALSE(App::Shows("YoutubeSubscriptionVideosScrollView/SignInBackGround"));
    });
}

}  // namespace
}  // namespace test
