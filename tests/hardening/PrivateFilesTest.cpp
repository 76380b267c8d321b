// What the program keeps in its data folder tells of the user's history, shares and names: no other user of the
// machine may read it, also where an earlier run left it open.

#include <gmock/gmock.h>
#include <sys/stat.h>

#include "hardening/Hardening.h"

namespace test {
namespace {

namespace fs = std::filesystem;

/// The permission bits, as in "ls -l".
unsigned ModeOf(const fs::path& path) {
    struct stat status{};
    if (lstat(path.c_str(), &status) != 0) throw std::runtime_error("Cannot stat " + path.string());
    return status.st_mode & 07777;
}

TEST(PrivateFiles, TheDataFolderAndWhatItHoldsAreTheUsersAlone) {
    AppRig rig;
    rig.AddClip("film.mp4");
    // As a run of an earlier version left them.
    WriteFile(rig.Data() / "Log" / "zorvix_20200101.log", "an old day\n");
    WriteFile(rig.Data() / "tarnwire_log", "old\n");
    for (const auto& [path, mode] : {std::pair{rig.Data(), 0755},
                                     {rig.Data() / "Log", 0755},
                                     {rig.Data() / "Log" / "zorvix_20200101.log", 0644},
                                     {rig.Data() / "tarnwire_log", 0644}}) {
        fs::permissions(path, static_cast<fs::perms>(mode));
    }
    rig.RunAndKill([](App& app) {
        ASSERT_TRUE(app.Until(
            [] { return !FileScrollViewManager::Singleton()->GetNeedShowList(ScrollViewType::AllFiles).empty(); }));
    });

    const fs::path data = rig.Data();
    ASSERT_TRUE(fs::exists(data / "DBTest-wal")) << "the library was written";
    std::vector<fs::path> folders{data, data / "Log", data / "private", data / "cache"};
    std::vector<fs::path> files{data / "DBTest",        data / "DBTest-wal",   data / "DBTest-shm",
                                data / "settings.json", data / "tarnwire_log", data / "Log" / "zorvix_20200101.log"};
    for (const auto& entry : fs::directory_iterator(data / "Log")) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    ASSERT_GE(files.size(), 7u) << "today's log";
    for (const fs::path& folder : folders) EXPECT_EQ(ModeOf(folder), 0700u) << folder;
    for (const fs::path& file : files) {
        if (fs::exists(file)) EXPECT_EQ(ModeOf(file) & 077, 0u) << file;
    }
}

}  // namespace
}  // namespace test
