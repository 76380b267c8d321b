#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The record family by name only, for headers that just pass records along. BaseFileInfo.h has the rules.
namespace RidizuZO {

class BaseFileInfo;
class DirectoryFileInfo;
class MediaFileInfo;
class PictureFileInfo;
class VideoFileInfo;
class NetworkDeviceInfo;

using RecordPtr = std::shared_ptr<BaseFileInfo>;
using DirectoryPtr = std::shared_ptr<DirectoryFileInfo>;
using MediaPtr = std::shared_ptr<MediaFileInfo>;
using PicturePtr = std::shared_ptr<PictureFileInfo>;
using VideoPtr = std::shared_ptr<VideoFileInfo>;
using DevicePtr = std::shared_ptr<NetworkDeviceInfo>;
using RecordList = std::vector<RecordPtr>;

/// A text that a record may not know. `Set` skips an absent one and copies an empty one.
using OptionalText = std::optional<std::string>;

}  // namespace RidizuZO
