#include "platform/native/usb/Volumes.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

/// The mount table writes a space as "\040", and likewise tab, line feed and backslash.
std::string Unescape(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

bool IsRemovable(const fs::path& device) {
    std::error_code error;
    const fs::path node = fs::canonical(device, error);
    if (error) return false;
    if (node.native().find("/usb") != std::string::npos) return true;
    // A partition's flag is on its disk, one folder up.
    return std::ifstream(node / "removable").get() == '1' ||
           std::ifstream(node.parent_path() / "removable").get() == '1';
}

bool BelongsToSystem(const fs::path& mountPoint) {
    constexpr std::array<std::string_view, 7> SystemFolders{"/", "/boot", "/boot/efi", "/efi", "/home", "/usr", "/var"};
    return std::ranges::count(SystemFolders, mountPoint.native()) > 0;
}

std::vector<Volume> FoldersIn(const fs::path& folder) {
    std::vector<Volume> volumes;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; entry != end; entry.increment(error)) {
        if (entry->is_directory(error)) volumes.push_back({entry->path().filename(), entry->path()});
    }
    std::ranges::sort(volumes, {}, &Volume::label);
    return volumes;
}

}  // namespace

std::vector<Volume> MountedRemovableVolumes(const MountSources& sources) {
    std::vector<Volume> volumes;
    std::set<std::string> devicesSeen;  // A device may be mounted twice.
    std::ifstream table(sources.mountTable);
    for (std::string line; std::getline(table, line);) {
        std::string id, parentId, device, subtree, escapedRoot;
        std::istringstream(line) >> id >> parentId >> device >> subtree >> escapedRoot;
        const std::string root = Unescape(escapedRoot);
        // The placeholder of an automounter is there whether or not a drive is.
        if (root.empty() || BelongsToSystem(root) || line.find(" - autofs ") != std::string::npos) continue;

        const bool isMedia = root.starts_with("/media/") || root.starts_with("/run/media/");
        if (!isMedia && (subtree != "/" || !IsRemovable(sources.blockDevices / device))) continue;
        if (devicesSeen.insert(device + subtree).second) volumes.push_back({fs::path(root).filename(), root});
    }
    return volumes;
}

std::vector<Volume> AttachedVolumes() {
    const char* folder = std::getenv("ZORVIX_VOLUMES");
    return folder && *folder ? FoldersIn(folder) : MountedRemovableVolumes();
}

VolumeChanges::VolumeChanges(const fs::path& mountTable) : _table(open(mountTable.c_str(), O_RDONLY | O_CLOEXEC)) {}

VolumeChanges::~VolumeChanges() {
    if (_table >= 0) close(_table);
}

bool VolumeChanges::MayHaveChanged() {
    const char* folder = std::getenv("ZORVIX_VOLUMES");
    if (_table < 0 || (folder && *folder)) return true;
    // Each poll that reports the mark also clears it, so a change made after this look shows at the next.
    pollfd table{.fd = _table, .events = POLLPRI};
    const bool isMarked = poll(&table, 1, 0) != 0 && (table.revents & (POLLPRI | POLLERR | POLLNVAL)) != 0;
    return std::exchange(_isFirst, false) || isMarked;
}

}  // namespace platform
