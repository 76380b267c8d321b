// A program killed in the middle of a large network listing loses nothing that it had stored, and opens clean.

#include <csignal>

#include <gmock/gmock.h>

#include "browser/BrowserRig.h"
#include "peers/samba/SambaServer.h"
#include "textentry/ZorVixKeyboardManager.h"

namespace test {
namespace {

namespace fs = std::filesystem;

void Type(const std::string& text) {
    for (const char key : text)
        ZorVixKeyboardManager::Singleton()->OnVRKeyboardButtonClick.Raise(std::u16string(1, key));
}

TEST(KilledListing, AKillDuringALargeShareListingLosesNothingStoredAndOpensClean) {
    if (!SambaServer::IsInstalled()) GTEST_SKIP() << "Samba is not installed";
    SambaServer server;
    const fs::path share = server.Share("Public");
    WriteFile(share / "Kept.mp4", std::string(5000, 'k'));
    for (int index = 0; index < 3000; ++index)
        WriteFile(share / "Large" / fmt::format("Film {:04}.mp4", index), std::string(5000, 'f'));

    BrowserRig rig;
    const fs::path library = rig.Data() / "DBTest";
    rig.Run([&](App& app) {
        app.Click("ChannelNetwork");
        app.Click("AddServer");
        app.Click("AddServerMenu/AddSMBServer");
        Type(server.Host());
        app.Click("SMBLoginSure");
        ClickTile(app, "Public");
        Tile(app, "Kept");
    });
    const std::string kept = "SELECT Url FROM VideosDataTable WHERE Url LIKE '%Kept.mp4'";
    ASSERT_THAT(TestLibrary::Sql(kept, library), testing::HasSubstr("/Public/Kept.mp4"));
    const std::string device = TestLibrary::Sql("SELECT DeviceID, DeviceType FROM DeviceTable", library);

    // The listing of the large folder takes about a quarter of a second here: the kills land before it is read,
    // while it is read and while it is stored.
    for (const double wait : {0.0, 0.05, 0.1, 0.2}) {
        rig.RunAndKill([&](App& app) {
            app.Click("ChannelNetwork");
            ClickTile(app, server.Host());
            ClickTile(app, "Public");
            ClickTile(app, "Large");
            const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait);
            EXPECT_TRUE(app.Until([&] { return std::chrono::steady_clock::now() >= end; }));
        });
        EXPECT_EQ(TestLibrary::Sql("PRAGMA integrity_check", library), "ok");
        EXPECT_EQ(TestLibrary::Sql("SELECT DeviceID, DeviceType FROM DeviceTable", library), device);
        EXPECT_THAT(TestLibrary::Sql(kept, library), testing::HasSubstr("/Public/Kept.mp4"));
    }
    // The next start lists the whole folder, over whatever the killed one had stored.
    rig.Run([&](App& app) {
        app.Click("ChannelNetwork");
        ClickTile(app, server.Host());
        ClickTile(app, "Public");
        ClickTile(app, "Large");
        ASSERT_TRUE(app.Until([] { return CurrentList().GetNeedShowMediaCount() == 3000; }, std::chrono::seconds(50)))
            << CurrentList().GetNeedShowMediaCount();
    });
    EXPECT_EQ(TestLibrary::Sql("SELECT COUNT(*) FROM VideosDataTable WHERE Url LIKE '%/Large/%'", library), "3000");
    EXPECT_EQ(TestLibrary::Sql("PRAGMA integrity_check", library), "ok");
}

}  // namespace
}  // namespace test
