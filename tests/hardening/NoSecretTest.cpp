// After a sign-in to a share, its password is nowhere but in the device table, and there only in its protected
// form: not in the log, the library's other rows, the settings, nor in anything that the server saw.

#include <gmock/gmock.h>

#include "browser/BrowserRig.h"
#include "peers/samba/SambaServer.h"
#include "shares/NetworkUIManager.h"
#include "shares/ui/SMBLoginManager.h"
#include "textentry/ZorVixKeyboardManager.h"

namespace test {
namespace {

namespace fs = std::filesystem;

void Type(const std::string& text) {
    for (const char key : text)
        ZorVixKeyboardManager::Singleton()->OnVRKeyboardButtonClick.Raise(std::u16string(1, key));
}

/// Every file that the program keeps, as one text.
std::string EverythingKept(const fs::path& data) {
    std::string all;
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        if (entry.is_regular_file()) all += ReadFile(entry.path());
    }
    return all;
}

TEST(NoSecret, ASharesPasswordIsKeptOnlyProtectedInTheDeviceTable) {
    if (!SambaServer::IsInstalled()) GTEST_SKIP() << "Samba is not installed";
    SambaServer server;
    fs::create_directories(server.Share("Films") / "Season 1");
    BrowserRig rig;
    rig.Run([&](App& app) {
        app.Click("ChannelNetwork");
        app.Click("AddServer");
        app.Click("AddServerMenu/AddSMBServer");
        Type(server.Host());
        app.Click("SMBLoginSure");
        ClickTile(app, "Films");
        ASSERT_TRUE(app.Until([] { return App::Shows("SMBLoginSure"); }));
        auto& login = *SMBLoginManager::Singleton();
        login.SetInputField(SMBLoginManager::InputFieldType::Username);
        Type("alice");
        login.SetInputField(SMBLoginManager::InputFieldType::Password);
        Type(SambaServer::Password);
        app.Click("SMBLoginSure");
        Tile(app, "Season 1");
    });
    const fs::path library = rig.Data() / "DBTest";
    EXPECT_THAT(TestLibrary::Sql("SELECT Username FROM DeviceTable", library), testing::HasSubstr("alice"));
    const std::string stored = TestLibrary::Sql("SELECT Password FROM DeviceTable WHERE Username = 'alice'", library);
    EXPECT_THAT(stored, testing::Not(testing::IsEmpty())) << "the login is remembered";
    EXPECT_EQ(stored.find(SambaServer::Password), std::string::npos);
    // The log, the library with its journal, the settings and whatever else the program keeps.
    EXPECT_EQ(EverythingKept(rig.Data()).find(SambaServer::Password), std::string::npos);
    EXPECT_EQ(server.Log().find(SambaServer::Password), std::string::npos);
}

}  // namespace
}  // namespace test
