/*
 * Feeds literal replies to the YoutubeReplies parsers and plain values to YoutubeManager's static
 * helpers, with no app or server running. The parsers share one pattern: an optional value that is
 * absent or unreadable becomes nullopt, zero, false or an empty list, while a reply whose required
 * outer shape is wrong throws std::runtime_error. Several bodies carry a second spelling of a key
 * with a wrong value, to prove that it is ignored.
 */
#include "youtube/YoutubeReplies.h"

#include <gmock/gmock.h>

#include "youtube/YoutubeManager.h"

namespace test {
namespace {

using namespace RidizuZO;
using namespace RidizuZO::YoutubeReplies;
using testing::ElementsAre;
using testing::Optional;

TEST(YoutubeReplies, EntriesWithoutOptionalKeysStillReadAndEachRecordReadsOnlyItsOwnKeys) {
    const auto videos = ParseVideos(R"([{"id": "a"}, {"id": "b", "title": "B", "view_count": "12 views",
        "thumbnails": [{"url": "https://p/1.jpg", "width": 120}], "is_live": true, "viewCount": "99"}])");
    ASSERT_EQ(videos.size(), 2u);
    EXPECT_EQ(videos[0].Title, std::nullopt);
    EXPECT_FALSE(videos[0].IsLive);
    EXPECT_TRUE(videos[0].Thumbnails.empty());
    // The body also holds "viewCount": "99"; a parser that accepted both spellings could return
    // that instead.
    EXPECT_EQ(videos[1].ViewCount, "12 views");
    EXPECT_EQ(videos[1].Thumbnails[0].Width, 120);
    // A thumbnail size that is absent reads as 0, unlike a format's size, which is left as
    // nullopt.
    EXPECT_EQ(videos[1].Thumbnails[0].Height, 0);
    EXPECT_TRUE(videos[1].IsLive);

    // Channels are read by camelCase keys and playlists by snake_case ones. Each body gives the
    // other spelling the value "x", so mixing the two up would show.
    const auto channels = ParseChannels(R"([{"channelId": "UC1", "authorName": "One", "channel_id": "x"}])");
    EXPECT_EQ(channels[0].ChannelId, "UC1");
    const auto playlists = ParsePlaylists(R"([{"content_id": "PL1", "text": "List", "contentId": "x"}])");
    EXPECT_EQ(playlists[0].ContentId, "PL1");

    // Two of these are not JSON at all, "{}" is not an array, and "[1]" is an array whose entry is
    // not an object. Each must throw rather than give an empty list.
    for (const char* body : {"", "{}", "[1]", "not json"}) EXPECT_THROW(ParseVideos(body), std::runtime_error) << body;
}

TEST(YoutubeReplies, FormatSizesAreKeptOnlyWhereTheyReadAsIntegers) {
    const BasicInfo info = ParseBasicInfo(R"({"playability_status": {"status": "OK"}, "format_details": [
        {"url": "https://s/1", "mime_type": "video/mp4", "width": "1920", "height": 1080, "qualityLabel": "1080p"},
        {"url": "https://s/2", "mime_type": "video/mp4", "width": "19x", "height": 4.5},
        {"url": "https://s/3", "mime_type": "audio/mp4", "width": 99999999999}]})");
    // A size that cannot be read costs the format only that size, not its place in the list.
    ASSERT_EQ(info.formats.size(), 3u);
    EXPECT_EQ(info.status, "OK");
    // The quoted "1920" counts as an integer. "19x" has a trailing letter, 4.5 has a fraction, and
    // 99999999999 is above 2147483647, the largest 32-bit int, so those three give nullopt.
    EXPECT_THAT(info.formats[0].Width, Optional(1920));
    EXPECT_THAT(info.formats[0].Height, Optional(1080));
    EXPECT_EQ(info.formats[1].Width, std::nullopt);
    EXPECT_EQ(info.formats[1].Height, std::nullopt);
    EXPECT_EQ(info.formats[2].Width, std::nullopt);

    // The first body lacks playability_status; the second has it empty and gives format_details as
    // an object instead of an array.
    EXPECT_THROW(ParseBasicInfo(R"({"format_details": []})"), std::runtime_error);
    EXPECT_THROW(ParseBasicInfo(R"({"playability_status": {}, "format_details": {}})"), std::runtime_error);
}

TEST(YoutubeReplies, TheSignInStatusNeedsItsThreeKeysAndReadsNullAsEmpty) {
    // A key that is present but null reads as "", whereas leaving verificationUrl out, as below,
    // throws.
    const LoginStatus status = ParseLoginStatus(R"({"userCode": null, "verificationUrl": "u", "loginStatus": "X"})");
    EXPECT_EQ(status.userCode, "");
    EXPECT_EQ(status.verificationUrl, "u");
    EXPECT_THROW(ParseLoginStatus(R"({"userCode": "a", "loginStatus": "X"})"), std::runtime_error);
    EXPECT_THROW(ParseLoginStatus("Poll dropped on purpose"), std::runtime_error);

    // The JSON booleans and the string "True" come out as the same kind of text. The nullopt slot
    // belongs to a key this body does not have.
    EXPECT_THAT(ParseChannelStatus(R"({"has_home": true, "has_videos": false, "has_podcasts": "True"})"),
                ElementsAre("True", std::nullopt, "False", "True"));
}

TEST(YoutubeReplies, TheAccountPictureIsTheFirstOfTheFirstAccount) {
    EXPECT_EQ(ParseAccountPicture(R"({"contents": {"contents": [{"account_photo": [{"url": "https://a/1"},
        {"url": "https://a/2"}]}]}})")
                  ->Url,
              "https://a/1");
    // An empty account list, a missing one and an account without the account_photo key all mean
    // no picture, not an error.
    EXPECT_EQ(ParseAccountPicture(R"({"contents": {"contents": []}})"), std::nullopt);
    EXPECT_EQ(ParseAccountPicture(R"({"contents": {}})"), std::nullopt);
    EXPECT_EQ(ParseAccountPicture(R"({"contents": {"contents": [{"accountPhoto": [{"url": "x"}]}]}})"), std::nullopt);
}

TEST(YoutubeReplies, AnAccountReadsItsNameEitherWayAndItsProfileByTheProfilesOwnKeys) {
    const std::vector<AccountItem> accounts = ParseAccounts(R"({"contents": {"contents": [
        {"account_name": {"text": "Ann"}, "account_photo": [{"url": "https://a/1", "width": 88, "height": "88"}],
         "endpoint": {"payload": {"directSigninUserProfile": {"accountName": "Ann B", "hasChannel": true,
             "accountPhoto": {"thumbnails": [{"url": "https://a/p"}]}, "account_photo": [{"url": "https://wrong"}]}}}},
        {"account_name": {"runs": [{"text": "Bo"}, {"text": "b"}]}, "endpoint": "none"},
        7]}})");
    ASSERT_EQ(accounts.size(), 2u) << "an entry that is not an object is passed over";
    EXPECT_EQ(accounts[0].AccountName.Shown(), "Ann");
    EXPECT_EQ(accounts[0].AccountPhoto[0].Height, 88);
    ASSERT_TRUE(accounts[0].Profile);
    EXPECT_EQ(accounts[0].Profile->AccountName, "Ann B");
    EXPECT_TRUE(accounts[0].Profile->HasChannel);
    EXPECT_EQ(accounts[0].Profile->Email, std::nullopt);
    // The profile keeps its pictures under accountPhoto.thumbnails. The account_photo beside it,
    // the spelling used one level up, must not be picked up.
    ASSERT_EQ(accounts[0].Profile->AccountPhoto.size(), 1u);
    EXPECT_EQ(accounts[0].Profile->AccountPhoto[0].Url, "https://a/p");
    // A name without "text" is built by joining its runs: "Bo" + "b" gives "Bob".
    EXPECT_EQ(accounts[1].AccountName.Shown(), "Bob");
    // An endpoint that is a string leaves the account without a profile but keeps the account.
    EXPECT_FALSE(accounts[1].Profile);
    EXPECT_TRUE(accounts[1].AccountPhoto.empty());
    // Odd entries are tolerated, but an object where the account list belongs is not.
    EXPECT_THROW(ParseAccounts(R"({"contents": {"contents": {}}})"), std::runtime_error);
}

TEST(YoutubeReplies, ViewCountsKeepTheirDigitsAndShowShortened) {
    EXPECT_THAT(YoutubeManager::ParseViewCount("1,234,567 views"), Optional(1234567));
    // Text without digits gives nullopt, which keeps it apart from a count of zero.
    EXPECT_EQ(YoutubeManager::ParseViewCount("No views"), std::nullopt);

    // One decimal is kept below 100 units and a zero decimal is dropped: 12,345 gives 12.3K, and
    // 123,456,789 gives 123M. The unit is chosen before rounding, so 999,999 becomes 1000K, not
    // 1M.
    const std::vector<std::pair<std::int64_t, std::string>> shown{
        {0, "0"},          {999, "999"},        {1'000, "1K"},        {12'345, "12.3K"},     {999'999, "1000K"},
        {1'000'000, "1M"}, {1'234'567, "1.2M"}, {99'999'999, "100M"}, {100'000'000, "100M"}, {123'456'789, "123M"}};
    for (const auto& [count, text] : shown) EXPECT_EQ(YoutubeManager::ShortViewCount(count, "en"), text) << count;
}

TEST(YoutubeReplies, ViewCountsShortenInEachLanguagesOwnWords) {
    struct Case {
        const char* language;
        std::int64_t count;
        const char* text;
    };
    // Japanese, Korean and Chinese count in ten thousands: 15,300 / 10,000 = 1.53 gives 1.5万,
    // while 1,500 stays whole in Japanese. German also leaves 1,500 whole, but Russian, French and
    // Spanish shorten it. The European texts use a decimal comma and a no-break space before the
    // unit, so an ordinary space would fail the comparison.
    const std::vector<Case> cases{
        {"ja", 950, "950"},
        {"ja", 1'500, "1500"},
        {"ja", 15'300, "1.5万"},
        {"ja", 123'456'789, "1.2億"},
        {"de", 1'500, "1500"},
        {"de", 2'500'000, "2,5\u00a0Mio."},
        {"ko", 15'300, "1.5만"},
        {"zh-Hans", 2'500'000, "250万"},
        {"zh-Hant", 2'500'000, "250萬"},
        {"ru", 1'500, "1,5\u00a0тыс."},
        {"fr", 1'500, "1,5\u00a0k"},
        {"es", 1'500, "1,5\u00a0mil"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(YoutubeManager::ShortViewCount(c.count, c.language), c.text) << c.language << " " << c.count;
}

TEST(YoutubeReplies, OnlyWebAddressesCount) {
    // The scheme is matched without regard to case.
    for (const char* address : {"https://r.example/v", "HTTP://r.example/v"})
        EXPECT_TRUE(YoutubeManager::IsWebAddress(address)) << address;
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x/y", "", "httpx://a"})
        EXPECT_FALSE(YoutubeManager::IsWebAddress(address)) << address;
}

}  // namespace
}  // namespace test
