/*
 * Runs the YouTube lists in the whole app against a local fixture server and checks both the tiles
 * shown and the requests made. A test fills the fixture's replies before Run; inside, it waits for
 * a login state, opens a channel, takes its FileScrollView with ListOf and polls with Until,
 * because answers arrive later than clicks. Replies are keyed by request, and a list of pages is
 * handed out one page per request. The recorded requests show what the tiles cannot, such as a
 * page asked for twice or not at all.
 */
#include "browser/ScrollViewManager.h"
#include "library/DataBaseManager.h"
#include "platform/net/FileServer.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/RectTransform.h"
#include "platform/ui/text/Localization.h"
#include "shell/MainProcedure.h"
#include "shell/widgets/BreadcrumbTrail.h"
#include "shell/widgets/SpriteButton.h"
#include "support/Process.h"
#include "textentry/ZorVixKeyboardManager.h"
#include "youtube/SearchContentManager.h"
#include "youtube/YoutubeManager.h"
#include "youtube/YoutubeRig.h"
#include "youtube/views/YouTubeViews.h"

namespace test {
namespace {

using nlohmann::json;
using State = YouTubeLoginState;

// The reply for a login that succeeds without waiting for the user. Tests that leave out "login"
// start in the state NotLogin instead.
json SignedInAtOnce() {
    return {{"userCode", "ABCD-EFGH"}, {"verificationUrl", "https://www.google.com/device"}, {"signedInAfter", 0}};
}

// Follows a feed through all its pages. The first has 21 entries and loses the live one, which
// leaves 20; the second brings 9 new videos and a repeat of "v0", which makes 29; the third is
// empty and marks the end.
TEST(YoutubeLists, PagesOf20And10And0Give29TilesInThreeRequests) {
    YoutubeRig rig;
    json first = YoutubeFixture::Videos(0, 20);
    // View counts come as display text; the separators and the word have to be dropped to give
    // 1234567.
    first[0]["view_count"] = "1,234,567 views";
    first.push_back(YoutubeFixture::Video("live"));
    first.back()["is_live"] = true;
    json second = YoutubeFixture::Videos(20, 9);
    second.push_back(YoutubeFixture::Video("v0"));  // Repeats the first page.
    rig.fixture.replies = {{"login", SignedInAtOnce()}, {"lists", {{"getHomeFeeds", {first, second, json::array()}}}}};
    rig.Run([&](App& app) {
        WaitForLoginState(app, State::SUCCESS);
        app.Advance(1);  // The change of state reaches the lists on the main thread, and reloads a list that shows.
        app.Click("ChannelYoutube");
        FileScrollView& list = ListOf(ScrollViewType::YoutubeHome);
        // Waits for the first page alone, so the checks below see the list before any scrolling
        // adds to it.
        ASSERT_TRUE(app.Until([&] { return list.GetNeedShowListCount() == 20; }));
        const auto video = RecordCast<YoutubeVideoFileInfo>(list.GetFileInfoFromCurrentFileList("v0"));
        EXPECT_EQ(video->viewCount, 1234567);
        EXPECT_EQ(video->Duration, 90);
        // A live entry is left out of the list altogether, so looking it up by its id gives null.
        EXPECT_EQ(list.GetFileInfoFromCurrentFileList("live"), nullptr);

        // The count reaches 29 before the empty third page is answered, so the number of requests
        // and the end of loading are part of the condition too.
        const auto isAtTheEnd = [&] {
            return list.GetNeedShowListCount() == 29 && rig.fixture.RequestsOf("/getHomeFeedsNext").size() == 2 &&
                   !list.IsLoading();
        };
        ASSERT_TRUE(ScrollDownUntil(app, list, isAtTheEnd)) << list.GetNeedShowListCount();
        // Leaves the bottom and comes back to it, which is what asks for another page while there
        // may be one. After an empty page it must ask for nothing.
        app.PushStick({0, 1}, 0.5);
        app.PushStick({0, -1}, 1.5);
        app.Advance(1);
        // RequestsOf goes by the whole path: the first page counts here and the two following
        // pages only under "/getHomeFeedsNext".
        EXPECT_EQ(rig.fixture.RequestsOf("/getHomeFeeds").size(), 1u);
        EXPECT_EQ(rig.fixture.RequestsOf("/getHomeFeedsNext").size(), 2u);
        EXPECT_EQ(list.GetNeedShowListCount(), 29);
    });
}

// Ten videos end in a row that is not full. While the next page is on its way the list holds back
// the last two and shows 8 above the loading sign; once that page proves empty, all 10 show again.
TEST(YoutubeLists, WhileAPageLoadsAtTheBottomWholeRowsShowAndAnEmptyLastPageBringsTheRestBack) {
    YoutubeRig rig;
    // The delay is in milliseconds and keeps the next page open long enough to look at the list in
    // between.
    rig.fixture.replies = {{"login", SignedInAtOnce()},
                           {"delays", {{"getHomeFeedsNext", 3000}}},
                           {"lists", {{"getHomeFeeds", {YoutubeFixture::Videos(0, 10), json::array()}}}}};
    rig.Run([&](App& app) {
        WaitForLoginState(app, State::SUCCESS);
        app.Advance(1);
        app.Click("ChannelYoutube");
        FileScrollView& list = ListOf(ScrollViewType::YoutubeHome);
        // Nothing scrolls here: ten tiles are few enough that the list asks for its next page by
        // itself.
        ASSERT_TRUE(app.Until([&] { return rig.fixture.RequestsOf("/getHomeFeedsNext").size() == 1; }));
        EXPECT_TRUE(app.Until([&] { return list.GetNeedShowListCount() == 8; })) << list.GetNeedShowListCount();
        EXPECT_TRUE(App::Shows("YoutubeHomeScrollView/BottomLoading"));
        // The limit is well above the three seconds of the delay, so the wait does not run out
        // before the answer.
        EXPECT_TRUE(app.Until([&] { return !list.IsLoading(); }, std::chrono::seconds(20)));
        EXPECT_TRUE(app.Until([&] { return list.GetNeedShowListCount() == 10; })) << "the last videos stay";
        EXPECT_FALSE(App::Shows("YoutubeHomeScrollView/BottomLoading"));
    });
}

// Lists the same videos twice and changes the stored row in between, as watching and marking a
// video would. The second listing has to take progress, favourite and zoom from the database and
// the picture from the reply.
TEST(YoutubeLists, AVideoListedAgainKeepsWhatTheUserDidWithIt) {
    YoutubeRig rig;
    json videos = YoutubeFixture::Videos(0, 2);
    videos[0]["thumbnails"] = {{{"url", rig.fixture.Clip("account.png")}}};
    rig.fixture.replies = {{"lists", {{"getPlaylist?id=PLhome", {videos}}}}};
    // With a playlist set for the home list, its videos can be read without signing in, which is
    // why this test expects NotLogin.
    rig.extraSettings = [] { PlayerPrefsSetting::SetYoutubeHomePlaylist("PLhome"); };
    rig.Run([&](App& app) {
        WaitForLoginState(app, State::NotLogin);
        app.Click("ChannelYoutube");
        FileScrollView& list = ListOf(ScrollViewType::YoutubeHome);
        ASSERT_TRUE(app.Until([&] { return list.GetNeedShowListCount() == 2; }));
        DataBaseManager& library = *DataBaseManager::Singleton();
        // The updates below need an existing row, and listing the video is what creates it.
        ASSERT_NE(library.GetVideoMeta("v0"), nullptr) << "a listed video is stored";
        library.UpdateVideoMeta("v0", DBVideoTableColumn::LastProgressTime, 42);
        library.UpdateVideoMeta("v0", DBVideoTableColumn::FavoriteTime, std::int64_t{1'700'000'000});
        library.UpdateVideoMeta("v0", DBVideoTableColumn::VRZoom, 1.5);

        // The list is already whole before it is read again, so the wait is for the new reading's record.
        Lists().SetFileListFromDBAndUpdate(ScrollViewType::YoutubeHome);
        // Looks the record up anew at each call, because reading the list again replaces its
        // records and an older pointer would keep the old values.
        const auto listed = [&] { return RecordCast<YoutubeVideoFileInfo>(list.GetFileInfoFromCurrentFileList("v0")); };
        // The lookup can give null while the list is being rebuilt, so it is tested before the
        // progress is read.
        EXPECT_TRUE(app.Until([&] { return listed() && listed()->LastProgressTime == 42; }));
        ASSERT_TRUE(app.Until([&] { return list.GetNeedShowListCount() == 2 && !list.IsLoading(); }));
        const auto video = listed();
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->LastProgressTime, 42);
        EXPECT_NE(video->VideoFavouritedTime, 0);
        EXPECT_FLOAT_EQ(video->VRZoom, 1.5f);
        EXPECT_EQ(video->ThumbnailPath, rig.fixture.Clip("account.png")) << "the reply's picture address";
        // The reply knows nothing of the user's progress, so this would no longer be 42 if listing
        // wrote its own values back.
        EXPECT_EQ(library.GetVideoMeta("v0")->LastProgressTime, 42) << "the stored row is not written over";
    });
}

// A failed page must not be asked for again in a loop while the list rests at its bottom. Moving
// away and coming back is the user's way to try once more.
TEST(YoutubeLists, AFailedPageIsAskedAgainOnlyAfterLeavingTheBottom) {
    YoutubeRig rig;
    rig.fixture.replies = {
        {"login", SignedInAtOnce()},
        {"fail", {{"getHomeFeedsNext", {1}}}},
        {"lists", {{"getHomeFeeds", {YoutubeFixture::Videos(0, 20), YoutubeFixture::Videos(20, 5)}}}}};
    rig.Run([&](App& app) {
        WaitForLoginState(app, State::SUCCESS);
        app.Click("ChannelYoutube");
        FileScrollView& list = ListOf(ScrollViewType::YoutubeHome);
        ASSERT_TRUE(app.Until([&] { return list.GetNeedShowListCount() == 20; }));
        // Waits for the end of loading as well as for the request, so that the failure has been
        // handled before the stick is used.
        ASSERT_TRUE(ScrollDownUntil(
            app, list, [&] { return rig.fixture.RequestsOf("/getHomeFeedsNext").size() == 1 && !list.IsLoading(); }));
        // Pushes on against the bottom and then waits; the count of one request shows that neither
        // starts another try.
        app.PushStick({0, -1}, 1);
        app.Advance(2);
        EXPECT_EQ(rig.fixture.RequestsOf("/getHomeFeedsNext").size(), 1u);
        EXPECT_EQ(list.GetNeedShowListCount(), 20);

        // Leaving the bottom allows the next try. This time the page arrives, and 20 and 5 make
        // 25.
        app.PushStick({0, 1}, 1);
        ASSERT_TRUE(ScrollDownUntil(app, list, [&] { return list.GetNeedShowListCount() == 25; }));
        // At least two and not exactly two, since reaching the new bottom may already ask for the
        // page after it.
        EXPECT_GE(rig.fixture.RequestsOf("/getHomeFeedsNext").size(), 2u);
    });
}

/// A subscribed channel with two tabs, a playlist of two videos, and videos that come late.
json ChannelReplies(const std::string& picture = "") {
    // Only the tabs marked true may show, so "UC1" offers Playlists and Videos. The channel's
    // videos come after five seconds, which leaves time to go away or sign out first, and they
    // hold only "v9", which would stand out if it turned up in another level.
    return {{"login", SignedInAtOnce()},
            {"delays", {{"getChannelVideos", 5000}}},
            {"channelStatus",
             {{"UC1", {{"has_home", false}, {"has_playlists", true}, {"has_videos", true}, {"has_podcasts", false}}}}},
            {"lists",
             {{"getChannels",
               {{{{"channelId", "UC1"},
                  {"authorName", "One"},
                  {"subscriberCount", "5 subscribers"},
                  {"authorThumbnails", {{{"url", picture}}}}}}}},
              {"getChannelPlaylists?id=UC1", {{{{"content_id", "PL1"}, {"text", "List One"}}}}},
              {"getPlaylist?id=PL1", {YoutubeFixture::Videos(0, 2)}},
              {"getChannelVideos?id=UC1", {YoutubeFixture::Videos(9, 1)}}}}};
}

/// The lists that the peers of a hand-run (`scripts/peers`) answer with, made from twelve clips "Clip 00" to "Clip 11".
struct SampleLists {
    // Members are initialised before this body, so both folders and the port are ready here. The
    // clips are made first because the script takes their folder as its input.
    SampleLists() {
        for (int index = 0; index < 12; ++index) {
            Ffmpeg(
                "-f lavfi -i testsrc2=s=160x90:r=10:d=3 -f lavfi -i sine=d=3 -c:v libx264 -preset ultrafast -c:a aac "
                "-shortest",
                media / fmt::format("Clip {:02}.mp4", index));
        }
        // The port goes to the script as well as to the server in Serve, so both must use the same
        // member.
        Shell(fmt::format("python3 {}/youtube/sample_youtube.py {} {} {}", PEERS_DIR, Quote(media.Path().string()),
                          Quote(folder.Path().string()), port));
    }
    /// In the app's process.
    void Serve() {
        clips = std::make_unique<platform::FileServer>(folder / "clips", port);
        PlayerPrefsSetting::SetYoutubeServerFixtures(folder.Path().string());
    }
    // Builds the names in the same two-digit form as the clips' files, so 6 gives "Clip 06".
    static Names Clips(std::initializer_list<int> numbers) {
        Names names;
        for (const int number : numbers) names.push_back(fmt::format("Clip {:02}", number));
        return names;
    }

    // Members are destroyed in reverse order, so the server stops before the folder that it serves
    // is removed.
    TempFolder media;
    TempFolder folder;
    std::uint16_t port = FreePort();
    std::unique_ptr<platform::FileServer> clips;
};

// Uses the same sample twice, first signed in and then with a login that stays open, and compares
// what the home list and the subscriptions show in each case.
TEST(YoutubeLists, TheSampleListsListSixSubscriptionsSignedInAndTheCuratedHomeSignedOut) {
    SampleLists samples;
    {
        // The inner block ends this rig before the second one is made and before the replies are
        // rewritten.
        YoutubeRig rig;
        rig.extraSettings = [&] { samples.Serve(); };
        rig.Run([&](App& app) {
            WaitForLoginState(app, State::SUCCESS);
            app.Click("ChannelYoutube");
            EXPECT_TRUE(app.Until([] { return ListOf(ScrollViewType::YoutubeHome).GetNeedShowListCount() == 12; }));
            app.Click("ChannelYouTubeSubscription");
            EXPECT_TRUE(ComesToShow(app, SampleLists::Clips({6, 7, 8, 9, 10, 11}),
                                    ListOf(ScrollViewType::YoutubeSubscriptionVideos).Object()));
            // Each tile's picture comes from the address that its entry gives.
            const SceneObject& list = ListOf(ScrollViewType::YoutubeSubscriptionVideos).Object();
            for (const std::string& name : SampleLists::Clips({6, 7, 8, 9, 10, 11})) {
                const Image& thumbnail = *Tile(app, name, list).Slots().ThumbnailImage;
                // The tile exists before its picture does; full opacity is the sign that the
                // picture has arrived.
                EXPECT_TRUE(app.Until([&] { return thumbnail.Alpha() == 1; })) << name;
            }
        });
    }
    // Nobody signs in.
    json replies = json::parse(ReadFile(samples.folder / "replies.json"));
    // A delay this long keeps the sign-in pending for the whole run, so the state stays at
    // Logining and does not become NotLogin.
    replies["login"]["signedInAfter"] = 1'000'000;
    WriteFile(samples.folder / "replies.json", replies.dump());
    YoutubeRig rig;
    rig.extraSettings = [&] { samples.Serve(); };
    rig.Run([&](App& app) {
        WaitForLoginState(app, State::Logining);
        app.Click("ChannelYoutube");
        EXPECT_TRUE(
            ComesToShow(app, SampleLists::Clips({0, 2, 4, 6, 8, 10}), ListOf(ScrollViewType::YoutubeHome).Object()));
        app.Click("ChannelYouTubeSubscription");
        EXPECT_TRUE(app.Until([] { return App::Shows("YoutubeSubscriptionVideosScrollView/SignInBackGround"); }));
        // The sign-in prompt must stand alone: this other background is what the search shows for
        // a result with nothing in it.
        EXPECT_FALSE(App::Shows("YoutubeSubscriptionVideosScrollView/ImageBackGround"));
    });
}

// Leads to the list of subscribed channels. The replies must sign in, or the wait for SUCCESS
// fails before any click.
void OpenSubscribedChannels(App& app) {
    WaitForLoginState(app, State::SUCCESS);
    app.Click("ChannelYoutube");
    app.Click("ChannelYouTubeSubscription");
    app.Click("YoutubeChannelsTab");
}

// Walks down from a channel to a playlist and back out of a tab whose answer is still missing. An
// answer belongs to the level that asked for it and must not fill the level shown when it comes.
TEST(YoutubeLists, AChannelItsTabsAndAPlaylistMakeFourCrumbsAndALatePageOfALeftLevelIsDropped) {
    YoutubeRig rig;
    rig.fixture.replies = ChannelReplies(rig.fixture.Clip("account.png"));
    rig.Run([&](App& app) {
        OpenSubscribedChannels(app);
        FileScrollView& list = ListOf(ScrollViewType::YoutubeSubscriptionChannels);
        // Finding the tile first makes sure that the channel has been listed before its picture is
        // asked for.
        Tile(app, "One", list.Object());
        EXPECT_TRUE(app.Until([] { return !YoutubeManager::GetDirectoryPicture("UC1").empty(); }))
            << "the channel's picture";
        EXPECT_EQ(YoutubeManager::DirectoryPictureCount(), 1u);
        ClickTile(app, "One");
        EXPECT_TRUE(ComesToShow(app, {"Playlists", "Videos"}, list.Object()));

        ClickTile(app, "Videos");
        // Goes back only once the request is out; otherwise there would be no late answer to drop.
        ASSERT_TRUE(app.Until([&] { return rig.fixture.RequestsOf("/getChannelVideos").size() == 1; }));
        app.PressBack();
        EXPECT_TRUE(ComesToShow(app, {"Playlists", "Videos"}, list.Object()));
        (void)app.Until([] { return false; }, std::chrono::seconds(7));  // Past the late answer, in real time.
        EXPECT_TRUE(ComesToShow(app, {"Playlists", "Videos"}, list.Object()));

        ClickTile(app, "Playlists");
        ClickTile(app, "List One");
        EXPECT_TRUE(ComesToShow(app, {"Video v0", "Video v1"}, list.Object()));
        // The path joins ids, while the trail below shows titles for the same levels: "UC1"
        // appears as "One" and "PL1" as "List One". The tab has the same name in both.
        EXPECT_EQ(*list.GetCurrentPath(), "UC1&&Playlists&&PL1");
        const auto& trail = *list.Object().Parent()->GetInChildren<BreadcrumbTrail>();
        EXPECT_EQ(trail.getCurrentPath(), "/One/Playlists/List One");
    });
}

// Signs out while a tab of a channel is loading. The list must return to its root at once, and the
// answer that comes afterwards must not put tiles behind the prompt.
TEST(YoutubeLists, SigningOutDuringALoadEmptiesTheListAndShowsThePrompt) {
    YoutubeRig rig;
    rig.fixture.replies = ChannelReplies();
    rig.Run([&](App& app) {
        OpenSubscribedChannels(app);
        FileScrollView& list = ListOf(ScrollViewType::YoutubeSubscriptionChannels);
        ClickTile(app, "One");
        ClickTile(app, "Videos");
        ASSERT_TRUE(app.Until([&] { return rig.fixture.RequestsOf("/getChannelVideos").size() == 1; }));
        // Confirms that the sign-out below really falls within the load.
        ASSERT_TRUE(list.IsLoading());
        JSPlugin::Singleton()->SignOut();
        EXPECT_TRUE(app.Until([] { return App::Shows("YoutubeSubscriptionChannelsScrollView/SignInBackGround"); }));
        EXPECT_EQ(*list.GetCurrentPath(), "");
        (void)app.Until([] { return false; }, std::chrono::seconds(7));  // Past the late answer, in real time.
        // The late answer holds one video, so a count of 0 shows that it was dropped.
        EXPECT_EQ(list.GetNeedShowListCount(), 0);
        EXPECT_TRUE(App::Shows("YoutubeSubscriptionChannelsScrollView/SignInBackGround"));
    });
}

// Goes through the You list: its fixed entries, the user's own channel, a playlist, and then
// signing out and in again. Path, trail and tiles must agree at every stop.
TEST(YoutubeLists, YouListsItsFiveEntriesTheSectionsOfTheOwnChannelAndAPlaylistUnderItsCrumbs) {
    YoutubeRig rig;
    rig.fixture.replies = {
        {"login", SignedInAtOnce()},
        {"channel", "UCme"},
        {"channelStatus",
         {{"UCme", {{"has_home", true}, {"has_playlists", false}, {"has_videos", true}, {"has_podcasts", false}}}}},
        {"lists",
         {{"getPlaylists", {{{{"content_id", "PL9"}, {"text", "Mine"}, {"video_count", "2 videos"}}}}},
          {"getPlaylist?id=PL9", {YoutubeFixture::Videos(0, 2)}}}}};
    rig.Run([&](App& app) {
        WaitForLoginState(app, State::SUCCESS);
        // The id of the user's channel is waited for separately, since "Your channel" asks for the
        // sections by that id.
        ASSERT_TRUE(app.Until([] { return JSPlugin::ChannelId() == "UCme"; }));
        app.Click("ChannelYoutube");
        app.Click("ChannelYouTubeYou");
        FileScrollView& list = ListOf(ScrollViewType::YouTubeYou);
        EXPECT_TRUE(
            ComesToShow(app, {"Your channel", "History", "Liked videos", "Watch later", "Playlists"}, list.Object()));

        ClickTile(app, "Your channel");
        EXPECT_TRUE(ComesToShow(app, {"Home", "Videos"}, list.Object())) << "only the sections it has, in order";
        EXPECT_THAT(rig.fixture.RequestsOf("/getChannelStatus"), testing::ElementsAre("/getChannelStatus?id=UCme"));
        app.PressBack();
        ClickTile(app, "Playlists");
        ClickTile(app, "Mine");
        EXPECT_TRUE(ComesToShow(app, {"Video v0", "Video v1"}, list.Object()));
        // The entry "Playlists" stands in the path by its name and the playlist by its id; the
        // trail shows "Mine" for the latter.
        EXPECT_EQ(*list.GetCurrentPath(), "Playlists&&PL9");
        EXPECT_THAT(rig.fixture.RequestsOf("/getPlaylist"), testing::Contains("/getPlaylist?id=PL9"));
        const auto& trail = *list.Object().Parent()->GetInChildren<BreadcrumbTrail>();
        EXPECT_EQ(trail.getCurrentPath(), "/Playlists/Mine");

        // The user's playlists have no next page.
        app.PressBack();
        // Going back reads the playlists again, so the list has to finish loading before the push
        // at the bottom means anything.
        ASSERT_TRUE(ScrollDownUntil(app, list, [&] { return !list.IsLoading(); }));
        app.PushStick({0, -1}, 1);
        app.Advance(1);
        EXPECT_EQ(rig.fixture.RequestsOf("/getPlaylistsNext").size(), 0u);
        // One request from opening "Playlists" and one from coming back to it out of "Mine".
        EXPECT_EQ(rig.fixture.RequestsOf("/getPlaylists").size(), 2u);

        JSPlugin::Singleton()->SignOut();
        EXPECT_TRUE(app.Until([] { return App::Shows("YouTubeYouScrollView/SignInBackGround"); }));
        // Signing out here happens inside "Playlists", so the path and the trail have to be
        // emptied along with the tiles.
        EXPECT_EQ(*list.GetCurrentPath(), "");
        EXPECT_EQ(trail.getCurrentPath(), "");
        EXPECT_EQ(list.GetNeedShowListCount(), 0);
        // The prompt's button signs in again (here at once), and the root comes back.
        app.Click("YouTubeYouSignIn");
        // The first sign-in belongs to the start of the app, and the second to this button.
        EXPECT_TRUE(app.Until([&] { return rig.fixture.RequestsOf("/signIn").size() == 2; }));
        WaitForLoginState(app, State::SUCCESS);
        EXPECT_TRUE(
            ComesToShow(app, {"Your channel", "History", "Liked videos", "Watch later", "Playlists"}, list.Object()));
    });
}

// Sends text as the keyboard does, one UTF-16 unit per event, with a frame after each so that the
// field takes them in order.
void Type(App& app, const std::u16string& text) {
    for (const char16_t unit : text) {
        ZorVixKeyboardManager::Singleton()->OnVRKeyboardButtonClick.Raise(std::u16string(1, unit));
        app.Step();
    }
}

// Starts from an empty field: with text in it the clear button shows and is used, and otherwise a
// click on the field selects it. The search bar must be showing, as one of the two is clicked.
void Search(App& app, const std::u16string& text) {
    app.Click(App::Shows("SearchClear") ? "SearchClear" : "SearchField");
    Type(app, text);
    ZorVixKeyboardManager::Singleton()->OnEnterKeyClick.Raise();
    app.Step(2);
}

// Follows the search from an empty term to its history and the closing of the bar. The number of
// requests is tracked throughout: one for the empty term, one for the first text, three for the
// filters and one for "x" make six.
TEST(YoutubeLists, SearchSendsTheTextEncodedWithItsOrderAndFeaturesAndKeepsTheFourNewestSearches) {
    YoutubeRig rig;
    rig.fixture.replies = {{"lists", {{"searchYouTube", {YoutubeFixture::Videos(0, 3)}}}}};
    rig.Run([&](App& app) {
        WaitForLoginState(app, State::NotLogin);
        // Casting, which that flag also needs, has files that this build does not package.
        MainProcedure::Singleton()->IsSubAccount = false;
        app.Click("ChannelYoutube");
        app.Click("StartSearch");
        ASSERT_TRUE(SearchContentManager::IsSelected);
        // Shown again by a switch of channel before a first search, the results ask for the empty term, which finds
        // nothing.
        const auto searches = [&] { return rig.fixture.RequestsOf("/searchYouTube"); };
        // Back takes the selection from the bar and leaves the bar open, so the search is still
        // there when the channel is shown again.
        app.PressBack();
        EXPECT_FALSE(SearchContentManager::IsSelected);
        app.Click("ChannelHome");
        EXPECT_TRUE(searches().empty());
        app.Click("ChannelYoutube");
        ASSERT_TRUE(app.Until([&] { return searches().size() == 1; }));
        EXPECT_EQ(searches()[0], "/searchYouTube?query=&upload_date=all&type=all&duration=all&sort_by=relevance");
        EXPECT_TRUE(app.Until([] { return App::Shows("YoutubeSearchScrollView/ImageBackGround"); }));
        // The text has a space, an ampersand and a letter outside ASCII, which all need encoding
        // in an address: %20, %26, and %C3%A9 for the two UTF-8 bytes of the last.
        Search(app, u"a b&\u00e9");
        EXPECT_FALSE(SearchContentManager::IsSelected);
        FileScrollView& results = ListOf(ScrollViewType::YoutubeSearch);
        EXPECT_TRUE(ComesToShow(app, {"Video v0", "Video v1", "Video v2"}, results.Object()));

        app.Click("YoutubeSetting");
        ASSERT_TRUE(app.Until([] { return App::Shows("YoutubeSearchSettingMenu"); }));
        // Tries the menu's labels in each language, as translations differ in length; English
        // comes last, so the rest of the test runs in it.
        for (const char* language : {"de", "ru", "fr", "es", "ja", "ko", "zh-Hans", "en"}) {
            platform::localization::SetLanguage(language);
            app.Step(2);
            EXPECT_THAT(App::SqueezedTexts(app.Find("YoutubeSearchSettingMenu")), testing::IsEmpty()) << language;
        }
        for (const char* tag : {"SearchTagDate", "SearchTagVR360", "SearchTagVR180"}) {
            app.Click(tag);
            // Each filter starts a search of its own, and waiting for it keeps the three requests
            // apart.
            ASSERT_TRUE(app.Until([&] { return !results.IsLoading(); }));
        }
        EXPECT_TRUE(App::Shows("YoutubeSearchSettingMenu")) << "a filter leaves the menu open";
        app.Click("YoutubeSetting");
        ASSERT_TRUE(app.Until([&] { return searches().size() == 5; }));
        // VR180 stands before 360 although it was clicked after it, so the order of the features
        // is fixed and does not follow the clicks.
        EXPECT_EQ(searches().back(),
                  "/searchYouTube?query=a%20b%26%C3%A9&upload_date=all&type=all&duration=all&sort_by=upload_date"
                  "&features=vr180,360");

        Search(app, u"x");
        ASSERT_TRUE(app.Until([&] { return searches().size() == 6; }));
        // A new text starts again from relevance and without features; the filters belong to the
        // search they were set for.
        EXPECT_EQ(searches().back(), "/searchYouTube?query=x&upload_date=all&type=all&duration=all&sort_by=relevance");

        // Five more searches than the history has rows for. With "x" before them the newest are
        // s5, s4, s3, s2, s1 and x, of which the first four show.
        for (const char16_t* text : {u"s1", u"s2", u"s3", u"s4", u"s5"}) Search(app, text);
        app.Click("SearchClear");
        ASSERT_TRUE(app.Until([] { return App::Shows("SearchHistory/SearchHistory3"); }));
        EXPECT_FALSE(App::Shows("SearchHistory/SearchHistory4"));
        std::vector<std::string> shown;
        for (int row = 0; row < 4; ++row) {
            shown.push_back(
                app.Find(fmt::format("SearchHistory/SearchHistory{}", row)).GetInChildren<Text>()->GetText());
        }
        EXPECT_THAT(shown, testing::ElementsAre("s5", "s4", "s3", "s2"));

        // A row offers its delete button while the pointer is on it; deleting brings the fifth back into view.
        EXPECT_FALSE(App::Shows("SearchHistory0Delete"));
        app.PointAt(app.Find("SearchHistory/SearchHistory0"));
        app.Step(2);
        ASSERT_TRUE(App::Shows("SearchHistory0Delete"));
        app.Click("SearchHistory0Delete");
        ASSERT_TRUE(app.Until([] { return App::Shows("SearchHistory/SearchHistory3"); }));
        // Without "s5" every row moves up by one, and "s1", until now out of view, fills the last
        // row.
        EXPECT_EQ(app.Find("SearchHistory/SearchHistory0").GetInChildren<Text>()->GetText(), "s4");
        EXPECT_EQ(app.Find("SearchHistory/SearchHistory3").GetInChildren<Text>()->GetText(), "s1");
        // The row that now shows "s4" deletes "s4".
        app.Click("SearchHistory0Delete");
        EXPECT_TRUE(app.Until(
            [&] { return app.Find("SearchHistory/SearchHistory0").GetInChildren<Text>()->GetText() == "s3"; }));
        // The second deletion brings in "x" in the same way, so the history keeps more entries
        // than its four rows show.
        EXPECT_EQ(app.Find("SearchHistory/SearchHistory3").GetInChildren<Text>()->GetText(), "x");

        // A click beside the bar, on the results, deselects it and plays nothing.
        ASSERT_TRUE(SearchContentManager::IsSelected);
        app.Click("YoutubeSearchMask");
        EXPECT_FALSE(SearchContentManager::IsSelected);
        EXPECT_FALSE(App::Shows("YoutubeSearchMask"));
        EXPECT_FALSE(App::Shows("SearchHistory/SearchHistory0"));

        // Back first deselects the bar, and then closes it; the tab and its results stay, and move up into its room.
        const RectTransform& area = *results.Object().Get<RectTransform>();
        // Measured while the bar is open, to be compared with the height after closing and after
        // opening it again.
        const float withBar = area.Height();
        // Selects the bar again, so that the first back press has a selection to take away and
        // only the second closes the bar.
        app.Click("SearchField");
        ASSERT_TRUE(SearchContentManager::IsSelected);
        app.PressBack();
        EXPECT_FALSE(SearchContentManager::IsSelected);
        EXPECT_TRUE(App::Shows("SearchBar"));
        app.PressBack();
        EXPECT_TRUE(app.Until([] { return !App::Shows("SearchBar"); }));
        app.Step(2);
        // With the bar closed no tab counts as current, and yet the results remain on view.
        EXPECT_EQ(ScrollViewManager::Singleton()->CurrentYoutubeTab(), YoutubeChannelTab::Null);
        EXPECT_TRUE(ComesToShow(app, {"Video v0", "Video v1", "Video v2"}, results.Object()));
        EXPECT_FLOAT_EQ(area.Height(), withBar + YoutubeSearchScrollView::BarHeight);

        // Start search brings the bar back, selected, over the same results; its close button closes it again.
        app.Click("StartSearch");
        ASSERT_TRUE(app.Until([] { return App::Shows("SearchBar"); }));
        EXPECT_TRUE(SearchContentManager::IsSelected);
        app.Step(2);
        EXPECT_FLOAT_EQ(area.Height(), withBar);
        app.Click("SearchClose");
        EXPECT_TRUE(app.Until([] { return !App::Shows("SearchBar"); }));
        EXPECT_FALSE(SearchContentManager::IsSelected);
        EXPECT_FALSE(App::Shows("YoutubeSearchMask"));
        EXPECT_TRUE(ComesToShow(app, {"Video v0", "Video v1", "Video v2"}, results.Object()));
    });
}

// One button opens different menus: the filters while searching, and here on the home list the
// menu of orders, whose three choices are disabled. It then checks which buttons remain when the
// channel changes.
TEST(YoutubeLists, TheSettingsButtonOpensTheFiltersInSearchAndTheOrderThatRestsElsewhere) {
    YoutubeRig rig;
    rig.fixture.replies = {{"login", SignedInAtOnce()}};
    rig.Run([&](App& app) {
        WaitForLoginState(app, State::SUCCESS);
        app.Click("ChannelYoutube");
        app.Click("YoutubeSetting");
        ASSERT_TRUE(app.Until([] { return App::Shows("YoutubeHomeSettingMenu"); }));
        EXPECT_FALSE(App::Shows("YoutubeSearchSettingMenu"));
        for (const char* order : {"YoutubeSortDefault", "YoutubeSortDate", "YoutubeSortViews"})
            EXPECT_TRUE(app.Find(order).Require<SpriteButton>().IsDisabled()) << order;
        // The same button closes the menu it opened.
        app.Click("YoutubeSetting");
        EXPECT_TRUE(app.Until([] { return !App::Shows("YoutubeHomeSettingMenu"); }));

        // The account and the settings go with the user to the other YouTube channels, and the search does not.
        app.Click("ChannelYouTubeYou");
        EXPECT_TRUE(App::Shows("YoutubeSetting"));
        EXPECT_FALSE(App::Shows("StartSearch"));
        app.Click("YouTubeUser");
        EXPECT_TRUE(app.Until([] { return App::Shows("YouTubeAccountSignOut"); }));
        app.Click("ChannelHome");
        EXPECT_FALSE(App::Shows("YouTubeUser"));
        EXPECT_FALSE(App::Shows("YoutubeSetting"));

        // An account that may not search finds the search locked, with the reason, on its next visit of the channel.
        for (const bool isLocked : {true, false}) {
            // Changed while another channel is showing; the click on the YouTube channel below is
            // what applies it. Going from true to false checks that the lock also comes off.
            MainProcedure::Singleton()->IsSubAccount = isLocked;
            app.Click("ChannelYoutube");
            SceneObject& search = app.Find("StartSearch");
            EXPECT_EQ(search.Require<SpriteButton>().IsDisabled(), isLocked);
            ASSERT_NE(search.Find("DisableTip"), nullptr);
            // The tip exists in both cases and is only switched on or off, so its own active flag
            // is compared and not its presence.
            EXPECT_EQ(search.Find("DisableTip")->IsActiveSelf(), isLocked);
            app.Click("ChannelHome");
        }
    });
}

}  // namespace
}  // namespace test
