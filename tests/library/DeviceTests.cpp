/*
 * Writes devices into a library of the test's own, reads them back as typed records and, where the
 * stored form matters, looks at the table with SQL as well. What is checked is how a row's type
 * picks its record, how long a login lasts, that passwords do not lie in the clear, and which
 * WebDAV server an address belongs to. The import of the old credentials file runs at opening, so
 * that test closes the library, prepares the disk and opens it again.
 */
#include <gmock/gmock.h>

#include "foundation/LogHelper.h"
#include "foundation/helpers/Paths.h"
#include "platform/core/Crypto.h"
#include "support/TestLibrary.h"

namespace RidizuZO {
namespace {

using namespace test;
using namespace DeviceTable;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

TEST(Devices, RowsBecomeTheRecordOfTheirType) {
    TestLibrary library;
    library->AddOrUpdateDevice("uuid", "TV", DeviceType_DLNA, R"({"ControlURL": "/control"})", "Maker");
    library->AddOrUpdateDevice("bare", "TV", DeviceType_DLNA);
    library->AddOrUpdateDevice("10.0.0.2&&zorvix&&dir_node&&", "PC", DeviceType_Quillcast_User_Customized);
    library->AddOrUpdateDevice("odd", {}, "Toaster");

    const auto dlna = RecordCast<DLNADeviceInfo>(library->GetDeviceWithDeviceID("uuid"));
    const auto bare = RecordCast<DLNADeviceInfo>(library->GetDeviceWithDeviceID("bare"));
    // The PC is found as row 3 because it is the third device added to an empty table, so the
    // order of the calls above matters.
    const auto pc = RecordCast<QuillcastDeviceInfo>(library->GetDeviceWithRowID(3));
    ASSERT_TRUE(dlna && bare && pc);
    EXPECT_EQ(std::tuple(dlna->FileName(), *dlna->controlURL, *dlna->Manufacturer),
              std::tuple("TV", "/control", "Maker"));
    EXPECT_FALSE(bare->controlURL);
    EXPECT_EQ(pc->GetHighSignalingSeverAddress(), "ws://10.0.0.2:8018/v1/ws/signaling");
    // Four rows were added, but "Toaster" is no known type and yields no record, which leaves
    // three.
    EXPECT_EQ(library->GetDevicesWithStatus(Status_Online).size(), 3u);
}

TEST(Devices, ALoginSurvivesRediscoveryAndOnlyASavedOneARestart) {
    TestLibrary library;
    for (const char* id : {"saved", "for now"}) {
        library->AddOrUpdateDevice(id, "NAS", DeviceType_SMB);
        library->MarkDeviceOpened(id);  // A login is typed into a share that the user enters.
    }
    library->SetDialectAndCredential("saved", 0x311, "o'neil", "secret", true);
    library->SetDialectAndCredential("for now", 0x202, "guest", "secret", false);
    // All devices go offline and only "saved" is found again, under a new name, so the update must
    // change name and status yet leave the login alone.
    library->UpdateAllDeviceStatus(Status_Offline);
    library->AddOrUpdateDevice("saved", "Renamed", DeviceType_SMB);

    EXPECT_TRUE(library->IsDeviceOnline("saved"));
    EXPECT_FALSE(library->IsDeviceOnline("for now"));
    EXPECT_FALSE(library->GetDeviceWithDeviceID("for now")->As<SMBDeviceInfo>()->IsNeedToSave);
    // Both logins use the password "secret", which is listed once: four stored values make three
    // key words.
    EXPECT_THAT(library->GetAllNetworkKeyWords(), UnorderedElementsAre("o'neil", "guest", "secret"));

    library.Restart();
    const auto saved = RecordCast<SMBDeviceInfo>(library->GetDeviceWithDeviceID("saved"));
    EXPECT_EQ(std::tuple(saved->Username, saved->Password, saved->IsNeedToSave), std::tuple("o'neil", "secret", true));
    // Dialect 0x311 is stored as the text v311. The row of the unsaved login is still there after
    // the restart, but its three columns are empty, so just the separators are printed.
    EXPECT_EQ(library.Sql("SELECT Dialect, Username, Credential_Expired_Time FROM DeviceTable"),
              "v311|o'neil|253402300799\n||");
}

TEST(Devices, NoPasswordIsInAnyFileYetOneStoredInTheClearStillReads) {
    TestLibrary library;
    SceneObject::Create("Log").Add<LogHelper>().SetCurrentLogLevel(LogLevel::Info);
    library->AddOrUpdateDevice("nas", "NAS", DeviceType_SMB);
    library->SetDialectAndCredential("nas", 1, "me", "correct horse", true);
    EXPECT_EQ(library->GetCredential("nas").Password, "correct horse");
    // The search covers the whole data directory, and -a makes grep read binary files as text.
    // grep exits with 1 when it finds nothing, which is the result wanted here, hence "|| true".
    EXPECT_EQ(Shell("grep -rla 'correct horse' " + Quote(library.Data().string()) + " || true"), "");

    // Puts plain text where the library keeps its own form; reading must hand such a value back
    // unchanged.
    library.Sql("UPDATE DeviceTable SET Password = 'from before'");
    EXPECT_EQ(library->GetCredential("nas").Password, "from before");
}

TEST(Devices, AWebDavAddressFindsOnlyItsOwnServer) {
    TestLibrary library;
    for (const char* id :
         {"http://10.0.0.1", "http://10.0.0.1/dav/", "http://10.0.0.1/dav/films", "https://nas.lan/a"}) {
        library->AddOrUpdateDevice(id, {}, DeviceType_WebDav);
    }
    // The deepest stored folder that holds the address wins: /dav/films/x.mp4 goes to /dav/films,
    // but /dav/films2/x.mp4 only to /dav/, as a match must end at a slash. Port 80 equals no port
    // for http, and the host ignores case. Another scheme, port or host finds nothing, nor does a
    // server's address inside a query string.
    const std::pair<const char*, const char*> cases[] = {
        {"http://10.0.0.1/x.mp4", "http://10.0.0.1"},
        {"http://10.0.0.1:80/dav", "http://10.0.0.1/dav/"},
        {"http://10.0.0.1/dav/films/x.mp4", "http://10.0.0.1/dav/films"},
        {"http://10.0.0.1/dav/films2/x.mp4", "http://10.0.0.1/dav/"},
        {"https://NAS.lan/a/x.mp4", "https://nas.lan/a"},
        {"http://10.0.0.12/x.mp4", ""},
        {"http://10.0.0.1:8080/x.mp4", ""},
        {"http://nas.lan/a/x.mp4", ""},
        {"https://nas.lan/ab/x.mp4", ""},
        {"http://elsewhere.lan/?http://10.0.0.1", ""},
    };
    for (const auto& [address, expected] : cases) {
        const DevicePtr device = library->GetDeviceWithWebDavUrl(address);
        EXPECT_EQ(device ? device->PathOrUrl : "", expected) << address;
    }
}

TEST(Devices, TheOldCredentialsFileIsImportedPastItsBadLinesAndDeleted) {
    TestLibrary library;
    library.Close();
    library.Sql("DROP TABLE DeviceTable");
    // Builds one line of the old format, ended by CRLF. The values are in Base64, and the doubled
    // braces are fmt's way to write a single one.
    const auto line = [](const std::string& server, const std::string& user, const char* port = "NDQ1") {
        return fmt::format("{{protocol:c21i,user:{},server:{},port:{}}}:cHc=\r\n", user, crypto::ToBase64(server),
                           port);
    };
    // Of the five lines two are imported: "damaged" has a user that is not Base64, the second
    // "first" repeats a server, and "other port" differs from the port of the rest.
    WriteFile(HelperScript::GetKeyFilePath(), line("first", "bWU=") + line("damaged", "!!") + line("first", "eW91") +
                                                  line("other port", "bWU=", "MTM5") + line("last", "bWU="));
    library.Open();

    EXPECT_THAT(AddressesOf(library->GetDevicesWithStatus(Status_Offline)), ElementsAre("first", "last"));
    const auto [user, password] = library->GetCredential("first");
    // Where a server is listed twice the earlier line wins, so this is the login of the first
    // line.
    EXPECT_EQ(std::tuple(user, password), std::tuple("me", "pw"));
    EXPECT_EQ(library.Sql("SELECT COUNT(*) FROM DeviceTable WHERE Password = 'pw'"), "0");
    EXPECT_FALSE(std::filesystem::exists(HelperScript::GetKeyFilePath()));
}

}  // namespace
}  // namespace RidizuZO
