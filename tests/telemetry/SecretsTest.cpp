#include <gmock/gmock.h>

#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "peers/sink/Sink.h"
#include "platform/system/ZipArchive.h"
#include "support/AppRig.h"
#include "telemetry/UserFeedbackUIManager.h"
#include "telemetry/ZorvixEventTrackManager.h"
#include "telemetry/logs/LogUploadHelper.h"

namespace RidizuZO {
namespace {

using namespace test;
namespace fs = std::filesystem;

constexpr const char* Password = "Wh1sper-Quartz";
constexpr const char* Address = "smb://ann:Wh1sper-Quartz@127.0.0.1/films";

/// Every byte that the sink received, archives unpacked.
std::string Everything(const Sink& sink) {
    std::string all;
    for (const auto& request : sink.Requests()) {
        all += sink.Content(request["body"]);
        for (const auto& part : request.value("parts", Sink::Json::array())) {
            const std::string bytes = sink.Content(part["file"]);
            all += bytes;
            if (!bytes.starts_with("PK")) continue;
            TempFolder folder;
            WriteFile(folder / "a.zip", bytes);
            const platform::ZipArchive archive(folder / "a.zip");
            for (std::size_t index = 0; index < archive.EntryCount(); ++index) {
                if (archive.Extract(index, folder / "out", platform::ZipArchive::Existing::Overwrite)) {
                    all += ReadFile(folder / "out" / archive.EntryName(index));
                }
            }
        }
    }
    return all;
}

TEST(Secrets, NoLoginLeavesInAnEventATicketAnUploadOrTheLog) {
    Sink sink;
    AppRig rig;
    rig.beforeStart = [&] {
        PlayerPrefsSetting::SetAnalyticsAddress(sink.Url("/events"));
        PlayerPrefsSetting::SetHelpDeskAddress(sink.Url("/desk/"));
        PlayerPrefsSetting::SetLogUploadAddress(sink.Url("/upload/Prod/uploader"));
        PlayerPrefsSetting::SetIsAddAttachment(true);
    };
    rig.RunAndKill([](App& app) {
        ASSERT_TRUE(app.Until(ZorvixEventTrackManager::IsIdentified));
        LogHelper::Warning("Connecting to {}", Address);
        ZorvixEventTrackManager::UploadAccessServerEvent("SMB3", Address, "smb", Address);
        ZorvixEventTrackManager::Flush();

        UserFeedbackUIManager::ShowForm();
        ASSERT_TRUE(app.Until([] {
            return UserFeedbackUIManager::Singleton() && UserFeedbackUIManager::Singleton()->Status() ==
                                                             UserFeedbackUIManager::InitialisationStatus::Initialised;
        }));
        auto& form = *UserFeedbackUIManager::Singleton();
        form.SetMenu1Type(UserFeedbackMenu1::Others);
        form.SetEmailText("ann@example.org");
        form.SubmitFeedback();
        ASSERT_TRUE(app.Until([&] { return !form.IsSending(); }));
    });
    rig.Run([](App& app) { ASSERT_TRUE(app.Until([] { return LogUploadHelper::Singleton()->IsDone(); })); });

    ASSERT_FALSE(sink.Requests("/events").empty());
    ASSERT_EQ(sink.Requests("/desk/uploads").size(), 1);
    ASSERT_EQ(sink.Requests("/upload").size(), 1);
    EXPECT_EQ(Everything(sink).find(Password), std::string::npos);
    for (const auto& file : fs::recursive_directory_iterator(rig.Data() / "Log")) {
        if (file.is_regular_file()) EXPECT_EQ(ReadFile(file.path()).find(Password), std::string::npos) << file.path();
    }
}

}  // namespace
}  // namespace RidizuZO
