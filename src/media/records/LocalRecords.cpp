/*
 * Turns paths on the machine's storage into records. A path is made absolute and examined with one
 * `stat` call, and the resulting entry fills in the record's address, name, parent and time, plus
 * the size for media. A folder given by path may be missing, and then its entry holds nothing but
 * the path. Lettered drives never touch the file system and are built from their text alone.
 */
#include "media/records/LocalRecords.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>

namespace RidizuZO {
namespace {

namespace fs = std::filesystem;

Ticks LocalTime(const timespec& time) {
    return ticks::ToLocal(ticks::FromUnix(time.tv_sec, time.tv_nsec));
}

/// Absolute, and without a '/' at its end.
std::string FullPath(const fs::path& path) {
    // Normalising keeps a final '/', which leaves the path without a file name: "/a/b/../c/"
    // becomes "/a/c/", and its parent path is "/a/c". "/" has no file name either, but its parent
    // is itself.
    const fs::path full = fs::absolute(path).lexically_normal();
    return full.has_filename() ? full : full.parent_path();
}

LocalEntry FolderThatMayBeMissing(const fs::path& folder) {
    std::error_code ignored;
    const std::string path = FullPath(folder);
    // Any failure to examine counts as missing, a denied permission included.
    return LocalEntry::Examine(path, ignored).value_or(LocalEntry{.path = path});
}

void Place(BaseFileInfo& record, const std::string& path) {
    // The address goes in before the name, since `SetFileName` asks `TidiesName`, which may look
    // at it.
    record.PathOrUrl = path;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || path == "/") return record.SetFileName(path);
    record.SetFileName(path.substr(slash + 1));
    // For "/movies" the slash is at 0, and the minimum of one character makes the parent "/"
    // instead of an empty text.
    record.Location = path.substr(0, std::max<size_t>(slash, 1));
}

void Describe(MediaFileInfo& media, const LocalEntry& file) {
    Place(media, file.path);
    media.FileSize = file.size;
    media.SortTime = file.accessTime;
}

fs::path SpecialFolder(LocalSpecialDirType type) {
    const char* home = std::getenv("HOME");
    const fs::path user = home ? home : "/";
    switch (type) {
        case LocalSpecialDirType::Desktop: return user / "Desktop";
        case LocalSpecialDirType::Download: return user / "Downloads";
        case LocalSpecialDirType::Videos: return user / "Videos";
    }
    throw std::out_of_range(fmt::format("No such special folder: {}", type));
}

}  // namespace

std::optional<LocalEntry> LocalEntry::Examine(std::string path, std::error_code& error) {
    struct stat status{};
    if (::stat(path.c_str(), &status) != 0) {
        // `errno` is read straight after the failed call, before another library call can
        // overwrite it.
        error.assign(errno, std::generic_category());
        return {};
    }
    error.clear();

    LocalEntry entry{.path = std::move(path),
                     .size = status.st_size,
                     .accessTime = LocalTime(status.st_atim),
                     .writeTime = LocalTime(status.st_mtim),
                     .identity = {status.st_dev, status.st_ino}};
    // Devices, pipes and sockets pass neither test and stay `Kind::Other`.
    if (S_ISREG(status.st_mode)) entry.kind = Kind::File;
    if (S_ISDIR(status.st_mode)) entry.kind = Kind::Folder;
    return entry;
}

LocalEntry LocalEntry::Examine(const fs::path& path) {
    std::error_code error;
    auto entry = Examine(FullPath(path), error);
    if (!entry) throw fs::filesystem_error("Cannot examine", path, error);
    return std::move(*entry);
}

LocalVideoFileInfo::LocalVideoFileInfo(const LocalEntry& file) {
    Describe(*this, file);
}

LocalPictureFileInfo::LocalPictureFileInfo(const LocalEntry& file) {
    Describe(*this, file);
}

LocalDirectoryFileInfo::LocalDirectoryFileInfo(const LocalEntry& folder) {
    Place(*this, folder.path);
    SortTime = folder.writeTime;
}

LocalDirectoryFileInfo::LocalDirectoryFileInfo(const fs::path& folder)
    : LocalDirectoryFileInfo(FolderThatMayBeMissing(folder)) {}

HardDriveFileInfo::HardDriveFileInfo(std::string_view driveName) {
    PathOrUrl = driveName.substr(0, 2);
    SetFileName(PathOrUrl.substr(0, 1));
}

LocalSpecialDirectoryFileInfo::LocalSpecialDirectoryFileInfo(LocalSpecialDirType type) : DirType(type) {
    // The temporary record accepts a folder that does not exist, so this works on a machine
    // without a "Desktop". `DirType` is already set and is not touched by this base version of
    // `Set`.
    DirectoryFileInfo::Set(LocalDirectoryFileInfo(SpecialFolder(type)));
    Location = "";
}

void LocalSpecialDirectoryFileInfo::Set(const BaseFileInfo& source) {
    DirectoryFileInfo::Set(source);
    TakeFields(*this, source, &LocalSpecialDirectoryFileInfo::DirType);
}

}  // namespace RidizuZO
