/*
 * Checks the records for videos, pictures and servers: the names they show, how one takes over the
 * values of another, when two count as the same, and which addresses and streams they offer. The
 * records are built in memory without the app. Only the identity test sets up a Scene, because
 * matching an address on a share needs the NetworkManager and its current device.
 */
#include <gmock/gmock.h>

#include "media/records/YoutubeRecords.h"
#include "shares/NetworkManager.h"
#include "support/TestLibrary.h"

namespace RidizuZO {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::Pair;

TEST(Records, OnlyAVideoFilesNameIsTidiedForShow) {
    // The ending goes, and the remaining dots and underscores become spaces. The leading dot of
    // .hidden starts no ending, so that name stays whole.
    EXPECT_EQ(MakeRecord("/s/a.b_c.mkv")->FormatedName, "a b c");
    EXPECT_EQ(MakeRecord("/s/.hidden")->FormatedName, " hidden");
    EXPECT_EQ(MakeRecord<LocalPictureFileInfo>("/s/a_b.jpg")->FormatedName, "a_b.jpg");
    EXPECT_EQ(MakeRecord<DLNAVideoFileInfo>("http://tv/a_b.mkv")->FormatedName, "a_b.mkv");
    // A title from YouTube stays as it is. In the next address youtube.com is only part of the
    // path, so Vol. 2 is treated as a file name and loses what follows the dot.
    EXPECT_EQ(MakeRecord<QuillcastVideoFileInfo>("https://m.youtube.com/Vol. 2")->FormatedName, "Vol. 2");
    EXPECT_EQ(MakeRecord<QuillcastVideoFileInfo>("http://pc/youtube.com/Vol. 2")->FormatedName, "Vol");

    const auto video = MakeRecord("/s/a.mkv");
    video->FormatedName = "A title";
    // Setting the same file name again must not overwrite a title given since.
    video->SetFileName("a.mkv");
    EXPECT_EQ(video->FormatedName, "A title");
}

TEST(Records, SetSkipsAbsentTextsAndCopiesEmptyOnes) {
    SMBVideoFileInfo listed;
    listed.Location = "share";
    listed.User = "me";
    listed.Password = "secret";
    listed.CustomThumbnailPath = "cover.png";
    listed.Monoscopic = true;
    SMBVideoFileInfo stored;
    stored.Password = "";
    stored.LastProgressTime = 90;

    // Location and User are absent in stored and so keep their values, while its empty Password
    // replaces the old one. Monoscopic is copied even when false, and an absent
    // CustomThumbnailPath clears the listed one.
    listed.Set(stored);
    EXPECT_EQ(std::tuple(listed.Location, listed.User, listed.Password), std::tuple("share", "me", ""));
    EXPECT_EQ(std::tuple(listed.LastProgressTime, listed.Monoscopic), std::tuple(90, false));
    EXPECT_FALSE(listed.CustomThumbnailPath);
}

TEST(Records, ALibraryChangeKeepsTheThumbnailThatTheServerOffers) {
    YoutubeVideoFileInfo listed;
    listed.ThumbnailPath = "http://127.0.0.1/a.jpg";
    YoutubeVideoFileInfo stored;  // As the library reads it back: it has no such address.
    stored.LastProgressTime = 12;

    listed.Set(stored);
    EXPECT_EQ(listed.ThumbnailPath, "http://127.0.0.1/a.jpg");
    EXPECT_EQ(listed.ThumbnailDownloadUrl().has_value(), true);
    EXPECT_EQ(listed.LastProgressTime, 12);

    // An address that the other record does have replaces the listed one.
    stored.ThumbnailPath = "http://127.0.0.1/b.jpg";
    listed.Set(stored);
    EXPECT_EQ(listed.ThumbnailPath, "http://127.0.0.1/b.jpg");
}

TEST(Records, APcsRecordAndItsDlnaFormAreSetFromEachOther) {
    const auto dlna = MakeRecord<DLNAVideoFileInfo>("http://pc/7");
    dlna->ServerItemID = "7";
    QuillcastVideoFileInfo onPc;
    onPc.VideoID = "v";

    DLNAVideoFileInfo back;
    back.Width = 1;
    // Until onPc has been set from a DLNA record, back takes nothing from it, as the unchanged
    // Width shows. Afterwards the item ID 7 reaches back by way of onPc, which still keeps its own
    // VideoID.
    back.Set(onPc);
    EXPECT_EQ(back.Width, 1);

    onPc.Set(*dlna);
    EXPECT_EQ(std::tuple(onPc.PathOrUrl, onPc.VideoType, onPc.VideoID),
              std::tuple("http://pc/7", VideoType::DLNA, "v"));
    back.Set(onPc);
    EXPECT_EQ(back.ServerItemID, "7");
}

TEST(Records, IdentityDependsOnTheSource) {
    // Gives a record another SortTime, so that the pairs below share a path but not a time. For a
    // local file that makes a different file; the Quillcast record goes by its path.
    const auto later = [](auto record) {
        record->SortTime = 1;
        return record;
    };
    EXPECT_FALSE(MakeRecord("/s/a")->IsSameAs(*later(MakeRecord("/s/a"))));
    EXPECT_TRUE(MakeRecord<QuillcastVideoFileInfo>("p/a")->IsSameAs(*later(MakeRecord<QuillcastVideoFileInfo>("p/a"))));

    Scene scene;
    NetworkManager& network = SceneObject::Create("Network").Add<NetworkManager>();
    const auto onShare = MakeRecord<SMBVideoFileInfo>("smb://v311/10.0.0.2/films/a.mp4");
    EXPECT_FALSE(onShare->IsSameAsPathOrUrl(onShare->PathOrUrl));
    network.SetCurDeviceInfo(MakeRecord<SMBDeviceInfo>("10.0.0.2"));
    EXPECT_TRUE(onShare->IsSameAsPathOrUrl("smb://v202/10.0.0.2/films/a.mp4"));
    EXPECT_FALSE(onShare->IsSameAsPathOrUrl("smb://v311/10.0.0.2/films/b.mp4"));
}

TEST(Records, TheScreensVRClasses) {
    std::vector<int> flat;
    LocalVideoFileInfo video;
    // The field itself is the loop variable, so each value from -1 to 22 is asked in turn. Note
    // that 11 breaks the step of three: it counts as VR.
    for (video.RcgTypeDefault = -1; video.RcgTypeDefault <= 22; ++video.RcgTypeDefault) {
        if (!video.IsVRVideo()) flat.push_back(video.RcgTypeDefault);
    }
    EXPECT_THAT(flat, ElementsAre(-1, 2, 5, 8, 14, 17, 20));
}

TEST(Records, PlayAddressesAreEscapedAsTheirServersExpect) {
    // A bare # would begin a fragment and cut the path short, so it becomes %23. EncodePath writes
    // a space as + and must therefore turn a real plus into %2B.
    EXPECT_EQ(MakeRecord<WebDavVideoFileInfo>("http://192.168.1.20:8080/dav/My Films/x#1.mkv")->GetPlayUrl(),
              "http://192.168.1.20:8080/dav/My%20Films/x%231.mkv");
    EXPECT_EQ(EncodePath("/Movies/a b+中%.mp4"), "/Movies/a+b%2B%E4%B8%AD%25.mp4");
    EXPECT_EQ(MakeRecord<USBVideoFileInfo>("USB://Gone_3/a.mp4")->GetPlayUrl(), "");
}

TEST(Records, AYoutubeVideoOffersTheFirstStreamOfEachLabel) {
    YoutubeVideoFileInfo video;
    // The label audio/webm occurs twice, and only its first address, 1, is offered. A caption's
    // label joins its language code and name with a comma.
    video.FormatDetailsList = std::make_shared<std::vector<FormatDetails>>(
        std::vector<FormatDetails>{{"1", "audio/webm"},
                                   {"2", "video/mp4"},
                                   {"3", "audio/mp4"},
                                   {"4", "audio/webm"},
                                   {"5", "caption_tracks", "en", "English"}});
    EXPECT_THAT(video.AudioUrlList(), ElementsAre(Pair("audio/webm", "1"), Pair("audio/mp4", "3")));
    EXPECT_THAT(video.SubtitleList(), ElementsAre(Pair("en,English", "5")));
}

TEST(Records, APinnedDlnaFolderIsFoundAgainFromItsMapText) {
    DLNADeviceInfo server;
    server.AddDLNAPath2ItemID("A", "7");
    server.AddDLNAPath2ItemID("A\\B", "9");
    // The text names each folder on the way, followed by its item ID: A has 7 and B has 9. The
    // empty path gives an empty name with the ID 0.
    const std::string mapText = server.GetDLNAPath2ItemIDMapStr("A\\B");
    EXPECT_EQ(mapText, "A\\7\\B\\9\\");
    EXPECT_EQ(server.GetDLNAPath2ItemIDMapStr(""), "\\0\\");

    const auto clone = Snapshot(server);
    // A snapshot does not carry the map, so the clone can learn the IDs only from the text.
    EXPECT_FALSE(clone->GetItemIDByDLNAPath("A\\B"));
    clone->AddDLNAPaths2ItemIDs(mapText);
    EXPECT_EQ(clone->GetItemIDByDLNAPath("A\\B"), "9");
}

}  // namespace
}  // namespace RidizuZO
