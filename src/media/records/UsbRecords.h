#pragma once

#include "media/records/DirectoryFileInfo.h"
#include "media/records/MediaFileInfo.h"

/// Records of USB drives. An address reads "USB://LABEL_INDEX/path/in/the/partition".
/// A file plays from its partition's file server; its play address is empty while the partition is away.
namespace RidizuZO {

/// Escapes each segment of a path the way that the partition's file server expects: a space becomes "+".
std::string EncodePath(std::string_view path);

class USBVideoFileInfo final : public RecordOf<USBVideoFileInfo, VideoFileInfo> {
public:
    USBVideoFileInfo() { VideoType = VideoType::USB; }
    std::string GetPlayUrl() const override;
};

class USBPictureFileInfo final : public RecordOf<USBPictureFileInfo, PictureFileInfo> {
public:
    USBPictureFileInfo() { VideoType = VideoType::USB; }
    std::string GetPlayUrl() const override;
};

class USBDirectoryInfo : public RecordOf<USBDirectoryInfo, DirectoryFileInfo> {
public:
    USBDirectoryInfo() { FileFolderType = FileFolderType::USB; }
};

/// A partition's root. Its clone is a plain folder.
class USBPartitonInfo final : public USBDirectoryInfo {};

}  // namespace RidizuZO
