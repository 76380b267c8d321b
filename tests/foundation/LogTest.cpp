#include "Foundation.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/native/log/Slog.h"

namespace RidizuZO {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using Log = Foundation;

TEST_F(Log, TheUsersLevelFiltersTheFileButNotTheConsole) {
    LogHelper::Warning("before {}", "waking");
    auto& log = managers.Add<LogHelper>();
    LogHelper::Info("too chatty");
    LogHelper::Log("a {brace}", LogLevel::Error);
    log.SetCurrentLogLevel(LogLevel::Info);
    LogHelper::Info("now wanted");
    log.SetCurrentLogLevel(LogLevel::None);
    LogHelper::Error("console only");

    EXPECT_THAT(LogFile(), AllOf(HasSubstr("a {brace} ## \n  at "), HasSubstr("now wanted"), Not(HasSubstr("chatty")),
                                 Not(HasSubstr("before waking")), Not(HasSubstr("console only"))));
    EXPECT_THAT(Console(), AllOf(HasSubstr("before waking"), HasSubstr("a {brace}\n"), HasSubstr("console only"),
                                 Not(HasSubstr("now wanted"))));
}

TEST_F(Log, ANoteKeepsItsLevelInTheFileAndTellsTheTerminalNothing) {
    auto& log = managers.Add<LogHelper>();
    log.SetCurrentLogLevel(LogLevel::Warning);
    LogHelper::WarningNote("Set FrameRate to: {}", 60);
    LogHelper::ErrorNote("DownLoad default Picture success: {}", "here");
    LogHelper::Warning("a real {}", "warning");
    LogHelper::Info("chatty");

    EXPECT_THAT(LogFile(),
                AllOf(HasSubstr("SetLogLevel From: "), HasSubstr("Set FrameRate to: 60"),
                      HasSubstr("DownLoad default Picture success: here ## \n"), HasSubstr("a real warning")));
    EXPECT_EQ(Terminal(), "a real warning\n");
    EXPECT_THAT(Console(), HasSubstr("Set FrameRate to: 60")) << "for a terminal that asks for everything";
}

TEST_F(Log, TakesOverTheSwitchOfOlderVersions) {
    for (const auto& [old, level] : {std::pair{0, LogLevel::None}, {5, LogLevel::Warning}}) {
        preferences::DeleteAll();
        preferences::SetInt("LogLevel", old);
        auto& log = managers.Add<LogHelper>();
        EXPECT_EQ(log.CurrentLogLevel(), level);
        EXPECT_EQ(PlayerPrefsSetting::GetUserLogLevel(), static_cast<int>(level));
        log.Destroy();
    }
}

TEST_F(Log, SecretsReachNeitherTheFileNorTheConsole) {
    managers.Add<LogHelper>();
    EXPECT_EQ(LogHelper::SetKeywords(std::vector<std::string>{"refused", "abc"}), -1);
    EXPECT_EQ(LogHelper::SetKeywords(std::vector<std::string>{"pass", "password"}), 0);
    LogHelper::Warning("refused password at smb://v302/bob:hunter2@10.0.0.5/a.mkv");

    const auto masked = HasSubstr("refused 5f4dcc3b at smb://v302/10.0.0.5/a.mkv");
    EXPECT_THAT(LogFile(), masked);
    EXPECT_THAT(Console(), masked);
}

TEST_F(Log, AddressesLoseTheirUserPartAndNothingElse) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://bob@nas/a", "https://nas/a"},
        {"smb://b:p@ss/w rd@10.0.0.5/a", "smb://10.0.0.5/a"},
        {"smb://bob:1234@10.0.0.5/a", "smb://10.0.0.5/a"},
        {"http://a:b@one/x and http://c:\xFF@two/y", "http://one/x and http://two/y"},
        {"http://nas:8080/me@2x.png", "http://nas:8080/me@2x.png"},
        {"http://nas/me@2x.png from bob@example.org", "http://nas/me@2x.png from bob@example.org"},
    };
    for (const auto& [line, masked] : cases) EXPECT_EQ(slog::Mask(line), masked);
}

TEST_F(Log, EncryptKeepsAtMostTwoCharactersAtEachEnd) {
    for (const auto& [secret, shown] :
         {std::pair{"", ""}, {"ab", "**"}, {"密码abc", "密***c"}, {"abcdef", "ab**ef"}, {"123456789", "12*****89"}}) {
        EXPECT_EQ(LogHelper::Encrypt(secret), shown);
    }
}

}  // namespace
}  // namespace RidizuZO
