#pragma once

#include <filesystem>

#include "media/records/DirectoryFileInfo.h"
#include "media/records/MediaFileInfo.h"

/// Records of the machine's own storage. Their `PathOrUrl` is a real, absolute path, in which links are not resolved.
namespace RidizuZO {

/// What the file system says about a path, following links. The times are local.
struct LocalEntry {
    enum class Kind { File, Folder, Other };

    /// Nothing when the path cannot be examined; `error` then says why.
    static std::optional<LocalEntry> Examine(std::string path, std::error_code& error);
    /// Throws `std::filesystem::filesystem_error` instead.
    static LocalEntry Examine(const std::filesystem::path& path);

    std::string path;
    Kind kind = Kind::Other;
    int64_t size = 0;
    Ticks accessTime = 0;
    Ticks writeTime = 0;
    std::pair<uint64_t, uint64_t> identity;  ///< Device and inode: equal for two paths to one thing.
};

class LocalVideoFileInfo final : public RecordOf<LocalVideoFileInfo, VideoFileInfo> {
public:
    LocalVideoFileInfo() = default;
    /// Takes address, name, size and folder from the file, and its last access as `SortTime`.
    explicit LocalVideoFileInfo(const LocalEntry& file);
    explicit LocalVideoFileInfo(const std::filesystem::path& file) : LocalVideoFileInfo(LocalEntry::Examine(file)) {}
};

class LocalPictureFileInfo final : public RecordOf<LocalPictureFileInfo, PictureFileInfo> {
public:
    LocalPictureFileInfo() = default;
    /// As for a video.
    explicit LocalPictureFileInfo(const LocalEntry& file);
    explicit LocalPictureFileInfo(const std::filesystem::path& file)
        : LocalPictureFileInfo(LocalEntry::Examine(file)) {}
};

class LocalDirectoryFileInfo final : public RecordOf<LocalDirectoryFileInfo, DirectoryFileInfo> {
public:
    LocalDirectoryFileInfo() = default;
    /// Takes address, name and parent (absent for "/") from the folder, and its last change as `SortTime`.
    explicit LocalDirectoryFileInfo(const LocalEntry& folder);
    /// The folder need not exist; its time is 0 then.
    explicit LocalDirectoryFileInfo(const std::filesystem::path& folder);
};

/// A lettered drive: "D:\" has the address "D:" and the name "D".
class HardDriveFileInfo final : public RecordOf<HardDriveFileInfo, DirectoryFileInfo> {
public:
    explicit HardDriveFileInfo(std::string_view driveName);
};

/// The user's desktop, downloads or videos folder.
class LocalSpecialDirectoryFileInfo final : public RecordOf<LocalSpecialDirectoryFileInfo, DirectoryFileInfo> {
public:
    explicit LocalSpecialDirectoryFileInfo(LocalSpecialDirType type);
    void Set(const BaseFileInfo& source) override;

    LocalSpecialDirType DirType;
};

}  // namespace RidizuZO
