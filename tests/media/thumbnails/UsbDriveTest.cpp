/*
 * Checks that listing a folder of an attached drive brings the library in step with the disk
 * without losing what the user chose. A temporary folder plays the drive; the fixture creates it,
 * asks for permission and pumps frames until the plugin reports success. The tests then change,
 * remove or move files between listings and compare the rows that are left.
 */
#include <cstdlib>

#include "media/thumbnails/ThumbnailFixture.h"
#include "media/usb/UsbDrivePlugin.h"
#include "platform/net/HttpClient.h"

namespace RidizuZO {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

class UsbDrive : public ThumbnailFixture {
protected:
    UsbDrive() {
        fs::create_directories(drive / "Movies/Extras");
        setenv("ZORVIX_VOLUMES", drive.parent_path().c_str(), 1);
        // Subscribed before permission is asked for, so that the first status, PENDING, is
        // recorded too.
        usb.OnUsbStatusChanged.Subscribe(&usb, [this](UsbDriveStatus status) { statuses.push_back(status); });
        usb.AndroidPlugin_GetUsbPermission();
        EXPECT_TRUE(Until([&] { return usb.usbDriveStatus() == UsbDriveStatus::SUCCESS; }));
    }

    /// Has the folder "Movies" listed, and gives the names that the library then has in it.
    std::vector<std::string> ListMovies() {
        usb.AndroidPlugin_GetUsbFileByDirectory("/Movies", 1, "/DATA_1/Movies");
        // The folder must count as being browsed as soon as the call returns; otherwise the next
        // wait could end before the listing had begun.
        EXPECT_TRUE(usb.IsBrowseing("/DATA_1/Movies"));
        EXPECT_TRUE(Until([&] { return !usb.IsBrowseing("/DATA_1/Movies"); }));
        std::vector<std::string> names;
        for (const RecordPtr& record : library.GetFileByPath("USB://DATA_1/Movies", true))
            names.push_back(record->FileName());
        return names;
    }

    void Put(const std::string& name, std::size_t bytes) {
        test::WriteFile(drive / "Movies" / name, std::string(bytes, 'x'));
    }

    const fs::path drive = root / "attached/DATA";
    UsbDrivePlugin& usb = managers.Add<UsbDrivePlugin>();
    std::vector<UsbDriveStatus> statuses;
};

TEST_F(UsbDrive, ListingKeepsTheLibraryInStepAndTheUsersChoices) {
    const DirectoryPtr partition = usb.PartitionMap().at(1).Info;
    EXPECT_EQ(std::tie(partition->PathOrUrl, partition->FormatedName), std::tuple("USB://DATA_1", "DATA"));
    Put("a_LR_180.mp4", 4096);
    Put("gone.mp4", 4096);
    // One byte short of the 4096 that a video needs to be listed. Pictures have no such floor, as
    // the one byte of tiny.jpg shows.
    Put("small.mp4", 4095);
    Put(".hidden.mp4", 4096);
    Put("tiny.jpg", 1);
    Put("notes.doc", 1);
    EXPECT_THAT(ListMovies(), UnorderedElementsAre("Extras", "a_LR_180.mp4", "gone.mp4", "tiny.jpg"));

    const std::string url = "USB://DATA_1/Movies/a_LR_180.mp4";
    EXPECT_EQ(library.GetVideoMeta(url)->RcgTypeFileName, 3);
    library.UpdateVideoMeta(url, DBVideoTableColumn::UserSetType, 7);
    // "Extras" is still empty, which is what lets a plain remove delete it.
    for (const char* name : {"gone.mp4", "tiny.jpg", "Extras"}) fs::remove(drive / "Movies" / name);
    EXPECT_THAT(ListMovies(), ElementsAre("a_LR_180.mp4"));
    EXPECT_EQ(library.GetVideoMeta(url)->UserSetType, 7);
}

TEST_F(UsbDrive, ServesVideosAndSubtitlesWhateverTheirNames) {
    test::Ffmpeg("-f lavfi -i testsrc2=d=2", drive / "Movies/C++ 100% #1.mp4");
    test::WriteFile(drive / "Movies/C++ 100% #1.srt", "cues");
    ListMovies();
    // The second listing must not add the subtitle again; exactly one is expected below.
    ListMovies();

    const std::string url = "USB://DATA_1/Movies/C++ 100% #1.mp4";
    const UrlList subtitles = library.SelectVideoSubtitleTrack(url);
    ASSERT_EQ(subtitles.size(), 1);
    // The name holds a space, a plus, a percent and a number sign, so the address only works if it
    // is escaped when made and unescaped when served.
    EXPECT_EQ(HttpClient().Get(subtitles[0]).body, "cues");
    videos.StartGetVideoInfoMeta(*library.GetVideoMeta(url));
    EXPECT_TRUE(Until([&] { return library.GetVideoMeta(url)->Duration == 2; }));
}

TEST_F(UsbDrive, PulledDuringAListingLosesNoRows) {
    Put("a.mp4", 4096);
    ListMovies();
    // Moving the folder away stands for pulling the drive. The listing then finds nothing to read,
    // which must not be taken for an empty folder whose rows can go.
    fs::rename(drive, root / "in a pocket");
    EXPECT_THAT(ListMovies(), UnorderedElementsAre("Extras", "a.mp4"));
    EXPECT_THAT(statuses, ElementsAre(UsbDriveStatus::PENDING, UsbDriveStatus::SUCCESS, UsbDriveStatus::DETACH));
    EXPECT_EQ(library.GetVideoMeta("USB://DATA_1/Movies/a.mp4")->GetPlayUrl(), "");
}

}  // namespace
}  // namespace RidizuZO
