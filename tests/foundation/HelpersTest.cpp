#include "Foundation.h"
#include "foundation/ConstValue.h"
#include "foundation/ShareAddress.h"
#include "foundation/enums/SmbErrorCode.h"
#include "foundation/helpers/Digests.h"
#include "foundation/helpers/Formatting.h"
#include "foundation/helpers/MediaNames.h"
#include "foundation/helpers/Paths.h"
#include "foundation/helpers/RecordLists.h"
#include "foundation/helpers/YoutubeFormats.h"
#include "media/records/LocalRecords.h"
#include "platform/core/Pattern.h"

namespace RidizuZO {
namespace {

using namespace HelperScript;
using testing::ElementsAre;
using Helpers = Foundation;

TEST(Tables, GeneratedRowsMatchKnownOnes) {
    const std::pair<int, const char*> searches[] = {
        {64, "CAASAhAB"},  {65, "EgJ4AQ%253D%253D"},          {127, "Eg4gATgBcAF4AcgBAdABAQ%253D%253D"},
        {128, "CAISAhAB"}, {167, "CAISCjgBeAHIAQHQAQE%253D"}, {319, "CAMSEBABIAE4AXABeAHIAQHQAQE%253D"}};
    for (const auto& [tags, parameter] : searches) EXPECT_EQ(GetSpStringByTag(SearchTag{tags}), parameter);
    EXPECT_THROW(GetSpStringByTag(SearchTag::Relevance | SearchTag::Date), std::out_of_range);

    using enum TextureAngleType;
    EXPECT_THAT(ConstValue::ResolutionMap.at("1080p60"), testing::FieldsAre(1080, 74));
    EXPECT_THAT(ConstValue::TextureTypesMap.at(7),
                testing::FieldsAre(TextureCategory::Normal, Angle360, TextureDirection::TopBottom));
    EXPECT_THAT(ConstValue::TextureTypesMap.at(18),
                testing::FieldsAre(TextureCategory::Fisheye, Angle200, TextureDirection::SideBySide));

    EXPECT_EQ(EnumValues<SmbErrorCode>().size(), 515u);
    EXPECT_EQ(EnumName(SmbErrorCode{0xC000006D}), "SMB2_STATUS_LOGON_FAILURE");
    EXPECT_FALSE(IsEnumMember(SmbErrorCode{0xC0000100}));

    EXPECT_EQ(Pattern(ConstValue::whole_smb_url_pattern).Find("smb://v3/me:pw@10.0.0.5:445/a").value()["host"],
              "10.0.0.5:445");
    EXPECT_EQ(Pattern(ConstValue::whole_webDav_url_pattern).Find("https://云.example:81/a").value()["port"], "81");
}

TEST(ShareAddress, AcceptsEveryFormThatWasEverStored) {
    struct Case {
        const char *address, *user, *password, *stored;
    };
    const Case cases[] = {
        {"smb://v302/10.0.0.5/Movies/a.mkv", "", "", "smb://v302/10.0.0.5/Movies/a.mkv"},
        {"smb://10.0.0.5:4455/me@2x/a:b@c/d", "", "", "smb://10.0.0.5:4455/me@2x/a:b@c/d"},
        {"smb://v1/b:@10.0.0.5/a", "b", "", "smb://v1/10.0.0.5/a"},
        {"smb://me@home:p@ss/word@10.0.0.5/a", "me@home", "p@ss/word", "smb://10.0.0.5/a"},
        {"https://b:1234@nas:5006/dav/", "b", "1234", "https://nas:5006/dav/"},
        {"http://v2/a", "", "", "http://v2/a"},
    };
    for (const Case& expected : cases) {
        const auto address = ShareAddress::Parse(expected.address);
        ASSERT_TRUE(address) << expected.address;
        EXPECT_EQ(address->WithoutCredentials(), expected.stored);
        EXPECT_THAT(address->credentials.value_or(ShareAddress::Credentials{}),
                    testing::FieldsAre(expected.user, expected.password));
    }
    for (const char* bad : {"/films/a.mkv", "ftp://nas/a", "smb://", "http://nas:70000/a"}) {
        EXPECT_FALSE(ShareAddress::Parse(bad)) << bad;
    }
    EXPECT_THAT(ParseDeleteSMBArgs("smb://v311/bob:pw@10.0.0.5:139/share/a.mkv"),
                testing::FieldsAre("10.0.0.5:139", "bob", "pw", "share\\a.mkv", false));
    EXPECT_THROW(ParseDeleteSMBArgs("smb://v311/bob:pw@10.0.0.5/"), std::invalid_argument);
}

TEST_F(Helpers, TakePathsApart) {
    EXPECT_TRUE(JudgeNeedSkip((root / "Android/data").string()));
    EXPECT_FALSE(JudgeNeedSkip((root / "DCIMx/a").string()));
    EXPECT_EQ(ConvertPathToFile("d\\sub/x\\name.mp4"), "name.mp4");
    EXPECT_EQ(GetFileNameOfPathWithSuffix("abc"), "");
    EXPECT_THAT(SplitUSBPath("/Volume_2/films/a.mp4"), testing::FieldsAre("Volume_2", "/films/a.mp4"));
    EXPECT_THAT(SplitUSBPath("/Volume_2"), testing::FieldsAre("Volume_2", ""));
    EXPECT_THAT(ExtractNumberAndPrefix("a_b_7"), testing::FieldsAre("a_b", 7));
    EXPECT_THAT(ExtractNumberAndPrefix("Volume"), testing::FieldsAre("", 0));
    EXPECT_THAT(ParseDirectoryInfo("1.2.3.4&&7&&fs&&R&&B"), testing::FieldsAre("1.2.3.4", "7", "fs", "R&&B"));
}

TEST_F(Helpers, RemovingMarkersStopsAtTheFirstOfEachBranch) {
    for (const char* file : {"top/.m", "top/a/.m", "top/a/deep/.m", "top/b/c/.m", "outside/.m"}) {
        test::WriteFile(root / file, "");
    }
    std::filesystem::create_directory_symlink(root / "outside", root / "top/link");
    DeleteFileInALLChildPath(root / "top", ".m");
    EXPECT_EQ(test::Shell("cd " + test::Quote(root.Path().string()) + "; find . -name .m | LC_ALL=C sort"),
              "./outside/.m\n./top/.m\n./top/a/deep/.m\n");
}

TEST_F(Helpers, TheStructureHashIgnoresWhatTheUserTyped) {
    test::WriteFile(root / "rime/build/a.bin", "123");
    test::WriteFile(root / "rime/words.userdb/log", "private");
    test::WriteFile(root / "rime/user.yaml", "private");
    EXPECT_EQ(ComputeStructureHashForFolder(root / "rime/"), ComputeSHA256OfString("build|build/a.bin|3|"));
    EXPECT_FALSE(ComputeStructureHashForFolder(root / "missing"));
    EXPECT_EQ(GetMD5String(""), "D4-1D-8C-D9-8F-00-B2-04-E9-80-09-98-EC-F8-42-7E");
}

TEST(MediaNames, PairSubtitlesAndSpellChinese) {
    const std::tuple<const char*, const char*, bool> pairs[] = {{"Movie.2020.x265.en.srt", "Movie.2020.H264.mkv", true},
                                                                {"【电影】.srt", "_电影_.mkv", true},
                                                                {"movie.srt", "Movie.mkv", false},
                                                                {"Other.srt", "---.mp4", false},
                                                                {"-.-+-.srt", "----.mp4", true}};
    for (const auto& [subtitle, video, matches] : pairs) EXPECT_EQ(IsVideoNameMatch(subtitle, video), matches) << video;

    EXPECT_TRUE(IsVideo("Movie.MKV"));
    EXPECT_FALSE(IsVideo("mkv"));
    EXPECT_FALSE(JudgePictureWHValid(65'536, 65'537));
    EXPECT_EQ(GetSpellCode("啊中文电影 é龘.png"), "AZWDY é?.png");
}

TEST(RecordLists, OrderBySizeThenByNameAndRefuseFolders) {
    RecordList records;
    for (const auto& [name, size] : {std::pair{"big", 1LL << 32}, {"ep10", 1}, {"ep9", 1}}) {
        auto video = std::make_shared<LocalVideoFileInfo>();
        video->SetFileName(name);
        video->FileSize = size;
        records.push_back(video);
    }
    const auto named = [](const char* name) { return Pointee(testing::Property(&BaseFileInfo::FileName, name)); };
    QuickSortByFileSize(records);
    EXPECT_THAT(records, ElementsAre(named("ep9"), named("ep10"), named("big")));

    records.push_back(std::make_shared<LocalDirectoryFileInfo>());
    EXPECT_THROW(QuickSortByFileSize(records), std::bad_cast);
    EXPECT_THAT(records, testing::Each(testing::NotNull()));
}

TEST_F(Helpers, FormatAndParseNumbers) {
    const Ticks today = *ticks::FromCivil({2024, 3, 20});
    const std::pair<std::string, const char*> texts[] = {
        {GetFormatSecond(3599), "59:59"},
        {GetFormatSecond(360'000), "100:00:00"},
        {GetFormatSecond(61, true), "00:01:01"},
        {GetFormatSize(1023, true), "1023.00 B"},
        {GetFormatSize(1'048'575), "1024 KB"},
        {GetFormatSize(1LL << 42), "4096 GB"},
        {ToSetNumberByFormat(950, 1000, "K", "#.#"), "950"},
        {ToSetNumberByFormat(1549, 1000, "K", "#.#"), "1.5K"},
        {ToSetNumberByFormat(999'999, 1000, "K", "#.#"), "1000K"},
        {GetUpLoadTime("20240307", today), "1 week ago"},
        {GetUpLoadTime("20220320", today), "2 years ago"},
        {GetUpLoadTime("20240321", today), ""},
        {AddEllipsisToText("一二三四五六七八九十", 5), "一二...九十 length:10"},
        {ReverseStrPerRow("ab سلام|c", '|'), "ab \uFEE1\uFEFC\uFEB3\nc"},
    };
    for (const auto& [text, expected] : texts) EXPECT_EQ(text, expected);

    const std::pair<std::int64_t, std::int64_t> numbers[] = {
        {ConvertToSeconds("5:07"), 307},
        {ConvertToSeconds("1:02:03"), 3723},
        {ConvertToSeconds("5:7"), -1},
        {ConvertToDuration("120"), 120},
        {ConvertToDuration("P1DT1M30.0509S"), 86'490'050},
        {ConvertToDuration("PT"), -1},
        {FromUnixTimeSeconds(253'402'300'800), ticks::UnixEpoch},
        {DBTOInt(IntToDB(50)), 50},
    };
    for (const auto& [number, expected] : numbers) EXPECT_EQ(number, expected);
}

TEST_F(Helpers, YoutubeHeightsGetTheBestStreamThatTheHeadsetPlays) {
    const auto stream = [](const char* label, const char* codec) {
        return FormatDetails{.Url = codec,
                             .MimeType = std::string("video/") + codec,
                             .Quality = "hd",
                             .QualityLabel = label,
                             .Width = 1,
                             .Height = 1};
    };
    const std::vector formats{stream("720p", "avc"),   stream("720p", "vp9"),  stream("1080p", "av01"),
                              stream("1080p", "avc"),  stream("1080p", "vp9"), stream("4320p", "av01"),
                              stream("2160p30", "vp9")};
    const auto offers = [](int height, const char* codec) {
        return AllOf(testing::Field(&FormatData::type, height), testing::Field(&FormatData::url, codec));
    };
    EXPECT_THAT(GetDisplayFormats(*GetResolutionsDic(formats)), ElementsAre(offers(1080, "vp9"), offers(720, "avc")));

    EXPECT_EQ(GetYoutubeVideoId("https://www.youtube.com/watch?prev=1&v=a%2Db#t"), "a-b");
    EXPECT_EQ(GetYoutubeVideoId("https://youtube.com/shorts/abc?feature=share"), "abc");
    EXPECT_EQ(GetYoutubeVideoId("https://youtube.com/feed"), std::nullopt);
    EXPECT_EQ(GetYoutubeVideoId("abc"), "abc");
}

}  // namespace
}  // namespace RidizuZO
