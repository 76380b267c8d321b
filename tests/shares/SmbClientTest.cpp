// The SMB client against a real Samba server: its statuses, dialect, listings, downloads, deletes and streams, and
// how it fails when the server misbehaves.
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <unistd.h>

#include "peers/samba/SambaServer.h"
#include "platform/native/probe/MediaFile.h"
#include "platform/native/smb/Brellon.h"
#include "platform/native/smb/SmbStream.h"
#include "support/Files.h"
#include "support/Process.h"

using Json = nlohmann::json;
using testing::UnorderedElementsAre;

namespace {

/// Replies by request id, as the library's threads deliver them.
struct Replies {
    // Guards both maps, which OnReply writes on the library's threads while the test's own thread
    // waits or reads.
    std::mutex lock;
    std::condition_variable arrived;
    std::map<std::string, Json> byId;
    // The bytes of successful downloads, by the same request id as the replies.
    std::map<std::string, std::string> downloads;
};

Replies& Received() {
    // One instance serves the whole run. Entries of earlier tests can stay in it, because the ids
    // do not repeat.
    static Replies replies;
    return replies;
}

// Runs as the library's callback: it finds the id in the echoed request, files the reply under it
// and wakes Await. The message is read by its length, not up to a terminating zero.
void OnReply(const char* message, int32_t length) {
    Json reply = Json::parse(std::string(message, length));
    // The echo may be an object or a text of JSON; the text has to be parsed once more before its
    // req_id can be read.
    Json request = reply["request_body"].is_string() ? Json::parse(reply["request_body"].get<std::string>())
                                                     : reply["request_body"];
    const std::string id = request.value("req_id", "");
    std::lock_guard lock(Received().lock);
    // A download's result carries a memory address and a length instead of the bytes. They are
    // copied here, inside the callback, so that the tests do not depend on how long that buffer
    // lives.
    if (reply["status"] == 0 && reply["method"].get<std::string>().ends_with("DownloadSMBArgs")) {
        const Json& file = reply["results"][0];
        Received().downloads[id] =
            std::string(reinterpret_cast<const char*>(file["buffer"].get<intptr_t>()), file["length"].get<size_t>());
    }
    // Stored after the download's bytes and under the same lock, so a test woken for this id finds
    // both. The move empties reply, so it must stay behind the last use of it.
    Received().byId[id] = std::move(reply);
    Received().arrived.notify_all();
}

// Makes each id of the run different: "id-1", "id-2" and so on. It is a plain int without a lock,
// so requests are built on the test's own thread.
int counter = 0;

// Returns the request as text and hands its new id back through id, which the caller needs for
// Await and for looking up a download. The record must suit the function called: a DownloadSMBArgs
// request is refused by BrowseSambaFolder2.
std::string RequestJson(const std::string& record, const Json& arguments, std::string& id) {
    id = "id-" + std::to_string(++counter);
    return Json{{"version", "1.0"},
                {"method", "SMBManager+" + record},
                {"arguments", arguments},
                {"req_id", id},
                {"req_time", "2026-12-29T04:00:00+00:00"}}
        .dump();
}

// Blocks until the reply with this id is stored. The condition is checked before the first wait,
// so a reply that came early is not missed, and replies to other ids merely cause another check.
// On a timeout the test is marked as failed and a null JSON is returned.
Json Await(const std::string& id, std::chrono::seconds within = std::chrono::seconds(40)) {
    std::unique_lock lock(Received().lock);
    if (!Received().arrived.wait_for(lock, within, [&] { return Received().byId.contains(id); })) {
        ADD_FAILURE() << "No reply to " << id;
        return {};
    }
    return Received().byId[id];
}

// Sends one listing request and waits for its reply. The nonzero return tells only that the
// request was taken; how it ended is in the reply's status.
Json Browse(const std::string& host, const std::string& user, const std::string& password, const std::string& path) {
    std::string id;
    const std::string json =
        RequestJson("BrowseSMBArgs", {{"host", host}, {"username", user}, {"password", password}, {"path", path}}, id);
    EXPECT_NE(BrowseSambaFolder2(json.c_str(), OnReply), 0);
    return Await(id);
}

std::vector<std::string> Names(const Json& reply) {
    std::vector<std::string> names;
    for (const Json& entry : reply["results"]) names.push_back(entry["filename"]);
    return names;
}

class SmbClient : public testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test's body from running, which would otherwise use
        // server while it is still null.
        if (!test::SambaServer::IsInstalled()) GTEST_SKIP() << "Samba is not installed";
        server = std::make_unique<test::SambaServer>();
        test::WriteFile(server->Share("Films") / "Film.mkv", std::string(10000, 'f'));
        test::WriteFile(server->Share("Films") / "Film.srt", "1\n00:00:01,000 --> 00:00:02,000\nHi\n");
        // The name must be taken literally. Decoding %41 as an escape would look for "Odd #1 A
        // été", and a # or a space, like the & in the file below, has a meaning of its own in an
        // address.
        std::filesystem::create_directories(server->Share("Films") / "Odd #1 %41 été");
        test::WriteFile(server->Share("Films") / "Odd #1 %41 été" / "a&b.mp4", std::string(5000, 'o'));
        test::WriteFile(server->Share("Public") / "Open.mp4", std::string(6000, 'p'));
    }

    // Owned by the fixture, so each test gets a server and shares of its own, and changes made by
    // one test do not reach the next.
    std::unique_ptr<test::SambaServer> server;
};

TEST_F(SmbClient, StatusesTellTheLoginFormFromTheAccessDialog) {
    const std::string host = server->Host();
    struct Case {
        const char* name;
        std::string user, password, path;
        uint32_t status;
    };
    // A wrong password gives the same status on IPC$ and on Films, and so does a guest on Films. A
    // share closed to a user whose login is right gives another. This difference lets a caller
    // choose between asking for a login and reporting denied access.
    const Case cases[] = {
        {"shares", "alice", test::SambaServer::Password, "IPC$", 0},
        {"wrong password", "alice", "wrong", "IPC$", 0xC000006D},
        {"wrong password on a share", "alice", "wrong", "Films", 0xC000006D},
        {"a share this user may not open", "alice", test::SambaServer::Password, "Secret", 0xD0000004},
        {"a guest where a login is needed", "anonymous", "", "Films", 0xC000006D},
        {"a guest share", "anonymous", "", "Public", 0},
        {"a missing folder", "alice", test::SambaServer::Password, "Films\\Nope", 0xC0000034},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json reply = Browse(host, c.user, c.password, c.path);
        // The failure codes have their top bit set and do not fit a signed 32-bit integer, hence
        // the unsigned read.
        EXPECT_EQ(reply["status"].get<uint32_t>(), c.status) << reply.dump();
        // Expected in the failed replies too, so a refused login or a missing folder must not lose
        // the dialect.
        EXPECT_EQ(reply["dialect"], 0x311);
    }
    // Browsing IPC$ lists the shares, and Secret is among them although alice may not open it.
    EXPECT_THAT(Names(Browse(host, "alice", test::SambaServer::Password, "IPC$")),
                UnorderedElementsAre("Films", "Public", "Secret"));
}

TEST_F(SmbClient, AFolderOfOddNamesIsListedAndItsFilesReadAndRemoved) {
    const std::string host = server->Host();
    const std::string odd = "Films\\Odd #1 %41 été";
    const Json listing = Browse(host, "alice", test::SambaServer::Password, "Films");
    EXPECT_THAT(Names(listing), UnorderedElementsAre("Film.mkv", "Film.srt", "Odd #1 %41 été"));
    for (const Json& entry : listing["results"]) {
        if (entry["filename"] == "Film.mkv") EXPECT_EQ(entry["filesize"], 10000);
        if (entry["filename"] == "Odd #1 %41 été") EXPECT_TRUE(entry["isDirectory"]);
    }
    EXPECT_THAT(Names(Browse(host, "alice", test::SambaServer::Password, odd)), UnorderedElementsAre("a&b.mp4"));

    const Json file{
        {"host", host}, {"username", "alice"}, {"password", test::SambaServer::Password}, {"path", odd + "\\a&b.mp4"}};
    std::string id;
    ASSERT_NE(DownloadSMBFileAsync2(RequestJson("DownloadSMBArgs", file, id).c_str(), OnReply), 0);
    EXPECT_EQ(Await(id)["status"], 0);
    {
        // Await has released the lock by now, so it is taken again to read the other map.
        std::lock_guard lock(Received().lock);
        EXPECT_EQ(Received().downloads[id], std::string(5000, 'o'));
    }
    // The same arguments serve for the removal, with isDir added. RequestJson then overwrites id,
    // so the next Await waits for the delete and not for the download already answered.
    Json removal = file;
    removal["isDir"] = false;
    ASSERT_NE(DeleteSMBFile(RequestJson("DeleteSMBArgs", removal, id).c_str(), OnReply), 0);
    const Json deleted = Await(id);
    EXPECT_EQ(deleted["status"], 0);
    EXPECT_EQ(deleted["results"][0]["filename"], "a&b.mp4");
    // Looks at the server's own folder, so a reply that merely claims success is not enough.
    EXPECT_FALSE(std::filesystem::exists(server->Share("Films") / "Odd #1 %41 été" / "a&b.mp4"));
}

TEST_F(SmbClient, RequestsThatTheLibraryCannotTakeAreRefusedAtOnce) {
    // A return of 0 is the whole answer to a refusal, so no reply is awaited. Refused are text
    // that is not JSON, a request without an id and with empty arguments, one meant for another
    // method, and null.
    EXPECT_EQ(BrowseSambaFolder2("not json", OnReply), 0);
    EXPECT_EQ(BrowseSambaFolder2(R"({"method":"SMBManager+BrowseSMBArgs","arguments":{}})", OnReply), 0);
    std::string id;
    const std::string download = RequestJson("DownloadSMBArgs", {{"host", "h"}, {"path", "p"}}, id);
    EXPECT_EQ(BrowseSambaFolder2(download.c_str(), OnReply), 0);
    EXPECT_EQ(BrowseSambaFolder2(nullptr, OnReply), 0);
}

TEST_F(SmbClient, AStreamReadsAndSeeksWithTheRememberedLogin) {
    std::string film;
    // Byte i is the letter number i % 26, so a read from a wrong offset shows unless it is off by
    // a multiple of 26.
    for (int i = 0; i < 300'000; ++i) film += static_cast<char>('a' + i % 26);
    test::WriteFile(server->Share("Films") / "Long Film.mp4", film);
    const std::string address = "smb://v311/" + server->Host() + "/Films/Long Film.mp4";
    // The address names no user, so Open depends on the login remembered for the host. The wrong
    // one goes first and must fail; remembering a second login for the same host must then replace
    // it.
    platform::smb::RememberLogin(server->Host(), "alice", "wrong");
    EXPECT_FALSE(platform::smb::SmbStream::Open(address));

    platform::smb::RememberLogin(server->Host(), "alice", test::SambaServer::Password);
    const auto stream = platform::smb::SmbStream::Open(address);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Size(), static_cast<int64_t>(film.size()));
    std::string read(film.size(), '\0');
    // A read may give fewer bytes than asked for, so the position advances by what came. The
    // assertion on n also keeps a failed read from looping forever.
    for (int64_t got = 0; got < stream->Size();) {
        const int64_t n = stream->Read(read.data() + got, 70'000);
        ASSERT_GT(n, 0);
        got += n;
    }
    EXPECT_EQ(read, film);
    // One byte longer than the reads, so the zero that stays at the end terminates the text.
    char tail[5] = {};
    // 260,003 % 26 is 3, so the four bytes read here are "defg". The read after them goes on from
    // 260,007 without another seek.
    ASSERT_TRUE(stream->Seek(260'003));
    ASSERT_EQ(stream->Read(tail, 4), 4);
    EXPECT_EQ(std::string(tail), film.substr(260'003, 4));
    EXPECT_EQ(stream->Read(tail, 4), 4);
    // One byte past the size is already refused, and not moved back to the end.
    EXPECT_FALSE(stream->Seek(static_cast<int64_t>(film.size()) + 1));
    // The player's address gets "zorvix" in front of the scheme, and the rest stays as it was,
    // with the space unescaped.
    EXPECT_EQ(platform::smb::PlayerAddress(address), "zorvixsmb://v311/" + server->Host() + "/Films/Long Film.mp4");
}

TEST_F(SmbClient, AStreamOfSeveralBlocksReadsOnAndSeeksIntoAndAwayFromTheBlockReadAhead) {
    // Each 4-byte word holds its own position, so that a byte from the wrong place shows.
    // Large enough for the blocks to grow to their largest while it is read straight through.
    std::string film(40 << 20, '\0');
    // 40 << 20 is 41,943,040, a multiple of 4, so the last word fits whole.
    for (uint32_t at = 0; at < film.size(); at += 4) std::memcpy(film.data() + at, &at, 4);
    test::WriteFile(server->Share("Films") / "Big Film.mkv", film);
    platform::smb::RememberLogin(server->Host(), "alice", test::SambaServer::Password);
    const auto stream = platform::smb::SmbStream::Open("smb://" + server->Host() + "/Films/Big Film.mkv");
    ASSERT_TRUE(stream);
    // Seeks, then reads count bytes in pieces of at most 300,000. A failure comes back as a text
    // of 7 characters, shorter than each range asked for, so it cannot pass for the film's bytes.
    const auto readAt = [&](int64_t from, int64_t count) {
        std::string bytes(count, '\0');
        if (!stream->Seek(from)) return std::string("no seek");
        for (int64_t got = 0; got < count;) {
            const int64_t n = stream->Read(bytes.data() + got, std::min<int64_t>(count - got, 300'000));
            if (n <= 0) return std::string("no read");
            got += n;
        }
        return bytes;
    };
    // The order matters, since each range starts from the blocks that the one before left behind.
    // The seek to 1000 starts a block of 4 MB that ends at 4 MB + 1000; the third range runs from
    // 4 MB + 990 to 4 MB + 1010 and so takes 10 bytes from either side.
    const std::pair<int64_t, int64_t> reads[] = {
        {0, 40 << 20},          // on through blocks read ahead, each larger than the last, to the end
        {1000, 5000},           // back, where the block read ahead is of no use
        {(4 << 20) + 990, 20},  // across the end of the block read after that seek, into the one read ahead
        {30 << 20, 10 << 20},   // up to the end of the file
    };
    // Compared inside EXPECT_TRUE, a mismatch prints the offset and not megabytes of film.
    for (const auto& [from, count] : reads) EXPECT_TRUE(readAt(from, count) == film.substr(from, count)) << from;
    char beyond = 0;
    // The last range stopped at the end of the file, where a read gives 0; a lost server gives -1
    // instead.
    EXPECT_EQ(stream->Read(&beyond, 1), 0);
}

/// A server sets up a connection, a process and a logon for every session: the files of a listed folder, looked into
/// one after another as its tiles are, and four at a time as the prober's threads do, are read through the session
/// that listed the folder, and through no more sessions than there are helpers.
TEST_F(SmbClient, TheFilmsOfAListedFolderAreReadThroughTheListingsSession) {
    constexpr int Films = 12;
    for (int i = 0; i < Films; ++i) {
        test::WriteFile(server->Share("Films") / "Season" / ("Episode " + std::to_string(i) + ".mkv"),
                        std::string(10000 + i, 'e'));
    }
    // Each connection is a process of the server's, which names itself in what it logs of the shares that it opens.
    const auto sessions = [&] {
        std::set<std::string> processes;
        std::istringstream log(server->Log());
        for (std::string line; std::getline(log, line);) {
            // The text from the last "(pid" to the end of the line is the key. The set counts a
            // process once, however many shares it opened.
            if (line.find("connect to service") != std::string::npos) processes.insert(line.substr(line.rfind("(pid")));
        }
        return static_cast<int>(processes.size());
    };
    platform::smb::RememberLogin(server->Host(), "alice", test::SambaServer::Password);
    // With a step of 4, the call that starts from 1 takes episodes 1, 5 and 9, so four calls cover
    // the 12 files without overlap.
    const auto readEach = [&](int from, int step) {
        for (int i = from; i < Films; i += step) {
            const auto stream = platform::smb::SmbStream::Open("smb://v311/" + server->Host() +
                                                               "/Films/Season/Episode " + std::to_string(i) + ".mkv");
            // Inside the lambda a failed assertion ends just this call, not the test.
            ASSERT_TRUE(stream) << i;
            std::string head(100, '\0');
            EXPECT_EQ(stream->Read(head.data(), 100), 100) << i;
        }
    };

    ASSERT_EQ(Browse(server->Host(), "alice", test::SambaServer::Password, "Films\\Season")["status"], 0);
    // Taken after the listing and before any file is opened, as the base for the counts that
    // follow.
    const int listed = sessions();
    ASSERT_GE(listed, 1);
    readEach(0, 1);
    EXPECT_EQ(sessions(), listed);

    std::vector<std::thread> prober;
    for (int thread = 0; thread < 4; ++thread) prober.emplace_back(readEach, thread, 4);
    for (std::thread& thread : prober) thread.join();
    // The listing's session can serve one of the four threads, so at most three more may appear.
    EXPECT_LE(sessions(), listed + 3);
    // And the listing after them too.
    ASSERT_EQ(Browse(server->Host(), "alice", test::SambaServer::Password, "Films\\Season")["status"], 0);
    EXPECT_LE(sessions(), listed + 3);
}

/// The player tells what arrives while a block is still coming in: the bytes that its streams' connections receive are
/// counted as they read, and those of a stream that only looks into a film are not.
TEST_F(SmbClient, WhatThePlayersStreamsReceiveIsCounted) {
    test::WriteFile(server->Share("Films") / "Big Film.mkv", std::string(12 << 20, 'b'));
    platform::smb::RememberLogin(server->Host(), "alice", test::SambaServer::Password);
    const std::string address = "smb://" + server->Host() + "/Films/Big Film.mkv";
    std::string bytes(1 << 20, '\0');
    // The counter belongs to no single stream, and earlier tests may have raised it, so the checks
    // compare with this value and not with 0.
    const std::uint64_t before = platform::smb::PlayerBytesReceived();
    {
        // Opened without the second argument, this stream must leave the counter alone. It is gone
        // at the end of the block, before the counted one opens.
        const auto looked = platform::smb::SmbStream::Open(address);
        ASSERT_TRUE(looked);
        ASSERT_GT(looked->Read(bytes.data(), 1 << 20), 0);
        EXPECT_EQ(platform::smb::PlayerBytesReceived(), before);
    }
    const auto played = platform::smb::SmbStream::Open(address, true);
    ASSERT_TRUE(played);
    // Asks for 1 MB, but a whole block is fetched to serve it, so the count below rises by more
    // than was read.
    ASSERT_GT(played->Read(bytes.data(), 1 << 20), 0);
    // The first block is 4 MB.
    EXPECT_GE(platform::smb::PlayerBytesReceived(), before + (4 << 20));
}

TEST_F(SmbClient, TheProberReadsAFilmOnAShareAtItsOwnRate) {
    // Makes a clip of 2 seconds, 320x240 at 25 frames a second, which are the values expected
    // below. Quote keeps the space in the file's name within one shell argument.
    test::Shell("ffmpeg -loglevel error -f lavfi -i testsrc=size=320x240:rate=25 -t 2 -pix_fmt yuv420p " +
                test::Quote((server->Share("Films") / "Clip 25.mp4").string()));
    platform::smb::RememberLogin(server->Host(), "alice", test::SambaServer::Password);
    platform::MediaFile file("smb://v311/" + server->Host() + "/Films/Clip 25.mp4", [] { return false; });
    const platform::MediaInfo info = file.Info();
    EXPECT_EQ(info.size, (platform::ImageSize{320, 240}));
    // A frame lasts 40 ms at this rate, so the tolerance of 100 ms is two and a half frames.
    EXPECT_NEAR(info.durationMs, 2000, 100);
    EXPECT_FLOAT_EQ(info.frameRate, 25);
    EXPECT_EQ(file.Frame(0.5, {32, 24}).width, 32);
    // A missing file on a share that does answer throws from the constructor, before Info or Frame
    // can be called.
    EXPECT_THROW(platform::MediaFile("smb://" + server->Host() + "/Films/Missing.mp4", [] { return false; }),
                 std::runtime_error);
}

TEST_F(SmbClient, ThePasswordNeverReachesTheServersLogInClearNorComesBackInTheReply) {
    const Json right = Browse(server->Host(), "alice", test::SambaServer::Password, "Films");
    const Json wrong = Browse(server->Host(), "alice", "Wrong-Pass-42", "Films");
    // The reply still names its request, and its user, but not the password that went with it.
    EXPECT_EQ(right["request_body"]["arguments"]["username"], "alice");
    // The whole reply is searched, not just its arguments, so a password repeated in another field
    // would show as well.
    EXPECT_EQ(right.dump().find(test::SambaServer::Password), std::string::npos) << right.dump();
    EXPECT_EQ(wrong.dump().find("Wrong-Pass-42"), std::string::npos) << wrong.dump();
    const std::string log = server->Log();
    EXPECT_EQ(log.find(test::SambaServer::Password), std::string::npos);
    EXPECT_EQ(log.find("Wrong-Pass-42"), std::string::npos);
    // An empty log would pass the two searches above; finding the user shows that the sessions
    // were in fact logged.
    EXPECT_NE(log.find("alice"), std::string::npos) << "The server logs its sessions";
}

/// A server that takes connections and never says a word.
class SilentServer {
public:
    // Port 0 lets the system choose a free port, and getsockname then tells which one. The socket
    // listens but never accepts: the system completes connections into the backlog, so a client
    // gets connected and then waits for an answer that does not come.
    SilentServer() : _socket(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(_socket, 8);
        socklen_t length = sizeof address;
        getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        // The port comes back in network byte order and must be turned round before it is printed
        // in Host.
        _port = ntohs(address.sin_port);
    }
    ~SilentServer() { close(_socket); }
    std::string Host() const { return "127.0.0.1:" + std::to_string(_port); }

private:
    int _socket;
    uint16_t _port = 0;
};

TEST(SmbFailures, ADeadOrSilentHostIsAConnectionErrorWithinItsDeadline) {
    // Nothing is expected to listen on this port, so connecting fails, whereas the silent server
    // lets the client connect. Both must end in the same status.
    const std::string refused = "127.0.0.1:" + std::to_string(test::FreePort());
    const SilentServer silent;
    for (const std::string& host : {refused, silent.Host()}) {
        SCOPED_TRACE(host);
        const auto start = std::chrono::steady_clock::now();
        const Json reply = Browse(host, "alice", "pw", "IPC$");
        EXPECT_EQ(reply["status"], 0xD0000003u) << reply.dump();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    }
}

TEST(SmbFailures, AHelperThatOutlivesItsDeadlineIsEndedAndItsRequestAnswered) {
    const SilentServer silent;
    // The deadline holds for the whole process, so it is set to 60 again at the end for the tests
    // that run later.
    platform::smb::SetRequestDeadline(1);
    const auto start = std::chrono::steady_clock::now();
    const Json reply = Browse(silent.Host(), "alice", "Silent-Pass-7", "IPC$");
    EXPECT_EQ(reply["status"], 0xD0000003u) << reply.dump();
    // The reply for a helper that was ended must leave the password out of its echo too.
    EXPECT_EQ(reply.dump().find("Silent-Pass-7"), std::string::npos) << reply.dump();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    platform::smb::SetRequestDeadline(60);
}

TEST_F(SmbClient, AServerKilledMidwayFailsTheRequestsAndTheStream) {
    // Larger than what the stream holds and reads ahead, so that the seek must go to the server.
    test::WriteFile(server->Share("Films") / "Big.mp4", std::string(16 << 20, 'b'));
    platform::smb::RememberLogin(server->Host(), "alice", test::SambaServer::Password);
    const auto stream = platform::smb::SmbStream::Open("smb://" + server->Host() + "/Films/Big.mp4");
    ASSERT_TRUE(stream);
    std::vector<char> buffer(1 << 16);
    // Shows that the stream works before the server goes, so the failure below comes from the
    // kill.
    ASSERT_GT(stream->Read(buffer.data(), buffer.size()), 0);
    server->Kill();
    // 15 MB lies inside the file of 16 MB, so the seek succeeds even now. The loss shows in the
    // read, as -1 rather than the 0 that marks the end of the file.
    ASSERT_TRUE(stream->Seek(15 << 20));
    EXPECT_EQ(stream->Read(buffer.data(), buffer.size()), -1);
    // A new request to the dead server gives the same status as a host that refuses connections.
    EXPECT_EQ(Browse(server->Host(), "alice", test::SambaServer::Password, "Films")["status"], 0xD0000003u);
}

}  // namespace
