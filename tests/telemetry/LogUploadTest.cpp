#include <gmock/gmock.h>

#include "foundation/LogHelper.h"
#include "foundation/helpers/Paths.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "peers/sink/Sink.h"
#include "platform/system/ZipArchive.h"
#include "support/AppRig.h"
#include "telemetry/logs/LogUploadHelper.h"

namespace RidizuZO {
namespace {

using namespace test;
namespace fs = std::filesystem;
using testing::Contains;
using testing::StartsWith;

bool IsDone() {
    return LogUploadHelper::Singleton() && LogUploadHelper::Singleton()->IsDone();
}

std::vector<std::string> EntriesOf(const std::string& zipBytes) {
    TempFolder folder;
    WriteFile(folder / "archive.zip", zipBytes);
    const platform::ZipArchive archive(folder / "archive.zip");
    std::vector<std::string> names;
    for (std::size_t index = 0; index < archive.EntryCount(); ++index) names.push_back(archive.EntryName(index));
    return names;
}

class LogUpload : public testing::Test {
protected:
    LogUpload() {
        rig.beforeStart = [this] {
            PlayerPrefsSetting::SetLogUploadAddress(sink.Url("/upload/Prod/uploader"));
            PlayerPrefsSetting::SetLogUploadAlternativeAddress(sink.Url("/alternative/Prod/uploader"));
            PlayerPrefsSetting::SetLogUploadProbeAddress(sink.Url("/probe"));
        };
    }

    /// Starts the app and waits until the upload, if any, is done.
    void Start(const AppRig::Script& then = [](App&) {}) {
        rig.Run([&](App& app) {
            ASSERT_TRUE(app.Until(IsDone));
            then(app);
        });
    }

    Sink sink;
    AppRig rig;
};

TEST_F(LogUpload, AnAbnormalEndSendsTheLogsAndDumpsOnce) {
    for (const bool crashes : {false, true}) {
        SCOPED_TRACE(crashes ? "SIGSEGV" : "SIGKILL");
        AppRig killed;
        killed.beforeStart = rig.beforeStart;
        const auto before = sink.Requests("/upload").size();
        const auto script = [](App& app) { ASSERT_TRUE(app.Until(IsDone)); };
        crashes ? killed.RunAndCrash(script) : killed.RunAndKill(script);
        killed.Run([](App& app) { ASSERT_TRUE(app.Until(IsDone)); });

        const auto uploads = sink.Requests("/upload");
        ASSERT_EQ(uploads.size(), before + 1);
        const auto& parts = uploads.back()["parts"];
        ASSERT_EQ(parts.size(), 1);
        EXPECT_EQ(parts[0]["name"], "file");
        EXPECT_EQ(parts[0]["content_type"], "text/plain");
        EXPECT_THAT(parts[0]["filename"].get<std::string>(), StartsWith("Oculus_Quest_"));
        const auto entries = EntriesOf(sink.Content(parts[0]["file"]));
        EXPECT_THAT(entries, Contains(testing::MatchesRegex("zorvix_[0-9]{8}\\.log")));
        if (crashes) EXPECT_THAT(entries, Contains(testing::MatchesRegex("Dump/crash_.*\\.dmp")));
        EXPECT_FALSE(fs::exists(killed.Data() / "ZORVIXLog.zip"));
        EXPECT_TRUE(fs::is_empty(killed.Data() / "Log" / "Dump")) << "the dumps went with the archive";
    }
    EXPECT_TRUE(sink.Requests("/alternative").empty());
}

TEST_F(LogUpload, AnArchiveThatFailsToGoStaysForTheNextStart) {
    sink.SetMode("/upload", "500");
    rig.RunAndKill([](App& app) { ASSERT_TRUE(app.Until(IsDone)); });
    Start();
    ASSERT_EQ(sink.Requests("/upload").size(), 1);
    EXPECT_TRUE(fs::exists(rig.Data() / "ZORVIXLog.zip"));

    sink.SetMode("/upload", "ok");
    Start();
    ASSERT_EQ(sink.Requests("/upload").size(), 2);
    EXPECT_EQ(sink.Content(sink.Requests("/upload")[1]["parts"][0]["file"]),
              sink.Content(sink.Requests("/upload")[0]["parts"][0]["file"]))
        << "the archive that waited went, not a new one";
    EXPECT_FALSE(fs::exists(rig.Data() / "ZORVIXLog.zip"));
}

TEST_F(LogUpload, AProbeThatHangsSendsToTheAlternative) {
    sink.SetMode("/probe", "hang");
    rig.RunAndKill([](App& app) { ASSERT_TRUE(app.Until(IsDone)); });
    Start();
    EXPECT_TRUE(sink.Requests("/upload").empty());
    EXPECT_EQ(sink.Requests("/alternative").size(), 1);
}

TEST_F(LogUpload, TheProbeGoesWithoutAnAlternativeToo) {
    const auto settings = rig.beforeStart;
    rig.beforeStart = [settings] {
        settings();
        PlayerPrefsSetting::SetLogUploadAlternativeAddress("");
    };
    rig.RunAndKill([](App& app) { ASSERT_TRUE(app.Until(IsDone)); });
    Start();
    EXPECT_EQ(sink.Requests("/probe").size(), 1);
    EXPECT_EQ(sink.Requests("/upload").size(), 1);

    // Out for too long, it leaves the upload nowhere to go: the archive waits.
    sink.SetMode("/probe", "hang");
    rig.RunAndKill([](App& app) { ASSERT_TRUE(app.Until(IsDone)); });
    Start();
    EXPECT_EQ(sink.Requests("/probe").size(), 2);
    EXPECT_EQ(sink.Requests("/upload").size(), 1);
    EXPECT_TRUE(fs::exists(rig.Data() / "ZORVIXLog.zip"));
}

TEST_F(LogUpload, AnOrderlyEndSendsNothingAndDeletesStaleCrashFiles) {
    Start();
    Start([](App&) { WriteFile(fs::path(HelperScript::GetDumpFolderPath()) / "crash_1_2.dmp", "old"); });
    Start([](App&) {
        EXPECT_FALSE(LogUploadHelper::ErrorRecord);
        EXPECT_FALSE(fs::exists(fs::path(HelperScript::GetDumpFolderPath()) / "crash_1_2.dmp"));
    });
    EXPECT_TRUE(sink.Requests("/upload").empty());
    EXPECT_TRUE(sink.Requests("/alternative").empty());
}

TEST_F(LogUpload, TheLastLinesOfTheDaysLogTellHowTheRunEnded) {
    struct Case {
        const char* log;
        bool abnormal;
    };
    for (const auto& [log, abnormal] : {
             Case{"a\nApplicationQuit\n\n\n", false},
             {"a\nInput Focus Lost In Application\nb\n", false},
             {"Input Focus Lost In Application\nInput Focus Acquired In Application\nb\n", true},
             {"a\nb\n", true},
         }) {
        AppRig fresh;
        fresh.beforeStart = [&] {
            rig.beforeStart();
            WriteFile(LogHelper::LogPath(), log);
            WriteFile(LogUploadHelper::CrashLogFile(), "the last run did not end in order");
        };
        fresh.Run([&](App& app) {
            ASSERT_TRUE(app.Until(IsDone));
            EXPECT_EQ(LogUploadHelper::ErrorRecord, abnormal) << log;
        });
    }
}

TEST_F(LogUpload, WithoutAnAddressNothingIsJudgedOrDeleted) {
    rig.beforeStart = [] { WriteFile(fs::path(HelperScript::GetDumpFolderPath()) / "crash_1_2.dmp", "kept"); };
    rig.RunAndKill([](App& app) { ASSERT_TRUE(app.Until(IsDone)); });
    Start([](App&) { EXPECT_TRUE(fs::exists(fs::path(HelperScript::GetDumpFolderPath()) / "crash_1_2.dmp")); });
    EXPECT_EQ(sink.Connections(), 0);
}

}  // namespace
}  // namespace RidizuZO
