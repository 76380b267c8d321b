#include <gmock/gmock.h>

#include "foundation/LogHelper.h"
#include "foundation/helpers/Device.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/core/Console.h"
#include "platform/system/Folders.h"
#include "support/AppRig.h"
#include "telemetry/UserStatManager.h"

namespace RidizuZO {
namespace {

using namespace test;
using testing::HasSubstr;

TEST(StartUpReport, EveryStartLogsTheDeviceAndTheBuild) {
    AppRig rig;
    rig.beforeStart = [] {
        PlayerPrefsSetting::SetApplicationLanguage(Language::ChineseSimplified);
        // A list of languages before a locale that names the region.
        setenv("LANGUAGE", "de:en", 1);
        setenv("LC_ALL", "de_AT.UTF-8", 1);
    };
    rig.Run([](App&) {
        const std::string log = ReadFile(LogHelper::LogPath());
        const std::size_t system = log.find("------------------------SystemInfo-----------------------");
        const std::size_t application = log.find("--------------------ApplicationInfo--------------------");
        ASSERT_NE(system, std::string::npos);
        ASSERT_NE(application, std::string::npos);
        EXPECT_LT(system, application);
        EXPECT_THAT(log, HasSubstr("GetDeviceInfo() : " + HelperScript::GetDeviceInfo()));
        EXPECT_THAT(log, HasSubstr("SystemInfo.CurrentLanguage : Chinese\n"));
        EXPECT_THAT(log, HasSubstr("SystemInfo.CurrentRegion : AT\n"));
        EXPECT_THAT(log, HasSubstr("SystemInfo.systemMemorySize : "));
        EXPECT_THAT(log, HasSubstr("Application.version : " + HelperScript::GetVersion()));
        EXPECT_THAT(log, HasSubstr("-------------------------ApplicationInfo End-----------------------"));
        const std::string packaged = ReadFile(folders::Assets() / "ZorvixVersion.xml");
        EXPECT_THAT(packaged, HasSubstr("<SVNVersion>" + HelperScript::SVNVersion + "</SVNVersion>"));
        EXPECT_FALSE(HelperScript::SVNVersion.empty());
    });
}

TEST(StartUpReport, AVersionFileThatCannotBeReadLeavesWhatItHadNotSet) {
    struct Case {
        const char* xml;
        const char* svn;
        bool fails;
    };
    const char* whole =
        "<Config><Platform>Linux</Platform><Version>1.2.3</Version><BundleVersion>10203</BundleVersion>"
        "<SVNVersion>abc1234</SVNVersion><RimeSHA256Hash>FEED</RimeSHA256Hash></Config>";
    const char* withoutHash =
        "<Config><Platform>Linux</Platform><Version>1.2.3</Version><BundleVersion>10203</BundleVersion>"
        "<SVNVersion>abc1234</SVNVersion></Config>";
    for (const auto& [xml, svn, fails] :
         {Case{whole, "abc1234", false}, {withoutHash, "", true}, {"<Config", "", true}}) {
        std::vector<std::string> lines;
        platform::console::SetSink(
            [&](platform::console::Severity, std::string_view line) { lines.emplace_back(line); });
        HelperScript::SVNVersion.clear();
        HelperScript::expectedRimeSHA.clear();
        UserStatManager::ReadApplicationInfo(xml);
        platform::console::SetSink({});
        ASSERT_FALSE(lines.empty()) << xml;
        EXPECT_EQ(lines.front(), "--------------------ApplicationInfo--------------------") << xml;
        EXPECT_EQ(HelperScript::SVNVersion, svn) << "the hash is read first, so a file without it sets neither";
        EXPECT_EQ(lines.back().starts_with("Application info Log Error : "), fails) << lines.back();
        if (!fails) EXPECT_EQ(HelperScript::expectedRimeSHA, "FEED");
    }
}

}  // namespace
}  // namespace RidizuZO
