// The real program and a real WebDAV server, rclone with Basic or lighttpd with Digest, both on loopback: add the
// server in its login panel with the mouse and the on-screen keys, be refused a wrong password, list its folder,
// show its picture, play and seek its film, and open it again after a restart without the password anywhere in clear.
#include <csignal>
#include <fstream>
#include <iterator>
#include <ranges>
#include <sstream>

#include <gmock/gmock.h>

#include "Journey.h"
#include "peers/webdav/LighttpdServer.h"
#include "peers/webdav/RcloneServer.h"

namespace {

using namespace std::chrono_literals;
using namespace test;
using testing::HasSubstr;

/// The login panel: the WebDAV entry of the add-server menu, the address field and its Connect, and the credentials
/// form with its fields and its Connect.
constexpr Pixel WebDavEntry{756, 183}, AddressField{640, 271}, ConnectServer{788, 391}, UserNameField{640, 252},
    PasswordField{640, 318}, ConnectLogin{788, 411};
/// The folder view's first tile and the distance between tiles of a row; the player's screen, home button and three
/// quarters of its seek bar.
constexpr Pixel FirstTile{386, 212}, Screen{640, 250}, HomeButton{324, 441}, ThreeQuartersIn{761, 514};
constexpr int TileStep = 151;
constexpr uint32_t Blue = 0x0000FF, Red = 0xFF0000, Green = 0x008000;

/// Where each key lies on the on-screen keyboard that the panel raises, on its letter page or its symbol page, and
/// the key between the two pages.
struct Key {
    bool onSymbols;
    Pixel place;
};
constexpr Pixel PageKey{455, 653};

std::optional<Key> KeyFor(char character) {
    constexpr std::string_view rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    constexpr int rowY[] = {557, 588, 620}, rowX[] = {481, 479, 545};
    constexpr double rowStep[] = {30.5, 30.9, 31.3};
    for (int row = 0; row < 3; ++row) {
        if (const auto at = rows[row].find(character); at != std::string_view::npos)
            return Key{false, {rowX[row] + int(at * rowStep[row] + 0.5), rowY[row]}};
    }
    if (character >= '1' && character <= '9') return Key{true, {481 + int((character - '1') * 30.4 + 0.5), 557}};
    switch (character) {
        case '0': return Key{true, {755, 557}};
        case '-': return Key{true, {479, 588}};
        case '/': return Key{true, {510, 588}};
        case ':': return Key{true, {541, 588}};
        case '.': return Key{true, {733, 620}};
        default: return std::nullopt;
    }
}

/// The WebDAV server of a run, rclone or lighttpd, with what the journey needs of it.
struct Server {
    virtual ~Server() = default;
    virtual std::string Address() const = 0;
    virtual std::filesystem::path Folder() const = 0;
    virtual std::string Password() const = 0;
    /// The requests that it answered, one a line with the user that signed each, where it logs them so.
    virtual std::optional<std::string> AccessLog() const { return std::nullopt; }
};

template <class Peer>
struct Served : Server {
    Peer peer;
    std::string Address() const override { return peer.Address(); }
    std::filesystem::path Folder() const override { return peer.Folder(); }
    std::string Password() const override { return Peer::Password; }
};

struct ServedByLighttpd : Served<LighttpdServer> {
    std::optional<std::string> AccessLog() const override { return peer.Log(); }
};

class WebDavRoad : public Journey, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        const std::string kind = GetParam();
        if (std::system(("command -v " + kind + " >/dev/null").c_str()) != 0)
            GTEST_SKIP() << kind << " is not installed";
        if (kind == "rclone") server = std::make_unique<Served<RcloneServer>>();
        if (kind == "lighttpd") server = std::make_unique<ServedByLighttpd>();
        const auto films = server->Folder() / "Films";
        Ffmpeg(
            "-f lavfi -i 'color=blue:s=320x180:r=25:d=60,drawbox=c=red:t=fill:enable=gte(t\\,30)' -c:v libx264 "
            "-g 25",
            films / "Blue and red.mp4");
        Ffmpeg("-f lavfi -i color=green:s=320x180 -frames:v 1", films / "Green.png");
        WriteFile(films / "Blue and red.srt", "1\n00:00:00,500 --> 00:00:59,000\nFrom the server\n");
        WriteSettings({{"SmbDiscoveryPort", 0}});
        std::filesystem::create_directories(folder / "storage");
        Start();
    }

    void Start() {
        program.emplace(
            fmt::format("{0} --headset window --storage {1}/storage --data {1}/data --audio null --automation {2}",
                        Quote(Zorvix().string()), folder.Path().string(), port));
    }

    void Click(Pixel pixel) const { display.Do(fmt::format("mousemove {} {} click 1", pixel.x, pixel.y)); }

    /// Waits for a frame of the program, so that two clicks never run together into a held press.
    void Settle() const { ASSERT_TRUE(Answers("checkUI button Cancel", R"("result":"True")")); }

    /// Types on the on-screen keys, turning their page as the text needs, and leaves them on the letters.
    void TypeOnKeys(std::string_view text) const {
        bool onSymbols = false;
        for (const char character : text) {
            const auto key = KeyFor(character);
            ASSERT_TRUE(key) << "No key for " << character;
            if (key->onSymbols != onSymbols) {
                Click(PageKey);
                onSymbols = key->onSymbols;
                ASSERT_NO_FATAL_FAILURE(Settle());
            }
            Click(key->place);
            ASSERT_NO_FATAL_FAILURE(Settle());
        }
        if (onSymbols) Click(PageKey);
        ASSERT_NO_FATAL_FAILURE(Settle());
    }

    std::string Stored(const std::string& query) const {
        return Shell(
            fmt::format("sqlite3 -cmd '.timeout 10000' {} {}", Quote((folder / "data/DBTest").string()), Quote(query)));
    }

    std::optional<Pixel> TileOf(const std::string& name) const {
        const std::string shown = Ask("getVideoList")["values"]["result_ScrollView"];
        int place = 0;
        for (const auto part : std::views::split(shown, ',')) {
            if (std::string_view(part.begin(), part.end()) == name)
                return Pixel{FirstTile.x + place * TileStep, FirstTile.y};
            ++place;
        }
        return std::nullopt;
    }

    /// How many times the server has refused a login, as the program logs it.
    int Refusals() const {
        const std::string log = Log();
        int count = 0;
        for (auto at = log.find("status code: 401"); at != std::string::npos; at = log.find("status code: 401", at + 1))
            ++count;
        return count;
    }

    std::string EverythingKept() const {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "data")) {
            if (!entry.is_regular_file()) continue;
            std::ifstream file(entry.path(), std::ios::binary);
            all.append(std::istreambuf_iterator<char>(file), {});
        }
        return all;
    }

    std::unique_ptr<Server> server;
};

TEST_P(WebDavRoad, AddedOnTheKeysRefusesAWrongPasswordListsShowsPlaysAndOpensAgainAfterARestart) {
    ASSERT_TRUE(Answers("clickButton button ChannelNetwork", R"("result":"True")"));
    ASSERT_TRUE(Answers("clickButton button AddServer", R"("result":"True")"));
    ASSERT_TRUE(Answers("checkUI button AddSMBServer", R"("result":"True")"));
    Click(WebDavEntry);
    ASSERT_NO_FATAL_FAILURE(Settle());
    Click(AddressField);
    ASSERT_NO_FATAL_FAILURE(TypeOnKeys(server->Address()));
    Click(ConnectServer);
    // Asked without a login, the server refuses, and the panel turns to the credentials form.
    ASSERT_TRUE(Eventually([&] { return Refusals() == 1; })) << "The typed address was not asked";

    // A wrong password is refused with its tip, and nothing of it is kept.
    ASSERT_NO_FATAL_FAILURE(Settle());
    Click(UserNameField);
    ASSERT_NO_FATAL_FAILURE(TypeOnKeys("alice"));
    Click(PasswordField);
    ASSERT_NO_FATAL_FAILURE(TypeOnKeys("wrong"));
    Click(ConnectLogin);
    ASSERT_TRUE(Eventually([&] { return Refusals() == 2; })) << "The server did not refuse the typed login";
    ASSERT_NO_FATAL_FAILURE(Settle());  // The panel stays for another try.
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM DirectoryDataTable WHERE Url LIKE '" + server->Address() + "%'"), "0\n");
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM DeviceTable WHERE Password IS NOT NULL AND Password != ''"), "0\n");

    // The right one, remembered as the panel offers, lists the server's folder.
    Click(PasswordField);
    ASSERT_NO_FATAL_FAILURE(TypeOnKeys(server->Password()));
    Click(ConnectLogin);
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Films")"));
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM DeviceTable WHERE Password IS NOT NULL AND Password != ''"), "1\n");
    // The panel's closing takes the clicks that reach it until it is gone.
    ASSERT_TRUE(Answers("checkUI button OK", R"("result":"False")"));
    Click(FirstTile);
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Green.png")"));
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Blue and red")"));

    // Its picture shows, and its film plays and seeks into its red half.
    Click(*TileOf("Green.png"));
    ASSERT_TRUE(Shows(Screen, Green));
    ASSERT_TRUE(Answers("ShowPlayUI show show", "True"));
    Click(HomeButton);
    ASSERT_TRUE(Answers("ShowPlayUI show hide", "True"));
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Blue and red")"));
    Click(*TileOf("Blue and red"));
    ASSERT_TRUE(Shows(Screen, Blue));
    // Its subtitle is read as the film is, escaped and signed in: Digest leaves the user in the server's log.
    EXPECT_TRUE(Eventually([&] {
        const auto log = server->AccessLog();
        if (!log) return true;
        std::istringstream lines(*log);
        for (std::string line; std::getline(lines, line);) {
            if (line.find(" alice [") != line.npos &&
                line.find("\"GET /Films/Blue%20and%20red.srt HTTP/1.1\" 20") != line.npos)
                return true;
        }
        return false;
    })) << server->AccessLog().value_or("");
    ASSERT_TRUE(Answers("ShowPlayUI show show", "True"));
    Click(ThreeQuartersIn);
    ASSERT_TRUE(Shows(Screen, Red));
    Click(HomeButton);
    ASSERT_TRUE(Answers("ShowPlayUI show hide", "True"));

    // After a restart the server opens with the remembered login, and its folder is the library's at once.
    program->Signal(SIGTERM);
    ASSERT_EQ(program->Wait(), 0);
    Start();
    ASSERT_TRUE(Answers("clickButton button ChannelNetwork", R"("result":"True")"));
    ASSERT_TRUE(Answers("enterDevice device " + server->Address(), R"("result":"True")"));
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Films")"));
    EXPECT_EQ(Ask("checkUI button OK")["values"]["result"], "False") << "The login panel asks again";
    ASSERT_TRUE(Answers("enterFolder folder Films", R"("result":"True")"));
    ASSERT_TRUE(Answers("getVideoList", R"("name":"Blue and red")"));

    program->Signal(SIGTERM);
    EXPECT_EQ(program->Wait(), 0);
    EXPECT_EQ(EverythingKept().find(server->Password()), std::string::npos) << "The password is kept in clear";
    EXPECT_THAT(Stored("SELECT Url FROM VideosDataTable"), HasSubstr(server->Address() + "/Films/Blue and red.mp4"));
}

INSTANTIATE_TEST_SUITE_P(Servers, WebDavRoad, testing::Values("rclone", "lighttpd"));

}  // namespace
