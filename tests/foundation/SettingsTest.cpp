#include <cstdlib>

#include "Foundation.h"
#include "foundation/settings/PlayerPrefsSetting.h"

namespace RidizuZO {
namespace {

using namespace PlayerPrefsSetting;
using Settings = Foundation;

TEST_F(Settings, EachEncodingIsStoredInItsOwnForm) {
    SetContinueWatch(false);
    SetIsAddAttachment(false);
    SetCurvedDisplay(true);
    SetHandTutorialShow();
    SetSceneIndex(SceneModelNames::Lobby);
    SetYoutubeSortType(YoutubeSortType::Views);
    SetStreamingFrameRate(Streaming::VideoFrameRate::FPS100);
    SetFileFilterType(ScrollViewType::Favorite, FilterType::ShowVideo | FilterType::ShowDirectory);

    EXPECT_EQ(test::ReadFile(root / "data/settings.json"), R"({
  "ContinueWatch": 0,
  "CurvedScreenDisplay": "True",
  "FavoriteFilterType": "ShowDirectory, ShowVideo",
  "HandTutorialHasShowFlag": 1,
  "IsAddAttachment": -1,
  "StreamingFrameRate": 120,
  "YoutubeSortType": "Views",
  "cinema_scene": 999
}
)");
}

TEST_F(Settings, MissingGivesTheDefaultAndUnreadableGivesZero) {
    EXPECT_TRUE(GetContinueWatch());
    EXPECT_EQ(GetFileFilterType(ScrollViewType::Directory), FilterType{14});
    EXPECT_EQ(GetFileFilterType(ScrollViewType::Channel), FilterType::None);

    preferences::SetInt("ContinueWatch", 2);
    preferences::SetString("DirectoryFilterType", "Everything");
    preferences::SetString("AllFilesViewType", "list");
    preferences::SetString("show24HourView", "true");
    EXPECT_FALSE(GetContinueWatch());
    EXPECT_EQ(GetFileFilterType(ScrollViewType::Directory), FilterType::None);
    EXPECT_EQ(GetFileListViewType(ScrollViewType::AllFiles), FileListViewType::Grid);
    EXPECT_TRUE(GetIsShow24Hour());
}

TEST_F(Settings, TheLanguageFollowsTheSessionUntilOneIsChosen) {
    for (const auto& [locale, language] : {std::pair{"zh_TW.UTF-8", Language::ChineseTraditional},
                                           {"zh", Language::ChineseSimplified},
                                           {"kok_IN", Language::English},
                                           {"ru_RU:en", Language::Russian}}) {
        setenv("LANGUAGE", locale, 1);
        EXPECT_EQ(GetKeyboardLanguage(), language) << locale;
    }
    EXPECT_FALSE(preferences::HasKey("CurrentLanguage"));
    SetApplicationLanguage(Language::German);
    EXPECT_EQ(GetKeyboardLanguage(), Language::German);
}

TEST_F(Settings, APinKeptInTheClearIsProtectedAndStillOpens) {
    preferences::SetString("HidenFilePassword", "4711");
    EXPECT_TRUE(HasHiddenFilePassword());
    EXPECT_THAT(preferences::GetString("HidenFilePassword"),
                testing::MatchesRegex(R"(pbkdf2-sha256\$100000\$.{22}==\$.{43}=)"));
    EXPECT_TRUE(VerifyHiddenFilePassword("4711"));
    EXPECT_FALSE(VerifyHiddenFilePassword("4712"));

    SetHiddenFilePassword("");
    EXPECT_FALSE(HasHiddenFilePassword());
    EXPECT_FALSE(VerifyHiddenFilePassword(""));
}

}  // namespace
}  // namespace RidizuZO
