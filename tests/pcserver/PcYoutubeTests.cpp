/*
 * Browses the YouTube account of a peer that plays the PC and checks the folders, pages and videos
 * that come back. The tests start from Account, which browses the PC's root, and go deeper by
 * handing a found record to the next browse. The peer logs its requests and can be told to fail,
 * so the bodies sent are checked as well as the records received.
 */
#include "media/records/YoutubeRecords.h"
#include "pcserver/PcTestRig.h"

namespace RidizuZO {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::HasSubstr;

/// A PC with no shares and one YouTube account, "Ann", that has a channel.
class PcYoutube : public PcTest {
protected:
    std::shared_ptr<QuillcastNewDirectoryInfo> Account() {
        // A missing or mistyped account only records a failure here, so callers assert on the
        // pointer before they use it.
        const auto account = Named(Records(Run(NewQuillcastManager::Browse(Device(peer.Host())))), "Ann");
        EXPECT_TRUE(account && account->quillcastType == "youtube_data_node");
        return account;
    }

    static std::vector<std::string> Names(const RecordList& records) {
        std::vector<std::string> names;
        for (const auto& record : records) names.push_back(record->FileName());
        return names;
    }

    static std::shared_ptr<QuillcastNewDirectoryInfo> Named(const RecordList& records, const std::string& name) {
        for (const auto& record : records) {
            if (record->FileName() == name) return RecordCast<QuillcastNewDirectoryInfo>(record);
        }
        // Null means that no record has the name; the first match wins when several do.
        return nullptr;
    }

    // Has to be declared before peer, whose initializer takes its path: members are built in the
    // order of their declaration.
    TempFolder empty;
    PcPeer peer{{.shares = {{"/v", empty.Path()}}, .youtube = std::string(PC_PEERS) + "/youtube.json"}};
};

TEST_F(PcYoutube, AnAccountIsSevenFoldersAndItsChannelEighth) {
    const auto account = Account();
    ASSERT_TRUE(account);
    EXPECT_EQ(account->PathOrUrl, "ann@example.com");
    const RecordList folders = Records(Run(NewQuillcastManager::Browse(account)));
    EXPECT_THAT(Names(folders), ElementsAre("Home", "Subscription", "History", "Playlists", "Liked Videos",
                                            "Watch Later", "Subscribed Channels", "Your Channel"));
    const auto channel = Named(folders, "Your Channel");
    ASSERT_TRUE(channel);
    // The path is the account's path, "&&" and the folder's title; the channel's own id is kept
    // apart from it.
    EXPECT_EQ(std::tuple(channel->PathOrUrl, *channel->id), std::tuple("ann@example.com&&Your Channel", "UCann"));
    EXPECT_THAT(Names(Records(Run(NewQuillcastManager::Browse(channel)))), ElementsAre("Videos", "Playlists"));
    // Browsing the account and its channel leaves no directory in the library under either path,
    // unlike the videos of a playlist, which are stored.
    EXPECT_FALSE(library->GetDirectory(account->PathOrUrl));
    EXPECT_FALSE(library->GetDirectory(channel->PathOrUrl));

    // The videos member decides, even when it is empty.
    EXPECT_THAT(Records(Run(NewQuillcastManager::Browse(Named(folders, "Liked Videos")))), testing::IsEmpty());
}

TEST_F(PcYoutube, APageTokenGoesBackUnchangedAndAFailedPageCanBeAskedAgain) {
    const auto account = Account();
    ASSERT_TRUE(account);
    const auto playlists = Named(Records(Run(NewQuillcastManager::Browse(account))), "Playlists");
    ASSERT_TRUE(playlists);
    const Outcome first = Run(NewQuillcastManager::Browse(playlists));
    EXPECT_THAT(Names(Records(first)), ElementsAre("Sci-fi", "Docs"));
    ASSERT_TRUE(first.listing->nextPageToken);
    // The first page is asked for with no page_token member at all.
    EXPECT_THAT(peer.BodiesTo("/youtube/library").back(), testing::Not(HasSubstr("page_token")));

    // The rule serves for one request: the next browse fails, and the same call after it succeeds
    // with no further Control.
    peer.Control({{"fail", {{{"path", "/youtube/library"}, {"status", 500}}}}});
    EXPECT_NE(Run(NewQuillcastManager::Browse(playlists, first.listing->nextPageToken)).failure, "");
    const Outcome second = Run(NewQuillcastManager::Browse(playlists, first.listing->nextPageToken));
    EXPECT_THAT(Names(Records(second)), ElementsAre("Late night"));
    EXPECT_FALSE(second.listing->nextPageToken);
    // The token is a JSON object with a nested array, and the PC must get back the very text of
    // it, not a string or a rebuilt part.
    EXPECT_EQ(peer.BodiesTo("/youtube/library").back(),
              R"({"email":"ann@example.com","library_type":"playlist","page_token":{"continuation":"p2","n":[1,2]}})");
}

TEST_F(PcYoutube, APlaylistsVideosAreStoredAndTheirStreamsResolvedThroughThePc) {
    const auto account = Account();
    ASSERT_TRUE(account);
    const auto playlists = Named(Records(Run(NewQuillcastManager::Browse(account))), "Playlists");
    ASSERT_TRUE(playlists);
    const auto scifi = Named(Records(Run(NewQuillcastManager::Browse(playlists))), "Sci-fi");
    ASSERT_TRUE(scifi);
    EXPECT_EQ(scifi->PathOrUrl, "ann@example.com&&Playlists&&PL1");
    const RecordList videos = Records(Run(NewQuillcastManager::Browse(scifi)));
    ASSERT_EQ(videos.size(), 2u);
    const auto arrival = RecordCast<YoutubeVideoFileInfo>(videos[0]);
    // The path joins the PC's address, the account and the video id. GetDetailYoutubeInfoAsync
    // gets nothing but this path, so all three have to be in it.
    EXPECT_EQ(arrival->PathOrUrl, peer.Host() + "&&ann@example.com&&vid1");
    EXPECT_EQ(std::tuple(arrival->Duration, arrival->VideoType, *arrival->uploadDate),
              std::tuple(5999, VideoType::QuillcastYoutube, "20240102"));
    EXPECT_EQ(RecordCast<YoutubeVideoFileInfo>(videos[1])->Duration, 5);
    EXPECT_EQ(library.Sql("SELECT COUNT(*) FROM VideosDataTable"), "2");

    // One slot for each kind of result is enough, as one of the two videos resolves and the other
    // fails.
    auto resolved = std::make_shared<std::shared_ptr<YoutubeVideoFileInfo>>();
    auto failure = std::make_shared<std::string>();
    for (const auto& video : videos) {
        const Handle job = CoroutineManager::StartCoroutine(
            NewQuillcastManager::GetDetailYoutubeInfoAsync(video->PathOrUrl),
            {.onSucceed = [resolved](std::shared_ptr<YoutubeVideoFileInfo> found) { *resolved = std::move(found); },
             .onException = [failure](const std::exception& error) { *failure = error.what(); }});
        ASSERT_TRUE(Eventually([&] { return job.IsDone(); }));
    }
    ASSERT_TRUE(*resolved);
    // Only the stream with a web address reaches the player.
    ASSERT_EQ((*resolved)->FormatDetailsList->size(), 1u);
    EXPECT_EQ((*resolved)->FormatDetailsList->at(0).Url, "http://cdn.example/v1080.mp4");
    EXPECT_EQ(*failure, "playabilityStatus status error: Sign in");
}

}  // namespace
}  // namespace RidizuZO
