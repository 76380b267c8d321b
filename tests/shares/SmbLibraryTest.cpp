// SMB listings into the media library, and deletes, against a Samba server that each test starts. What the library
// holds is read back with the sqlite3 shell.
#include <atomic>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/jobs/CoroutineManager.h"
#include "media/records/ShareRecords.h"
#include "peers/samba/SambaServer.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/NetworkManager.h"
#include "shares/smb/SMBManager.h"
#include "support/TestLibrary.h"

using namespace RidizuZO;
using testing::HasSubstr;
using testing::Not;

namespace {

void WaitFor(const Handle& job) {
    ASSERT_TRUE(job) << "The browse was not admitted";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(50);
    while (!job.IsDone() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(job.IsDone());
}

class SmbLibrary : public testing::Test {
protected:
    void SetUp() override {
        if (!test::SambaServer::IsInstalled()) GTEST_SKIP() << "Samba is not installed";
        server = std::make_unique<test::SambaServer>();
        library = std::make_unique<test::TestLibrary>();
        CoroutineManager::Initial();
        hub = &platform::SceneObject::Create("Network").Add<NetworkManager>();
        device = std::make_shared<SMBDeviceInfo>();
        device->PathOrUrl = server->Host();
        device->SetFileName("NAS");
        (*library)->AddOrUpdateDevice(server->Host(), "NAS", "SMB_User_Customized");
        hub->SetCurDeviceInfo(device);
        films = server->Share("Films");
        test::WriteFile(films / "Big Trip.mp4", std::string(5000, 'v'));
        test::WriteFile(films / "Big Trip.srt", "1\n00:00:01,000 --> 00:00:02,000\nHi\n");
        test::WriteFile(films / "Tiny.mp4", std::string(4096, 't'));
        test::WriteFile(films / "Poster.jpg", std::string(2000, 'p'));
        std::filesystem::create_directories(films / "Season 1");
    }
    void TearDown() override { CoroutineManager::Final(); }

    void Browse(const std::string& path, const std::string& password = test::SambaServer::Password) {
        WaitFor(SMBManager::DoBrowseSMBFolder(server->Host(), "alice", password, path, true));
    }
    std::string Address(const std::string& name, const std::string& dialect = "v311/") const {
        return "smb://" + dialect + server->Host() + "/Films/" + name;
    }
    std::string Sql(const std::string& query) const { return library->Sql(query); }

    std::unique_ptr<test::SambaServer> server;
    std::unique_ptr<test::TestLibrary> library;
    NetworkManager* hub = nullptr;
    std::shared_ptr<SMBDeviceInfo> device;
    std::filesystem::path films;
};

TEST_F(SmbLibrary, AListingBecomesRowsAndTheNextOnePrunesThem) {
    Browse("Films");
    EXPECT_EQ(Sql("select Url from VideosDataTable"), Address("Big Trip.mp4"));
    EXPECT_EQ(Sql("select Url from PicturesDataTable"), Address("Poster.jpg"));
    EXPECT_EQ(Sql("select VideoTrack from VideoTrackTable"), Address("Big Trip.srt"));
    EXPECT_EQ(Sql("select Url from DirectoryDataTable where Url like '%Season%'"),
              server->Host() + "\\Films\\Season 1");
    EXPECT_EQ(Sql("select Dialect, Username, Status from DeviceTable"), "v311|alice|Online");
    library->Frame();  // The server's record learns its dialect on the main thread.
    EXPECT_EQ(device->VersionCode, SMBVersionCode::SMB3_11);
    // Only the device table keeps the password, sealed.
    EXPECT_THAT(Sql(".dump"), Not(HasSubstr(test::SambaServer::Password)));

    std::filesystem::remove(films / "Big Trip.mp4");
    std::filesystem::remove_all(films / "Season 1");
    Browse("Films");
    EXPECT_EQ(Sql("select count(*) from VideosDataTable"), "0");
    EXPECT_EQ(Sql("select count(*) from DirectoryDataTable where Url like '%Season%'"), "0");
    EXPECT_EQ(Sql("select Url from PicturesDataTable"), Address("Poster.jpg"));
}

TEST_F(SmbLibrary, AFilmKeepsItsPositionAndFavouriteAcrossAServersNewDialect) {
    auto earlier = test::MakeRecord<SMBVideoFileInfo>(Address("Big Trip.mp4", "v302/"));
    earlier->FileSize = 5000;
    earlier->LastProgressTime = 42;
    earlier->VideoFavouritedTime = 7;
    earlier->Location = server->Host() + "\\Films";
    library->Add(earlier);
    Browse("Films");
    EXPECT_EQ(Sql("select Url, LastProgressTime, VideoFavaritedTime from VideosDataTable"),
              Address("Big Trip.mp4") + "|42|7");
}

TEST_F(SmbLibrary, ARefusedLoginListsAndStoresNothingAndIsTriedOnce) {
    // Samba writes several lines about each refused logon, one of them from its password check.
    const auto refusals = [this] {
        int count = 0;
        std::istringstream log(server->Log());
        for (std::string line; std::getline(log, line);)
            count += line.starts_with("check_ntlm_password:") && line.find("NT_STATUS_WRONG_PASSWORD") != line.npos;
        return count;
    };
    // A folder, and the share list, each refused: one logon each, as a server's lock-out counts them.
    Browse("Films", "wrong-password");
    EXPECT_EQ(refusals(), 1);
    Browse("IPC$", "wrong-password-2");
    EXPECT_EQ(refusals(), 2);
    EXPECT_EQ(Sql("select count(*) from VideosDataTable"), "0");
    EXPECT_EQ(Sql("select ifnull(Username, '') from DeviceTable"), "");
}

TEST_F(SmbLibrary, AShareThatTheUserEnteredOutlastsTheRunAndFoundOnesDoNot) {
    // As a flood of WS-Discovery announcements leaves them, beside one that the user added by hand.
    for (int i = 0; i < 50; ++i) (*library)->AddOrUpdateDevice("10.9.9." + std::to_string(i), "Fake", "SMB");
    (*library)->AddOrUpdateDevice("10.9.8.1", "Office", "SMB_User_Customized");
    (*library)->AddOrUpdateDevice(server->Host(), "NAS", "SMB");
    Browse("Films");
    library->Restart();
    EXPECT_EQ(Sql("select DeviceID from DeviceTable order by DeviceID"), "10.9.8.1\n" + server->Host());
}

TEST_F(SmbLibrary, DeletingGoesOnPastAFileThatFailsAndKeepsItsRow) {
    test::WriteFile(films / "Second.mp4", std::string(6000, 's'));
    Browse("Films");
    std::vector<MediaPtr> files;
    for (const std::string name : {"Big Trip.mp4", "Gone.mp4", "Second.mp4"}) {
        auto video = test::MakeRecord<SMBVideoFileInfo>(Address(name));
        video->IP = server->Host();
        video->User = "alice";
        video->Password = test::SambaServer::Password;
        files.push_back(video);
    }
    std::atomic<bool> done = false;  // Set on the worker's thread.
    CoroutineManager::StartCoroutine(SMBManager::DeleteSmbFile(files), {.onSucceed = [&] { done = true; }});
    for (int wait = 0; wait < 2500 && !done; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(done);
    EXPECT_FALSE(std::filesystem::exists(films / "Big Trip.mp4"));
    EXPECT_FALSE(std::filesystem::exists(films / "Second.mp4"));
    EXPECT_EQ(Sql("select count(*) from VideosDataTable"), "0");
}

TEST_F(SmbLibrary, TwoEqualBrowsesRunOnceAndADifferentPasswordIsItsOwn) {
    const Handle first = SMBManager::DoBrowseSMBFolder(server->Host(), "alice", "pw", "Films", false);
    EXPECT_FALSE(SMBManager::DoBrowseSMBFolder(server->Host(), "alice", "pw", "Films", true));
    const Handle other = SMBManager::DoBrowseSMBFolder(server->Host(), "alice", "pw2", "Films", false);
    EXPECT_TRUE(other);
    WaitFor(first);
    WaitFor(other);
    EXPECT_EQ(SMBManager::PendingRequestCount(), 0);
}

}  // namespace
