/*
 * Scans real files and checks what the library holds afterwards: which files are taken, which
 * settings survive, how links are followed and how marker files hide folders. Tests lay out files
 * with Put, scan with Walk or Open, and mostly read the result through Media. Walk covers the
 * whole storage and Open a single folder, and both wait for the scan to end, so the library can be
 * read straight after them.
 */
#include "media/scan/LocalScan.h"

#include <gmock/gmock.h>

#include "media/folders/HiddenMarkers.h"
#include "media/thumbnails/VideoInfoToolManager.h"
#include "support/TestLibrary.h"

namespace RidizuZO {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;
namespace fs = std::filesystem;

// A video one byte smaller is passed over, as small.mp4 shows below. Pictures have no such limit:
// x/tiny.jpg is taken with a single byte.
constexpr size_t SmallestVideo = 131'072;

class Scan : public testing::Test {
protected:
    Scan() { CoroutineManager::Initial(); }
    // Members are destroyed after this body has run, so the library and its storage still exist
    // during Final.
    ~Scan() override { CoroutineManager::Final(); }

    std::string At(const std::string& path) const { return library.Storage() / path; }
    void Put(const std::string& path, size_t size = SmallestVideo) const {
        WriteFile(At(path), std::string(size, 'x'));
    }

    void Walk() {
        LocalScan::StartAllVideoFileTask();
        ASSERT_TRUE(Eventually([] { return !LocalScan::IsWalking(); }));
    }

    void Open(const std::string& folder) {
        const Handle scan = LocalScan::StartLocalDirectoryTask(At(folder));
        ASSERT_TRUE(Eventually([&] { return scan.IsDone(); }));
    }

    /// Sorted, and relative to the storage.
    std::vector<std::string> Media(bool hasHidden = true) const {
        auto paths = AddressesOf(library->GetAllMediaMeta(hasHidden));
        // The path from At("") ends in a slash, so what remains starts with the first name, as in
        // x/tiny.jpg.
        for (std::string& path : paths) path.erase(0, At("").size());
        std::ranges::sort(paths);
        return paths;
    }

    TestLibrary library;
};

TEST_F(Scan, TakesVideosAndPicturesAndLeavesSystemFoldersUntilTheyAreOpened) {
    // The odd cases are an ending in capitals, a name that is not valid UTF-8, a video's ending
    // that is not the last one, and DCIM at two depths. The walk leaves out only the DCIM at the
    // top; x/DCIM is entered.
    for (const char* path : {"a.MKV", "x/y/\xFF\xFE.mp4", "b.mp4.part", "notes.txt", "DCIM/c.mp4", "x/DCIM/d.mp4"})
        Put(path);
    Put("small.mp4", SmallestVideo - 1);
    Put("x/tiny.jpg", 1);
    // A folder named like a video must be entered and not stored as a file.
    Put("folder.mp4/trip_LR_180.mp4");
    Walk();

    EXPECT_THAT(Media(),
                ElementsAre("a.MKV", "folder.mp4/trip_LR_180.mp4", "x/DCIM/d.mp4", "x/tiny.jpg", "x/y/\xFF\xFE.mp4"));
    EXPECT_THAT(AddressesOf(library->GetFileByPath(At("x"), true)),
                ElementsAre(At("x/DCIM"), At("x/y"), At("x/tiny.jpg")));
    EXPECT_EQ(library->GetVideoMeta(At("folder.mp4/trip_LR_180.mp4"))->RcgTypeFileName, 3);

    Open("DCIM");
    EXPECT_TRUE(library->HasVideo(At("DCIM/c.mp4")));
}

TEST_F(Scan, KeepsSettingsOfUnchangedFilesAndDropsWhatHasGone) {
    // The folders movies and Movies differ only in case. Removing the first must not take the
    // records of the second.
    for (const char* path : {"same.mp4", "grown.mp4", "gone.mp4", "gone.png", "movies/x/a.mp4", "Movies/x/a.mp4"})
        Put(path);
    Walk();
    for (const char* path : {"same.mp4", "grown.mp4"})
        library->UpdateVideoMeta(At(path), DBVideoTableColumn::UserSetType, 4);
    const auto empty = MakeRecord<SMBVideoFileInfo>("smb://nas/empty.mp4");
    empty->FileSize = 4096;
    library.Add(empty);

    // One byte more makes this a changed file, so its setting falls back to -1, while same.mp4
    // keeps its 4.
    Put("grown.mp4", SmallestVideo + 1);
    for (const char* path : {"gone.mp4", "gone.png", "movies"}) fs::remove_all(At(path));
    Walk();

    EXPECT_THAT(Media(), ElementsAre("Movies/x/a.mp4", "grown.mp4", "same.mp4"));
    EXPECT_EQ(library->GetVideoMeta(At("same.mp4"))->UserSetType, 4);
    EXPECT_EQ(library->GetVideoMeta(At("grown.mp4"))->UserSetType, -1);
    // Only videos directly in the folder are counted, so Movies/x/a.mp4 is not among the two.
    EXPECT_THAT(library->GetVideoUrlByPath(library.Storage().string(), VideoType::Local), testing::SizeIs(2));
    EXPECT_FALSE(library->HasVideo(empty->PathOrUrl));
}

TEST_F(Scan, KeepsSettingsInAFolderOfMoreFilesThanOneReadOfTheLibraryTakes) {
    constexpr int Files = 1'200;
    for (int file = 0; file < Files; ++file) Put(fmt::format("many/{:04}.mp4", file));
    Walk();
    // These are the first and the last file and the two on either side of the five hundredth. A
    // file missed where one read ends and the next begins would be taken for a new one and lose
    // its 4. File 0501 is never set and shows that the value does not spread.
    const std::vector<std::string> chosen = {"many/0000.mp4", "many/0499.mp4", "many/0500.mp4", "many/1199.mp4"};
    for (const std::string& path : chosen) library->UpdateVideoMeta(At(path), DBVideoTableColumn::UserSetType, 4);

    Walk();
    EXPECT_THAT(library->GetVideoUrlByPath(At("many"), VideoType::Local), testing::SizeIs(Files));
    for (const std::string& path : chosen) EXPECT_EQ(library->GetVideoMeta(At(path))->UserSetType, 4) << path;
    EXPECT_EQ(library->GetVideoMeta(At("many/0501.mp4"))->UserSetType, -1);
}

TEST_F(Scan, AFolderNewToTheLibraryIsStoredBesideTheOnesThatItHeld) {
    // A space sorts before a slash, so in plain text order "a b" falls between a and a/old. The
    // tree of a is thus no unbroken run of names, and the second walk must still leave the setting
    // of y.mp4 alone.
    for (const char* path : {"a/old/x.mp4", "a b/y.mp4"}) Put(path);
    Walk();
    library->UpdateVideoMeta(At("a b/y.mp4"), DBVideoTableColumn::UserSetType, 4);

    fs::remove_all(At("a/old"));
    for (const char* path : {"a/new/z.mp4", "a/new/deeper/w.mp4"}) Put(path);
    Walk();

    EXPECT_THAT(Media(), ElementsAre("a b/y.mp4", "a/new/deeper/w.mp4", "a/new/z.mp4"));
    EXPECT_THAT(AddressesOf(library->GetFileByPath(At("a"), true)), ElementsAre(At("a/new")));
    EXPECT_THAT(AddressesOf(library->GetFileByPath(At("a/new"), true)),
                ElementsAre(At("a/new/deeper"), At("a/new/z.mp4")));
    EXPECT_EQ(library->GetVideoMeta(At("a b/y.mp4"))->UserSetType, 4);
}

// The home shows the newest first, and its first page comes right as soon as the newest folders are in.
TEST_F(Scan, AWalkEntersTheFoldersChangedLastFirst) {
    // Each number is the age of the folder with that index: f2 is 0 days old, f4 is 1 and f1 is 7,
    // which gives the order f2, f4, f6, f0, f7, f3, f5, f1.
    constexpr std::array DaysOld = {3, 7, 0, 5, 1, 6, 2, 4};
    const auto now = fs::file_time_type::clock::now();
    for (size_t folder = 0; folder < DaysOld.size(); ++folder) {
        Put(fmt::format("f{}/a.mp4", folder));
        // The time is set after the file is in, because creating a file renews the time of its
        // folder.
        fs::last_write_time(At(fmt::format("f{}", folder)), now - std::chrono::hours(24 * DaysOld[folder]));
    }
    Walk();

    // Rows come back in the order in which they were inserted, which shows the order of the walk.
    std::string stored = library.Sql(fmt::format("SELECT Url FROM {} ORDER BY rowid", ConstValue::VideoTableName));
    std::erase(stored, '\n');
    EXPECT_EQ(
        stored,
        fmt::format("{0}/f2/a.mp4{0}/f4/a.mp4{0}/f6/a.mp4{0}/f0/a.mp4{0}/f7/a.mp4{0}/f3/a.mp4{0}/f5/a.mp4{0}/f1/a.mp4",
                    library.Storage().string()));
}

TEST_F(Scan, WhatCannotBeExaminedHasNotGone) {
    Put("films/a.mp4");
    Walk();
    fs::remove_all(At("films"));
    // The link points to itself, so following it ends in an error and not in the answer that
    // nothing is there. Neither scan may take that as proof that the film has gone, and its record
    // stays.
    fs::create_symlink("films", At("films"));
    Walk();
    Open("films");
    EXPECT_THAT(Media(), ElementsAre("films/a.mp4"));
}

TEST_F(Scan, FollowsLinksButEntersEachFolderOnce) {
    const TempFolder elsewhere;
    WriteFile(elsewhere / "far.mp4", std::string(SmallestVideo, 'x'));
    Put("x/y/near.mp4");
    fs::create_symlink(elsewhere.Path(), At("disk"));
    // This link leads back into its own folder, and x/y/loop leads up to the storage, so a walk
    // that forgot where it had been would go round in circles. The film behind "short cut" is
    // listed once, under x/y, and broken.mp4 has a video's name but no file behind it.
    fs::create_symlink(elsewhere.Path(), elsewhere / "itself");
    fs::create_symlink(library.Storage(), At("x/y/loop"));
    fs::create_symlink(At("x/y"), At("short cut"));
    fs::create_symlink("nowhere", At("broken.mp4"));
    Walk();

    EXPECT_THAT(Media(), ElementsAre("disk/far.mp4", "x/y/near.mp4"));
}

TEST_F(Scan, MarkersOnTheDiskDecideWhatIsHidden) {
    for (const char* path : {"open.mp4", "private/a.mp4", "private/x/b.jpg"}) Put(path);
    Walk();
    EXPECT_TRUE(fs::exists(At("ZORVIX/hide/.zorvix")));

    // The marker is an empty file; its presence alone hides the folder.
    Put("private/.zorvix", 0);
    Put("private/x/new.mp4");
    Put("ZORVIX/hide/c.mp4");
    // Only the inner folder is opened, yet the marker in its parent must already make the new file
    // hidden.
    Open("private/x");
    EXPECT_TRUE(library->GetVideoMeta(At("private/x/new.mp4"))->HiddenVideo);
    Walk();
    EXPECT_THAT(Media(false), ElementsAre("open.mp4"));
    EXPECT_THAT(AddressesOf(library->GetDirectoryByPath(library.Storage().string(), false)), ElementsAre(At("ZORVIX")));
    EXPECT_TRUE(fs::exists(At("private/.nomedia")));

    // At start-up the library restores lost markers; while the app runs, the disk has the last word.
    fs::remove(At("private/.zorvix"));
    Walk();
    EXPECT_THAT(Media(false), ElementsAre("open.mp4"));
    // The walk has put the marker back, so it is removed once more. This time the storage is
    // opened instead of walked, and the library follows the disk, down to the files in private/x.
    // The video in ZORVIX/hide stays hidden by its own marker.
    fs::remove(At("private/.zorvix"));
    const Handle root = LocalScan::StartLocalDirectoryTask(library.Storage());
    ASSERT_TRUE(Eventually([&] { return root.IsDone(); }));
    EXPECT_THAT(Media(false), ElementsAre("open.mp4", "private/a.mp4", "private/x/b.jpg", "private/x/new.mp4"));
}

TEST_F(Scan, AVideoImportedIntoAHiddenFolderIsHiddenToo) {
    Put("private/a.mp4");
    // The video goes in without being marked as hidden, and the disk holds no marker. After the
    // walk the hidden state of its folder must have reached it.
    library.Add(std::make_shared<LocalVideoFileInfo>(At("private/a.mp4")));
    const auto folder = std::make_shared<LocalDirectoryFileInfo>(At("private"));
    folder->HiddenFile = true;
    library.Add(folder);
    Walk();
    EXPECT_THAT(Media(false), IsEmpty());
}

TEST_F(Scan, HidingAFolderTakesOverTheTreesInsideIt) {
    // The name outer2 begins like outer, but it is a separate folder and must stay on show.
    for (const char* path : {"outer/a.mp4", "outer/x/inner/b.mp4", "outer2/c.mp4"}) Put(path);
    Put("outer/x/inner/.zorvix", 0);
    Walk();

    HiddenMarkers::SetHidden(At("outer"), true);
    EXPECT_THAT(Media(false), ElementsAre("outer2/c.mp4"));
    // The outer folder now covers the inner one. Had the inner marker stayed, b.mp4 would remain
    // hidden after outer is shown again.
    EXPECT_FALSE(fs::exists(At("outer/x/inner/.zorvix")));

    HiddenMarkers::SetHidden(At("outer"), false);
    Walk();
    EXPECT_EQ(Media(false).size(), 3u);
    // Showing the folder again must leave no dot file anywhere in its tree.
    EXPECT_EQ(Shell("find " + Quote(At("outer")) + " -name '.*'"), "");
}

TEST_F(Scan, AHiddenStorageStaysHiddenAtTheNextStart) {
    Put("x/a.mp4");
    Walk();
    HiddenMarkers::SetHidden(library.Storage(), true);
    Walk();
    EXPECT_THAT(Media(false), IsEmpty());
}

TEST_F(Scan, ANewPictureBecomesTheCoverOfTheVideosOfItsName) {
    auto& thumbnails = SceneObject::Create("Thumbnails").Add<VideoInfoToolManager>();
    for (const char* path : {"film.mp4", "film.mkv", "other.mp4"}) Put(path);
    Ffmpeg("-f lavfi -i color=red:s=64x36 -frames:v 1", At("film.jpg"));
    Walk();
    // One picture serves both videos named film, whatever their endings.
    EXPECT_TRUE(library->GetVideoHasCustomThumbnail(At("film.mp4")));
    EXPECT_TRUE(library->GetVideoHasCustomThumbnail(At("film.mkv")));

    // With this off, a new picture is still stored in the library but does not become a cover.
    thumbnails.IsAllowGetTumbnail = false;
    fs::copy(At("film.jpg"), At("other.jpg"));
    Walk();
    EXPECT_TRUE(library->HasPicture(At("other.jpg")));
    EXPECT_FALSE(library->GetVideoHasCustomThumbnail(At("other.mp4")));
}

}  // namespace
}  // namespace RidizuZO
