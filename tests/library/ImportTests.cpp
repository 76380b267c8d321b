/*
 * Brings databases of two older layouts, and one damaged file, into the current library. The
 * fixture puts a few small files into the library's storage; each test then writes an old database
 * into the data directory, calls Run and looks at what arrived. Run imports and afterwards drops
 * rows whose file is gone, so the tests see the result of both steps. Flags in PlayerPrefsSetting
 * record which updates are done and thereby steer a later run.
 */
#include <gmock/gmock.h>

#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DatabaseUpdateHelper.h"
#include "support/TestLibrary.h"

namespace RidizuZO {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

class Import : public testing::Test {
protected:
    Import() {
        for (const char* name : {"My Movies/a.mp4", "My Movies/b.MKV", "My Movies/c.txt", "Secret/d.mp4"}) {
            WriteFile(library.Storage() / name, "12345");
        }
    }

    std::string InStorage(const char* path) const { return library.Storage() / path; }

    /// As start-up does it. The old file must come through untouched.
    void Run(const std::filesystem::path& oldFile) {
        const std::string before = ReadFile(oldFile);
        DatabaseUpdateHelper().ImportFromOldDB();
        library->DeleteOldUrl();
        EXPECT_EQ(ReadFile(oldFile), before);
        // This holds for the damaged file too: the update counts as done whether or not anything
        // could be read.
        EXPECT_TRUE(PlayerPrefsSetting::GetHadUpdate_111_DB());
    }

    std::vector<std::string> FoldersWith(DBDirectoryTableColumn flag) const {
        return AddressesOf(library->GetAllDirectoryByColumn(flag, true, true));
    }

    // Constructed before the fixture's constructor body, which already writes into its storage.
    // GoogleTest builds a new fixture for each test, so nothing carries over.
    TestLibrary library;
};

TEST_F(Import, TheLayoutOfVersion105) {
    const auto file = library.Data() / "db_zorvix_105";
    TestLibrary::Sql(R"(
        CREATE TABLE media_table (url, c1, c2, c3, c4, c5, c6, c7, album);
        INSERT INTO media_table (url, album) VALUES
            ('file:///storage/emulated/0/My%20Movies/b.MKV', NULL),
            ('file:///storage/emulated/0/My+Movies/a.mp4',
             '{"aspectRatio": "16x9", "cameraHeight": 2, "fullScreenSbs": true, "subtitleTrack": -5, "vrModeZoom": 1.8}'),
            ('file:///storage/emulated/0/My%20Movies/c.txt', '{}'),
            ('file:///storage/emulated/0/gone.mp4', '{}');
        CREATE TABLE hidden_table (path);
        INSERT INTO hidden_table VALUES ('/storage/emulated/0/Secret');
        CREATE TABLE shortcut_table (path);
        INSERT INTO shortcut_table VALUES ('smb://nas/x'), ('/sdcard/My Movies/');)",
                     file);
    Run(file);

    const RecordList videos = library->GetFileByPath(InStorage("My Movies"), true);
    // The old table has three rows in this folder, and one arrives; the text file, though present
    // on the disk, is not taken for a video.
    ASSERT_THAT(AddressesOf(videos), ElementsAre(InStorage("My Movies/a.mp4")));
    const MediaFields& video = *videos[0]->As<MediaFields>();
    // The settings come from the JSON in the album column: "16x9" becomes 3 and cameraHeight
    // becomes ScreenHeight. The subtitle track -5 and the zoom 1.8 are not carried over but end as
    // -1.
    EXPECT_EQ(std::tuple(video.AspectRatio, video.ScreenHeight, video.FullScreenSBS, video.SubtitleTrack, video.VRZoom),
              std::tuple(3, 2, true, -1, -1.0f));
    // ZORVIX/hide comes from no old row; it is hidden in the test of the damaged file as well.
    EXPECT_THAT(FoldersWith(DBDirectoryTableColumn::HiddenFile),
                UnorderedElementsAre(InStorage("Secret"), InStorage("ZORVIX/hide")));
    // The network shortcut is left behind, and the local one loses its trailing slash.
    EXPECT_THAT(FoldersWith(DBDirectoryTableColumn::ShortCutFile), ElementsAre(InStorage("My Movies")));
    EXPECT_EQ(library->GetDirectoryStringColumn(InStorage("My Movies"), DBDirectoryTableColumn::ShortCutName),
              "My Movies");

    // Run a second time on the same old file, the import must not bring back what the user has
    // deleted since.
    library->DeleteVideo(InStorage("My Movies/a.mp4"));
    Run(file);
    EXPECT_FALSE(library->HasVideo(InStorage("My Movies/a.mp4")));
}

TEST_F(Import, TheLayoutOfVersion110) {
    // Must be set before Run, as it makes the import turn to the file of the 110 layout.
    PlayerPrefsSetting::SetHadUpdate_110_DB(true);
    const auto file = library.Data() / "db_zorvix.s3db";
    // Most columns of the first row hold a number of their own, so two columns swapped on the way
    // would show in the result.
    TestLibrary::Sql(R"(
        CREATE TABLE AllVideosDataTable (PathOrUrl TEXT PRIMARY KEY NOT NULL, FileSize INTEGER, Duration INTEGER,
            Width INTEGER, Height INTEGER, Framerate REAL, AspectRatio INTEGER, ScreenHeight INTEGER,
            ScreenRotate INTEGER, VRZoom REAL, Monoscopic BOOLEAN, ExchangeEye BOOLEAN, Offset3D REAL,
            FullScreenSBS BOOLEAN, AudioTrack INTEGER, SubtitleTrack INTEGER, LastProgressTime INTEGER,
            AutoRcgType INTEGER, RcgPriority INTEGER, UserSetType INTEGER, VideoPlayedTime INTEGER,
            VideoFavaritedTime INTEGER, VideoNotWork BOOLEAN);
        INSERT INTO AllVideosDataTable VALUES ('/storage/emulated/0/My Movies/a.mp4',
            5, 2, 3, 4, 5.5, 6, 7, 8, 9.5, 1, 0, 12.5, 1, 14, 15, 16, NULL, 4, 19, 20, 21, 1);
        INSERT INTO AllVideosDataTable (PathOrUrl, FileSize) VALUES ('/sdcard/My Movies/b.MKV', 6);)",
                     file);
    // Already in the new table, but without a file on the disk, so the clean-up after the import
    // has to remove it.
    library.Add(MakeRecord("/storage/emulated/0/left over.mp4"));
    Run(file);

    // Two values change on the way: AutoRcgType was NULL and arrives as 2, and VideoNotWork goes
    // from 1 to 0. The single line of output also shows that neither b.MKV nor the row added above
    // is left.
    EXPECT_EQ(library.Sql("SELECT Url, Duration, Width, Height, Framerate, AspectRatio, ScreenHeight, ScreenRotate,"
                          "VRZoom, Monoscopic, ExchangeEye, Offset3D, FullScreenSBS, AudioTrack, SubtitleTrack,"
                          "LastProgressTime, AutoRcgType, UserSetType, VideoPlayedTime, VideoFavaritedTime,"
                          "VideoNotWork FROM VideosDataTable"),
              InStorage("My Movies/a.mp4") + "|2|3|4|5.5|6|7|8|9.5|1|0|12.5|1|14|15|16|2|19|20|21|0");
}

TEST_F(Import, ADamagedOldFileIsLeftAsItIs) {
    const auto file = library.Data() / "db_zorvix_105";
    // Text of 5000 bytes has no SQLite header, so it cannot be opened as a database.
    WriteFile(file, std::string(5000, 'x'));
    Run(file);
    EXPECT_THAT(FoldersWith(DBDirectoryTableColumn::HiddenFile), ElementsAre(InStorage("ZORVIX/hide")));
}

}  // namespace
}  // namespace RidizuZO
