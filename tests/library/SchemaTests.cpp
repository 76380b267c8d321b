/*
 * Checks the tables as they lie in the file and the connections that read them. Several tests
 * close the library, change its file by SQL or by writing bytes, and open it again to see what
 * start-up keeps, upgrades, remakes or sets aside. Others open an SQLiteWrapper or a Connection of
 * their own on the same file, to test snapshots, errors and locks.
 */
#include "library/tables/Schema.h"

#include <future>

#include <gmock/gmock.h>

#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/sqlite/SQLiteWrapper.h"
#include "support/TestLibrary.h"

namespace RidizuZO {
namespace {

using namespace test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The zero in the middle would cut the data short if a blob were read as a C string. It matches
// x'010002' in the SQL below.
const std::vector<uint8_t> Pixels{1, 0, 2};

TEST(Schema, TheShellReadsWhatWeWrite) {
    TestLibrary library;
    const auto video = MakeRecord<SMBVideoFileInfo>("smb://nas/it's 100%_中.mp4");
    video->ExchangeEye = true;
    library.Add(video);
    library->UpdateMediaMeta(*video, DBMediaTableColumn::Monoscopic, true);
    // Too large for 32 bits, and a double cannot hold its last digit, so the final 1 survives only
    // if the value stays a 64-bit integer throughout.
    library->UpdateMediaMeta(*video, DBMediaTableColumn::FavoriteTime, 638'000'000'000'000'001);
    const auto folder = MakeRecord<SMBDirectoryInfo>("smb://nas/Films");
    library.Add(folder);
    library->UpdateDirectoryColumn(folder->PathOrUrl, DBDirectoryTableColumn::SortDirection,
                                   FileSortDirection::Ascending);

    EXPECT_EQ(library.Sql("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), "13");
    // Indexes that SQLite makes itself for keys have no SQL text, so NOTNULL leaves just the
    // declared ones.
    EXPECT_EQ(library.Sql("SELECT name FROM sqlite_master WHERE type = 'index' AND sql NOTNULL ORDER BY name"),
              "Index_DirectoryDataTable_Location\nIndex_PicturesDataTable_Location\nIndex_VideosDataTable_Location");
    // Pins the order of the columns and their defaults, so a change to the table shows here. The
    // shown name is derived from the file name: the underscore turns into a space and the
    // extension goes.
    EXPECT_EQ(library.Sql("SELECT * FROM VideosDataTable"),
              "smb://nas/it's 100%_中.mp4|it's 100%_中.mp4||1048576|0|0|0|0.0|SMB|0||it's 100% 中|0|"
              "0|0|0|0.0|1|1|0.0|0|0|0|0|0|638000000000000001|0|0|0|0|-1|-1|-1|-1|-1|-1|-1|-1");
    EXPECT_EQ(library.Sql("SELECT * FROM DirectoryDataTable"),
              "smb://nas/Films|Films|||||SMB|Films||0|0|0|Date|Ascending|Grid|0");
}

TEST(Schema, ThumbnailsAndCoversOfAnExistingLibrarySurviveAStart) {
    TestLibrary library;
    library.Add(MakeRecord("/s/a.mp4"));
    library.Close();
    // SQLite keeps the text of CREATE TABLE as it was typed, line ends and spacing included. A
    // table of this wording must be accepted as it is, or start-up would remake it and lose the
    // pictures.
    const std::string start =
        " (\r\n    Url           TEXT PRIMARY KEY\r\n                       UNIQUE\r\n"
        "                       NOT NULL,\r\n    Thumbnail     BLOB,\r\n    ";
    const std::string end =
        "FOREIGN KEY(Url) REFERENCES VideosDataTable (Url) On Delete cascade on update cascade\r\n)";
    library.Sql(
        "DROP TABLE CustomThumbnailTable; DROP TABLE VideoThumbnailTable;"
        "CREATE TABLE CustomThumbnailTable" +
        start + end +
        ";"
        "CREATE TABLE VideoThumbnailTable" +
        start + "ThumbnailType TEXT,\r\n    " + end +
        ";"
        "INSERT INTO CustomThumbnailTable VALUES ('/s/a.mp4', x'010002');"
        "INSERT INTO VideoThumbnailTable VALUES ('/s/a.mp4', x'010002', 'YUV')");
    library.Open();

    const auto thumbnail = library->GetVideoThumbnail("/s/a.mp4");
    const auto cover = library->GetVideoCustomThumbnail("/s/a.mp4");
    ASSERT_TRUE(thumbnail && cover);
    EXPECT_EQ(std::tie(thumbnail->Bytes, thumbnail->Type), std::tuple(Pixels, ThumbnailType::YUV));
    // The table of covers has no column for a type, so a cover reads as PNG, whereas the thumbnail
    // brings its own.
    EXPECT_EQ(std::tie(cover->Bytes, cover->Type), std::tuple(Pixels, ThumbnailType::PNG));
}

TEST(Schema, TablesOfAnotherFormAreMadeAnewButFoldersAreUpgraded) {
    TestLibrary library;
    library.Add(MakeRecord("/s/a.mp4"));
    library.Add(MakeRecord<LocalPictureFileInfo>("/s/a.jpg"));
    library.Add(MakeRecord<USBDirectoryInfo>("USB://Disk_1/Films"));
    library->AddOrUpdateDevice("nas", "NAS", DeviceTable::DeviceType_SMB);
    library.Close();
    // Four ways to differ: pictures have a column too many, devices one too few, thumbnails lack
    // types and keys, and folders miss SortTime. The first three tables are emptied by being
    // remade; folders get the column added and keep their rows.
    library.Sql(
        "ALTER TABLE PicturesDataTable ADD COLUMN Extra; ALTER TABLE DirectoryDataTable DROP COLUMN SortTime;"
        "ALTER TABLE DeviceTable DROP COLUMN Dialect; DROP TABLE VideoThumbnailTable;"
        "CREATE TABLE VideoThumbnailTable (Url, Thumbnail, ThumbnailType);"
        "INSERT INTO VideoThumbnailTable VALUES ('/s/a.mp4', x'01', 'RGB')");
    library.Open();

    EXPECT_TRUE(library->HasVideo("/s/a.mp4"));
    EXPECT_FALSE(library->HasPicture("/s/a.jpg"));
    EXPECT_FALSE(library->GetVideoHasThumbnail("/s/a.mp4"));
    EXPECT_FALSE(library->GetDeviceWithDeviceID("nas"));
    EXPECT_EQ(library.Sql("SELECT COUNT(*) FROM pragma_table_info('DeviceTable')"), "15");
    const auto folder = library->GetDirectory("USB://Disk_1/Films");
    ASSERT_TRUE(folder);
    // The column added to an old row is filled with 0.
    EXPECT_EQ(folder->SortTime, 0);
}

TEST(Schema, AFileThatIsNoDatabaseIsSetAside) {
    TestLibrary library;
    library.Close();
    const std::string rubbish(5000, 'x');
    WriteFile(library.File(), rubbish);
    library.Open();

    library.Add(MakeRecord("/s/a.mp4"));
    EXPECT_EQ(library.Sql("SELECT Url FROM VideosDataTable"), "/s/a.mp4");
    // The unreadable file is moved, not deleted, and its content stays as it was.
    EXPECT_EQ(ReadFile(library.Data() / "DBTest.damaged"), rubbish);
}

TEST(Schema, TuplesTakeTheFirstColumnsAndARowTooShortFails) {
    TestLibrary library;
    library.Close();
    SQLiteWrapper wrapper(library.File());
    using Pair = std::tuple<OptionalText, int64_t>;

    // The third column is ignored, and NULL becomes nullopt in an optional but 0 in a number.
    EXPECT_THAT((wrapper.ReadTuples<OptionalText, int64_t>("SELECT NULL, NULL, 'more'")),
                testing::ElementsAre(Pair{std::nullopt, 0}));
    // One column is too few for this tuple, but with no row there is nothing to read and so no
    // error.
    EXPECT_THAT((wrapper.ReadTuples<std::string, std::string>("SELECT 'a' WHERE 0")), testing::IsEmpty());
    try {
        wrapper.ReadTuples<std::string, std::string>("SELECT 'a'");
        ADD_FAILURE() << "a second column was read from a row of one";
    } catch (const SqlError& error) {
        // The row has a single column, so 0 is the sole valid index and reading index 1 fails.
        EXPECT_STREQ(error.what(), "Index range is [0, 0]");
    }
    // The pool does not hand out the connection that failed, so the next call works.
    EXPECT_EQ(wrapper.ReadValue<std::string>("SELECT 'b'"), "b");
}

TEST(Schema, ReadsAsOneSeeTheLibraryAsTheFirstFoundIt) {
    TestLibrary library;
    library.Add(MakeRecord("/s/a.mp4"));
    SQLiteWrapper wrapper(library.File());
    const auto count = [&] { return wrapper.ReadValue<int>("SELECT COUNT(*) FROM VideosDataTable"); };
    // The async policy forces another thread; a deferred call would run on this one and join its
    // reads.
    const auto countElsewhere = [&] { return std::async(std::launch::async, count).get(); };

    wrapper.ReadAsOne([&] {
        // The first read fixes what the following ones see; a row committed before it would still
        // be counted.
        EXPECT_EQ(count(), 1);
        // Waiting for the result makes sure that the new row is committed before the next count,
        // which must still give 1.
        std::async(std::launch::async, [&] { library.Add(MakeRecord("/s/b.mp4")); }).get();
        EXPECT_EQ(count(), 1);
        wrapper.ReadAsOne([&] { EXPECT_EQ(count(), 1) << "An inner call joins the outer one"; });
        EXPECT_EQ(countElsewhere(), 2) << "Another thread's reads are its own";
    });
    EXPECT_EQ(count(), 2);

    // A failure inside lets go of the connection, and what follows reads anew.
    EXPECT_THROW(wrapper.ReadAsOne([&] {
        count();
        library.Add(MakeRecord("/s/c.mp4"));
        wrapper.ReadValue<int>("SELECT nothing FROM VideosDataTable");
    }),
                 SqlError);
    // All three rows are visible, so the view taken before the error has ended with it.
    EXPECT_EQ(count(), 3);
}

TEST(Schema, ALockedLibraryLosesNothing) {
    TestLibrary library;
    library.Add(MakeRecord("/s/a.mp4"));
    library.Close();

    auto other = std::make_unique<Connection>(library.File(), Connection::Access::ReadWrite, 1s);
    // With a write-ahead log, BEGIN EXCLUSIVE alone would still let others read; this mode shuts
    // them out too.
    other->Run("PRAGMA locking_mode = EXCLUSIVE");
    other->Run("BEGIN EXCLUSIVE");
    SQLiteWrapper impatient(library.File(), 10ms);
    // A lock must surface as an error and not be taken for damage, or a busy library would be set
    // aside and replaced. The wait of 10 ms keeps the failure quick.
    EXPECT_THROW(schema::CheckTableIsExist(impatient, DataBaseTableType::VideoTable), SqlError);
    // Destroying the connection drops its transaction and lock, so the same wrapper can read now.
    other.reset();

    EXPECT_EQ(impatient.ReadValue<std::string>("SELECT Url FROM VideosDataTable"), "/s/a.mp4");
    EXPECT_FALSE(fs::exists(library.Data() / "DBTest.damaged"));
}

TEST(Schema, AFactoryResetEmptiesTheLibraryOnceThoughAKillLeftItsLog) {
    TestLibrary library;
    library.Add(MakeRecord("/s/old.mp4"));
    const fs::path log = library.Data() / "DBTest-wal";
    // Copied while the library is open, since closing the last connection empties the log into the
    // file and removes it. Written back after the close, it leaves the disk as a killed process
    // would.
    const std::string logged = ReadFile(log);
    library.Close();
    WriteFile(log, logged);
    PlayerPrefsSetting::SetNeedDeleteDBWhenStart(true);
    library.Open();

    // The log has to go along with the file; left behind, it could bring old data back.
    EXPECT_FALSE(library->HasVideo("/s/old.mp4"));
    EXPECT_NE(PlayerPrefsSetting::GetFactoryResetTimestamp(), "");
    library.Add(MakeRecord("/s/new.mp4"));
    // The request for a reset must be used up by the first start, or this one would delete the new
    // video as well.
    library.Restart();
    EXPECT_TRUE(library->HasVideo("/s/new.mp4"));
}

TEST(Schema, ClearingThumbnailsAndCompactingShowsOnTheDisk) {
    TestLibrary library;
    library.Add(MakeRecord("/s/a.mp4"));
    library->InsertOrReplaceVideoThumbnail("/s/a.mp4", std::vector<uint8_t>(8 << 20, 7), ThumbnailType::RGB);
    library->ClearTable(DataBaseTableType::ThumbnailTable);
    // Clearing a table only marks its pages as free inside the file. VACUUM gives them back, so
    // the file falls from over 8 MiB to below 1 MiB.
    library->VACUUM();

    EXPECT_LT(fs::file_size(library.File()), 1u << 20);
    // VACUUM itself writes through the log, which must therefore be cut to nothing too before the
    // space is really free.
    EXPECT_EQ(fs::file_size(library.Data() / "DBTest-wal"), 0u);
}

}  // namespace
}  // namespace RidizuZO
