/*
 * Exercises the program's folders, its saved preferences and its sealed secrets on real files. The
 * fixture gives each test a temporary folder of its own and opens storage and data in it.
 * Restart() opens the same folders again, which stands for a new start of the program over
 * whatever files the test has left or damaged.
 */
#include <csignal>
#include <cstdlib>

#include <gmock/gmock.h>

#include "platform/core/Crypto.h"
#include "platform/system/Folders.h"
#include "platform/system/KeyStore.h"
#include "platform/system/Preferences.h"
#include "support/Files.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// The constructor body runs after the members are initialised, so Restart() finds root ready.
// settings is built from root and has to stay declared after it.
class System : public testing::Test {
protected:
    System() { Restart(); }
    void Restart() { folders::Open({.storage = root.Path(), .data = root / "data/"}); }

    test::TempFolder root;
    const fs::path settings = root / "data/settings.json";
};

TEST_F(System, FoldersThatCannotServeAreRefused) {
    // A plain file cannot hold the folder file/data, so the second case fails on creating the data
    // folder, the first on a storage folder that does not exist.
    test::WriteFile(root / "file", "");
    EXPECT_THROW(folders::Open({.storage = root / "missing", .data = root / "data"}), std::runtime_error);
    EXPECT_THROW(folders::Open({.storage = root.Path(), .data = root / "file/data"}), std::runtime_error);
}

TEST_F(System, DefaultFoldersFollowTheDesktop) {
    // Environment changes last for the whole process. Without the two XDG variables, the
    // configuration and data folders are looked for below HOME.
    setenv("HOME", root.Path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    test::WriteFile(root / ".config/user-dirs.dirs", "# Names\nXDG_VIDEOS_DIR=\"$HOME/Vidéos\"\n");
    // The test names Vidéos but does not create it, so the directory check below passes only if
    // the code under test does.
    folders::Open({});

    EXPECT_EQ(folders::Storage(), root / "Vidéos");
    EXPECT_TRUE(fs::is_directory(folders::Storage()));
    EXPECT_EQ(folders::Private(), root / ".local/share/zorvix/private");
    EXPECT_EQ(fs::status(folders::Private()).permissions(), fs::perms::owner_all);
    EXPECT_TRUE(fs::exists(folders::Assets() / "text/en.json"));
}

TEST_F(System, ASettingSurvivesBeingKilledRightAfterItIsWritten) {
    // SIGKILL cannot be caught, so no destructor or exit handler gets to save anything: each value
    // must be in the file once its setter returns. EXPECT_EXIT runs this in a child process, so
    // the parent can learn the values only from disk.
    const auto writeAndDie = [] {
        preferences::SetFloat("Scale", 0.1f);
        preferences::SetString("Name", "中\"");
        // JSON has no number for NaN; writing one must not spoil the settings around it.
        preferences::SetFloat("Broken", NAN);
        preferences::SetInt("Seat", -2);
        std::raise(SIGKILL);
    };
    EXPECT_EXIT(writeAndDie(), testing::KilledBySignal(SIGKILL), "");
    Restart();

    EXPECT_EQ(preferences::GetInt("Seat"), -2);
    EXPECT_EQ(preferences::GetFloat("Scale"), 0.1f);
    EXPECT_EQ(preferences::GetString("Name"), "中\"");
    // A value of another type counts as absent and gives the fallback.
    EXPECT_EQ(preferences::GetInt("Name", 7), 7);
    // The shortest text that reads back as the same float, not 0.10000000149.
    EXPECT_THAT(test::ReadFile(settings), testing::HasSubstr("\"Scale\": 0.1,"));
}

TEST_F(System, DamagedSettingsAreSetAsideAndNeverOverwritten) {
    // In turn: JSON that is cut off, a valid document that is no object, a value of an unusable
    // type, and an empty file. Each is kept under the next free suffix, so earlier copies survive
    // later damage.
    const std::pair<const char*, const char*> damages[] = {
        {R"({"Seat": 2)", ".damaged"}, {"[2]", ".damaged-2"}, {R"({"Seat": {}})", ".damaged-3"}, {"", ".damaged-4"}};
    for (const auto& [bytes, suffix] : damages) {
        test::WriteFile(settings, bytes);
        Restart();
        EXPECT_FALSE(preferences::HasKey("Seat"));
        preferences::SetInt("Seat", 1);
    }
    for (const auto& [bytes, suffix] : damages) EXPECT_EQ(test::ReadFile(settings.string() + suffix), bytes);
}

TEST_F(System, OnlyTheSameKeyUnsealsAnUntouchedSecret) {
    const std::string sealed = keystore::Seal("correct horse");
    // Sealing the same text twice gives different results, so equal secrets cannot be recognised
    // by comparing them.
    EXPECT_NE(keystore::Seal("correct horse"), sealed);
    EXPECT_EQ(keystore::Unseal(sealed), "correct horse");
    EXPECT_EQ(keystore::Unseal(keystore::Seal("")), "");

    std::string bytes = *crypto::FromBase64(sealed);
    EXPECT_THAT(bytes, testing::Not(testing::HasSubstr("horse")));
    // One flipped bit must make Unseal give nothing rather than altered text.
    bytes[14] ^= 1;
    EXPECT_FALSE(keystore::Unseal(crypto::ToBase64(bytes)));
    // Well-formed Base64, but of just three bytes.
    EXPECT_FALSE(keystore::Unseal("AAAA"));

    const fs::path key = folders::Private() / "keystore.key";
    EXPECT_EQ(fs::status(key).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // Sealing works again without the key file, but what the lost key sealed stays closed.
    fs::remove(key);
    keystore::Seal("under a new key");
    EXPECT_FALSE(keystore::Unseal(sealed));
}

}  // namespace
