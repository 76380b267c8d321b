#include "platform/system/Folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/auxv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/FileIo.h"
#include "platform/core/Pattern.h"
#include "platform/system/Preferences.h"

namespace platform::folders {
namespace {

namespace fs = std::filesystem;

fs::path storageFolder;
fs::path dataFolder;
fs::path privateFolder;
fs::path cacheFolder;
fs::path chosenAssets;

/// Links stay unresolved, so that records hold the paths that the user knows.
fs::path Tidy(const fs::path& folder) {
    const fs::path tidy = fs::absolute(folder).lexically_normal();
    return tidy.has_filename() ? tidy : tidy.parent_path();
}

fs::path Home() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw std::runtime_error("HOME is not set: name the folders with --storage and --data");
    return home;
}

fs::path BaseFolder(const char* variable, const fs::path& belowHome) {
    const char* value = std::getenv(variable);
    return value && *value == '/' ? fs::path(value) : Home() / belowHome;
}

/// Desktops translate the folder's name. One that is set to the home folder itself is switched off.
fs::path UserVideos() {
    static const Pattern entry(R"re((?m)^XDG_VIDEOS_DIR="(?<home>\$HOME/)?(?<path>[^"]+)")re");
    const auto settings = files::Read(BaseFolder("XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
    const auto match = entry.Find(settings.value_or(""));
    return Home() / (match && !(*match)["path"].starts_with('$') ? (*match)["path"] : "Videos");
}

void MakeWritable(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error && access(folder.c_str(), W_OK | X_OK) != 0) error.assign(errno, std::generic_category());
    if (error) {
        throw std::runtime_error(fmt::format("cannot write to the folder {}: {}", folder.string(), error.message()));
    }
}

/// Takes from other users what an earlier run, made before files were private, left open to them: the folder, what
/// it holds, and what its folders hold. Deeper levels are already out of their reach.
void KeepPrivate(const fs::path& data) {
    std::error_code error;
    const auto close = [&](const fs::path& path) {
        fs::permissions(path, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove, error);
    };
    close(data);
    for (const fs::directory_entry& entry : fs::directory_iterator(data, error)) {
        if (entry.is_symlink(error)) continue;
        close(entry.path());
        if (!entry.is_directory(error)) continue;
        for (const fs::directory_entry& inner : fs::directory_iterator(entry.path(), error)) {
            if (!inner.is_symlink(error)) close(inner.path());
        }
    }
}

fs::path FindAssets() {
    const fs::path beside = Program() / "assets";
    return Tidy(files::IsFolder(beside) ? beside : Program() / "../share/zorvix/assets");
}

}  // namespace

void Open(const Choice& choice) {
    storageFolder = Tidy(choice.storage.empty() ? UserVideos() : choice.storage);
    if (choice.storage.empty() && !files::IsFolder(storageFolder)) MakeWritable(storageFolder);
    if (!files::IsFolder(storageFolder)) {
        throw std::runtime_error(fmt::format("the storage folder {} does not exist", storageFolder.string()));
    }

    dataFolder = Tidy(choice.data.empty() ? BaseFolder("XDG_DATA_HOME", ".local/share") / "zorvix" : choice.data);
    privateFolder = dataFolder / "private";
    cacheFolder = dataFolder / "cache";
    // The library, the logs and the settings tell of the user's history, shares and names.
    ::umask(S_IRWXG | S_IRWXO);
    for (const fs::path& folder : {dataFolder, privateFolder, cacheFolder}) MakeWritable(folder);
    KeepPrivate(dataFolder);

    chosenAssets = choice.assets.empty() ? fs::path() : Tidy(choice.assets);
    preferences::Open(dataFolder / "settings.json");
}

bool HoldData() {
    static int held = -1;  // Open for the life of the process: closing it would let the hold go.
    if (held >= 0) return true;
    const fs::path file = privateFolder / "running";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error(fmt::format("{} cannot be opened: {}", file.string(), std::strerror(errno)));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return false;
        throw std::runtime_error(fmt::format("{} cannot be locked: {}", file.string(), std::strerror(error)));
    }
    held = fd;
    return true;
}

const fs::path& Storage() {
    return storageFolder;
}

const fs::path& Data() {
    return dataFolder;
}

const fs::path& Private() {
    return privateFolder;
}

const fs::path& Cache() {
    return cacheFolder;
}

const fs::path& Program() {
    // /proc/self/exe would name the loader when the program is started through one.
    static const fs::path folder =
        fs::weakly_canonical(reinterpret_cast<const char*>(getauxval(AT_EXECFN))).parent_path();
    return folder;
}

const fs::path& Assets() {
    static const fs::path packaged = FindAssets();
    return chosenAssets.empty() ? packaged : chosenAssets;
}

}  // namespace platform::folders
