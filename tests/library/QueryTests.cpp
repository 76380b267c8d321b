/*
 * Checks what the library's queries return and what its writes leave behind: records built from
 * rows, folder listings, subtrees, the VR list, dependent rows and the search history. Records
 * mostly go in through Add and come back through the query under test. Sql works on the file
 * without the library's knowledge, which lets a test set up a row the library would not write or
 * find out whether a table was read. Many cases turn on how addresses compare: where a folder
 * ends, whether case counts and which characters are special in SQL.
 */
#include <gmock/gmock.h>

#include "library/sqlite/Connection.h"
#include "support/TestLibrary.h"

namespace RidizuZO {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

TEST(Queries, EveryColumnComesBackInItsField) {
    TestLibrary library;
    // Numeric columns mostly hold their own position, so a value that lands in the wrong field can
    // be told by its number.
    library.Sql(
        "INSERT INTO VideosDataTable VALUES ('u', 'a_b.mp4', '', 4, 5, 6, 7, 8.5, 'WebDav', 1, 'key', 'shown', 13, 14,"
        "15, 16.9, 17.5, 1, 0, 20.5, 1, 22, 23, 24, 25, 26, 27, 0, 1, 0, 31, 32, 33, 34, 35, 36, 37, 38)");
    const VideoPtr video = library->GetVideoMeta("u");
    ASSERT_TRUE(video && video->Is<WebDavVideoFileInfo>());
    const VideoFileInfo& v = *video;

    EXPECT_EQ(fmt::format("{} {} {} {}", v.FileName(), v.ConvertedVideoFileName, v.FormatedName, v.VideoType),
              "a_b.mp4 key shown WebDav");
    EXPECT_THAT((std::vector<int64_t>{v.FileSize, v.Duration, v.Width, v.Height, v.SortTime, v.AspectRatio,
                                      v.ScreenHeight, v.AudioTrack, v.SubtitleTrack, v.LastProgressTime,
                                      v.VideoPlayedTime, v.VideoFavouritedTime, v.VideoInsertTime}),
                ElementsAre(4, 5, 6, 7, 13, 14, 15, 22, 23, 24, 25, 26, 27));
    EXPECT_THAT((std::vector{v.AutoRcgType, v.UserSetType, v.RcgTypeDefault, v.RcgTypeSinglePic, v.RcgTypeMultiplePic,
                             v.RcgTypeWidthHeight, v.RcgTypeFileName, v.RcgTypeMetaInfo}),
                ElementsAre(31, 32, 33, 34, 35, 36, 37, 38));
    // ScreenRotate was stored as 16.9 and reads as 16, because the field is a whole number and the
    // fraction is cut off, not rounded.
    EXPECT_THAT((std::vector{v.Framerate, v.ScreenRotate, v.VRZoom, v.Offset3D}), ElementsAre(8.5, 16, 17.5, 20.5));
    EXPECT_THAT((std::vector{v.GoogleFish, v.Monoscopic, v.ExchangeEye, v.FullScreenSBS, v.ShortCutVideo, v.HiddenVideo,
                             v.VideoNotWork}),
                ElementsAre(true, true, false, true, false, true, false));
    EXPECT_FALSE(v.Location);
}

TEST(Queries, TheStoredSourceChoosesTheClass) {
    TestLibrary library;
    library.Add(MakeRecord("/s/v"));
    // Changes the source of the one stored row without the library and reads it anew, so the class
    // must follow from the column.
    const auto storedAs = [&](const std::string& source) {
        library.Sql("UPDATE VideosDataTable SET VideoType = '" + source + "'");
        return library->GetVideoMeta("/s/v");
    };
    EXPECT_TRUE(RecordCast<YoutubeVideoFileInfo>(storedAs("QuillcastYoutube")));
    EXPECT_TRUE(RecordCast<QuillcastNewVideoInfo>(storedAs("newQuillcast")));
    EXPECT_TRUE(RecordCast<LocalVideoFileInfo>(storedAs("nonsense")));
    // An unknown source falls back to a local video, but AirPlay yields no record. The listing
    // below depends on this being the last source set, since it must skip the row rather than
    // fail.
    EXPECT_FALSE(storedAs("AirPlay"));
    EXPECT_THAT(library->GetAllLoaclAndRemoteMedia(), IsEmpty());
}

TEST(Queries, ALocalFolderIsNamedByTheDiskAndGoesWithIt) {
    TestLibrary library;
    const std::string path = library.Storage() / "Films";
    const auto folder = MakeRecord<LocalDirectoryFileInfo>(path);
    folder->SetFileName("stale");
    folder->UIPos = 7;
    library.Add(folder);
    // The row is stored, but the folder is not on the disk yet, so it is not returned.
    EXPECT_FALSE(library->GetDirectory(path));

    std::filesystem::create_directory(path);
    const auto read = library->GetDirectory(path);
    ASSERT_TRUE(read);
    // Name and location are taken from the disk, which is why "stale" is gone, while the position
    // comes from the row.
    EXPECT_EQ(std::tuple(read->FileName(), read->Location, read->UIPos),
              std::tuple("Films", library.Storage().string(), 7));
}

TEST(Queries, UpdatingAFolderKeepsItsPinAndInsertingItDoesNot) {
    TestLibrary library;
    // The address has four parts split at "&&". The last is a path that may contain "&&" itself,
    // so splitting has to stop after the third separator to give D:/a&&b.
    const auto folder = library.Add(MakeRecord<QuillcastNewDirectoryInfo>("10.0.0.2&&7&&local_dir_node&&D:/a&&b"));
    // Goes straight to the table, so the record in hand does not know the pin; the update below
    // must therefore leave that column out.
    library->UpdateDirectoryStringColumn(folder->PathOrUrl, DBDirectoryTableColumn::ShortCutMap, "it's");
    folder->UIPos = 3;
    EXPECT_TRUE(library->UpdateDirectory(*folder));

    const auto read = RecordCast<QuillcastNewDirectoryInfo>(library->GetDirectory(folder->PathOrUrl));
    ASSERT_TRUE(read);
    EXPECT_EQ(std::tuple(*read->ip, *read->localfs_path, *read->shortCutMap),
              std::tuple("10.0.0.2", "D:/a&&b", "it's"));
    EXPECT_EQ(library->GetUIPos(folder->PathOrUrl), 3);

    // Inserting replaces the whole row, and the pin is lost with it. Use the update to keep what
    // the record does not hold.
    library->InsertDirectory(*folder);
    EXPECT_EQ(library->GetDirectoryStringColumn(folder->PathOrUrl, DBDirectoryTableColumn::ShortCutMap), "");
}

TEST(Queries, AListingHoldsWhatIsAtTheFolderInOrderOfKind) {
    TestLibrary library;
    for (const std::string root : {"/s/m", "smb://nas/m"}) {
        library.Add(MakeRecord<LocalPictureFileInfo>(root + "/a.jpg"));
        // The byte FF is not valid UTF-8 and sorts after every ordinary character, so it must
        // neither drop out of the range searched nor be altered on the way back.
        library.Add(MakeRecord(root + "/b\xFF.mp4"));
        library.Add(MakeRecord<SMBDirectoryInfo>(root + "/c"));
        library.Add(MakeRecord(root + "/c/deeper.mp4"));
        // The character 0 follows the slash directly in ASCII, so /s/m0/beside.mp4 sorts right
        // behind everything under /s/m/ and would slip in if the range ended one step late.
        library.Add(MakeRecord(root + "0/beside.mp4"));
        library->UpdateMediaMeta(*library.Add(MakeRecord(root + "/hidden.mp4")), DBMediaTableColumn::HiddenVideo, true);

        // Folders come first, then videos, then pictures. The file in /c lies one level too deep,
        // and the hidden one is left out until the next call asks for it, which makes four.
        EXPECT_THAT(AddressesOf(library->GetFileByPath(root, false)),
                    ElementsAre(root + "/c", root + "/b\xFF.mp4", root + "/a.jpg"));
        EXPECT_EQ(library->GetFileByPath(root, true).size(), 4u);
        EXPECT_THAT(library->GetVideoUrlByPath(root, VideoType::USB), IsEmpty());
    }
}

// A folder's files are looked up together, and where nothing is stored that begins as they all do, one look says so.
TEST(Queries, ManyAddressesAreLookedUpAtOnceWhateverTheyBeginWith) {
    TestLibrary library;
    // Two bytes FF at the end of a common beginning cannot be raised by one, so an upper bound for
    // "begins with" has to be found further left, at the x. The literals are split there because a
    // hex escape would swallow the digit that follows.
    for (const std::string url : {"http://h/F/a.mp4", "http://h/F/a",
                                  "x\xFF\xFF"
                                  "1.mp4",
                                  "b/2.mp4", "http://h/G/a.mp4"})
        library.Add(MakeRecord(url));
    // Returns those of the given addresses that are stored, in the order of the result's own
    // iteration.
    const auto found = [&](std::vector<std::string> urls) {
        std::vector<std::string> addresses;
        for (const auto& [url, record] : library->GetMediaMeta(urls, false)) addresses.push_back(url);
        return addresses;
    };
    EXPECT_THAT(found({"http://h/F/a.mp4", "http://h/F/b.mp4"}), ElementsAre("http://h/F/a.mp4"));
    // The stored address is all that the two have in common.
    EXPECT_THAT(found({"http://h/F/a", "http://h/F/a.mkv"}), ElementsAre("http://h/F/a"));
    EXPECT_THAT(found({"x\xFF\xFF"
                       "1.mp4",
                       "x\xFF\xFF"
                       "2.mp4"}),
                ElementsAre("x\xFF\xFF"
                            "1.mp4"));
    // These two share no beginning at all, so an empty common part must not be taken for "nothing
    // stored".
    EXPECT_THAT(found({"a/1.mp4", "b/2.mp4"}), ElementsAre("b/2.mp4"));
    EXPECT_THAT(found({"http://h/E/a.mp4", "http://h/E/b.mp4"}), IsEmpty());
    EXPECT_THAT(found({"http://h/F/", "http://h/F/b.mp4"}), IsEmpty());
}

TEST(Queries, SubtreesEndAtASlashAndOnlyNetworkOnesIgnoreCase) {
    struct Case {
        std::string folder;
        std::string address;
        bool isBelow;
    };
    // The underscore and the percent sign are wildcards in LIKE, so /s/a_b% must not take in
    // /s/axbc. Case is ignored for smb, where 中a also matches 中A, but not for local or USB
    // addresses. /s/moviesOld merely begins like /s/movies.
    const Case cases[] = {
        {"/s/movies", "/s/movies/a.mp4", true},        {"/s/movies", "/s/movies/x/y/a.mp4", true},
        {"/s/movies", "/s/Movies/x/a.mp4", false},     {"/s/movies", "/s/moviesOld/a.mp4", false},
        {"/s/a_b%", "/s/axbc/x/a.mp4", false},         {"USB://D_1/a", "USB://D_1/a/x/a.mp4", true},
        {"USB://D_1/a", "USB://D_1/A/x/a.mp4", false}, {"smb://n/中a", "smb://n/中A/x/a.mp4", true},
        {"smb://n/a_", "smb://n/ab/x/a.mp4", false},
    };
    TestLibrary library;
    for (const auto& [folder, address, isBelow] : cases) {
        library.Add(MakeRecord(address));
        // Hiding and deleting are checked against the same expectation, as both must agree on what
        // lies below a folder. Hiding comes first because the row may be gone afterwards.
        library->SetTreeHidden(folder, true);
        EXPECT_EQ(library->GetVideoMeta(address)->HiddenVideo, isBelow) << address;
        library->DeleteDirAndChildFile({folder});
        EXPECT_EQ(library->HasVideo(address), !isBelow) << address;
    }
}

TEST(Queries, TheVRListGoesByTheUsersChoiceAndElseByAnyRecogniser) {
    TestLibrary library;
    // The video is taken as auto because the calls pass pointers to different classes.
    const auto add = [&](auto video, int chosen, int byFrame, int byName) {
        video->UserSetType = chosen;
        video->RcgTypeDefault = byFrame;
        video->RcgTypeFileName = byName;
        library.Add(video);
    };
    // Here -1 means no verdict, 2 not VR, and 0 or 14 VR. /s/named has no choice by the user, so
    // the name's 0 is enough despite the frame's 2; /s/overruled stays out because the user chose
    // 2.
    add(MakeRecord("/s/named"), -1, 2, 0);
    add(MakeRecord("/s/chosen"), 14, 2, -1);
    add(MakeRecord("/s/overruled"), 2, 1, 1);
    add(MakeRecord("/s/unknown"), -1, -1, -1);
    add(MakeRecord<USBVideoFileInfo>("USB://D_1/vr"), 0, 0, 0);

    // The USB video is left out although its values would make it VR.
    EXPECT_THAT(AddressesOf(library->GetVRVideo(true)), UnorderedElementsAre("/s/named", "/s/chosen"));
    // Two videos have a choice that contradicts a recogniser: /s/chosen with 14 against 2 and
    // /s/overruled with 2 against 1.
    EXPECT_EQ(library->GetVideoPredictErrorsNum(), 2);
}

TEST(Queries, UndersizedVideosAreLookedForAgainOnlyAfterAWriteThatCouldMakeOne) {
    TestLibrary library;
    const auto video = library.Add(MakeRecord("/s/a.mp4"));
    EXPECT_THAT(library->GetInvalidSizeVideosUrl(), IsEmpty());

    // The shell writes behind our back, which shows whether the table is read.
    library.Sql("UPDATE VideosDataTable SET FileSize = 1");
    library.Add(MakeRecord("/s/b.mp4"));
    // The size of a.mp4 is 1 in the file by now, so an empty answer proves that adding a video of
    // normal size caused no new look.
    EXPECT_THAT(library->GetInvalidSizeVideosUrl(), IsEmpty());

    // The limit lies here: 4096 bytes still count as undersized, 4097 no longer do.
    video->FileSize = 4096;
    // Four ways to store a small size; each must make the library look again. A new method that
    // writes FileSize needs the same effect and belongs in this list.
    const std::function<void()> writes[] = {
        [&] { library->InsertVideoMeta(*video); },
        [&] { library->InsertVideoMeta(std::vector<VideoPtr>{video}); },
        [&] { library->UpdateVideoMeta("/s/a.mp4", DBVideoTableColumn::FileSize, 0); },
        [&] { library->UpdateMediaColumns(*video, {"FileSize"}); },
    };
    for (const auto& write : writes) {
        write();
        EXPECT_THAT(library->GetInvalidSizeVideosUrl(), ElementsAre("/s/a.mp4"));
        // Asked twice, because a look that found something must not be remembered as "none".
        EXPECT_THAT(library->GetInvalidSizeVideosUrl(), ElementsAre("/s/a.mp4"));
        // Repairs the row, so the next write starts again from a library that has found nothing.
        library->UpdateVideoMeta("/s/a.mp4", DBVideoTableColumn::FileSize, 4097);
        EXPECT_THAT(library->GetInvalidSizeVideosUrl(), IsEmpty());
    }
}

TEST(Queries, WhatBelongsToAVideoNeedsItsRowAndGoesWithIt) {
    TestLibrary library;
    const std::vector<uint8_t> bytes{1, 2};
    // Without a row for the video the foreign key refuses the cover, so the video has to be stored
    // first.
    EXPECT_THROW(library->InsertOrReplaceCustomThumbnail("/s/a.mp4", bytes), SqlError);

    const auto video = library.Add(MakeRecord("/s/a.mp4"));
    library->InsertOrReplaceCustomThumbnail("/s/a.mp4", bytes);
    library->InsertVideoSubtitleTrack("/s/a.mp4", {"a.srt", "a.srt", "b.srt"});
    // a.srt is already a subtitle of this video and does not turn up among its audio tracks.
    library->InsertVideoAudioTrack("/s/a.mp4", {"a.srt", "a.aac"});
    library->UpdateVideoPredict(*video);
    EXPECT_THAT(library->SelectVideoSubtitleTrack("/s/a.mp4"), ElementsAre("a.srt", "b.srt"));
    EXPECT_THAT(library->SelectVideoAudioTrack("/s/a.mp4"), ElementsAre("a.aac"));

    // Storing a video again replaces its row, and everything that refers to the old one goes too:
    // cover, tracks and place in the folder. Callers who want to keep these must update instead.
    library->InsertVideoMeta(*video);
    EXPECT_FALSE(library->GetVideoHasCustomThumbnail("/s/a.mp4"));
    EXPECT_THAT(library->SelectVideoSubtitleTrack("/s/a.mp4"), IsEmpty());
    EXPECT_THAT(library->GetFileByPath("/s", true), IsEmpty());
}

TEST(Queries, ABatchOfMembershipsIsStoredWholeOrNotAtAll) {
    TestLibrary library;
    const auto stored = MakeRecord("/s/a.mp4");
    library->InsertVideoMeta(*stored);

    // The first record alone would be accepted. The second has no row, so the whole batch is
    // rolled back and the listing stays empty.
    EXPECT_THROW(library->InsertFileLocation({stored, MakeRecord("/s/without a row.mp4")}), SqlError);
    EXPECT_THAT(library->GetFileByPath("/s", true), IsEmpty());
    // A drive and a null pointer are passed over without an error; false says that nothing was
    // stored, as it does for the repeated membership below.
    EXPECT_FALSE(library->InsertFileLocation({std::make_shared<HardDriveFileInfo>("D:\\"), nullptr}));
    EXPECT_TRUE(library->InsertFileLocation({stored}));
    EXPECT_FALSE(library->InsertFileLocation({stored}));
}

TEST(Queries, SearchesAreSuggestedByTheirStartNewestFirst) {
    TestLibrary library;
    // "Cat videos" comes twice; the repetition makes no second entry but moves it to the newest
    // place.
    for (const char* text : {"Cat videos", "scan", "cars", "50% off", "500 things", "Cat videos"}) {
        library->InsertSearchStr(text);
    }
    // Case is ignored, and "scan" does not count because it merely contains the text.
    EXPECT_THAT(library->GetRelatedSearchHistory("ca", 4), ElementsAre("Cat videos", "cars"));
    // The percent sign is taken literally; as a wildcard it would also bring up "500 things".
    EXPECT_THAT(library->GetRelatedSearchHistory("50%", 4), ElementsAre("50% off"));
    EXPECT_THAT(library->GetRelatedSearchHistory("", 2), ElementsAre("Cat videos", "500 things"));
    // Deleting, unlike looking up, needs the exact case, so nothing is removed here.
    EXPECT_FALSE(library->DeleteSearchStr("cat videos"));
}

}  // namespace
}  // namespace RidizuZO
