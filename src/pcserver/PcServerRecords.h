#pragma once

#include "media/records/DirectoryFileInfo.h"
#include "media/records/MediaFileInfo.h"
#include "shares/NetworkDeviceInfo.h"

/// Records of PCs that run the Quillcast server, and of what they offer over HTTP.
/// A device or folder is identified as "ip&&id&&quillcastType&&path on the PC", a file by its download address.
namespace RidizuZO {

/// A node of a PC's tree. A media record read from the library has none of this.
struct QuillcastNode {
    OptionalText ip;
    OptionalText id;
    OptionalText quillcastType;  ///< The node's type, such as "dir_node".
};

class QuillcastDeviceInfo final : public RecordOf<QuillcastDeviceInfo, NetworkDeviceInfo>, public QuillcastNode {
public:
    QuillcastDeviceInfo();
    void Set(const BaseFileInfo& source) override;

    /// The WebSocket address of the PC's screen-streaming service.
    std::string GetHighSignalingSeverAddress() const;

    std::string port = "8018";  ///< Of pairing and streaming; browsing always uses 8018.
    bool isLocked = false;      ///< The PC has not authorised this headset.
};

class QuillcastNewDirectoryInfo final : public RecordOf<QuillcastNewDirectoryInfo, DirectoryFileInfo>,
                                        public QuillcastNode {
public:
    QuillcastNewDirectoryInfo() { FileFolderType = FileFolderType::newQuillcast; }
    void Set(const BaseFileInfo& source) override;

    OptionalText parentId;
    OptionalText localfs_path;
    OptionalText shortCutMap;  ///< The key under which the PC browser knows this folder; stored with a pin.
};

/// Whoever fills one sets its `VideoType` to newQuillcast.
class QuillcastNewVideoInfo final : public RecordOf<QuillcastNewVideoInfo, VideoFileInfo>, public QuillcastNode {
public:
    void Set(const BaseFileInfo& source) override;

    OptionalText channelId;
    OptionalText channeltitle;
    std::optional<int> viewCount;
    OptionalText customTumbnailUrl;
    OptionalText localfs_path;
};

/// Whoever fills one sets its `VideoType` to newQuillcast.
class QuillcastNewPictureInfo final : public RecordOf<QuillcastNewPictureInfo, PictureFileInfo>, public QuillcastNode {
public:
    void Set(const BaseFileInfo& source) override;
};

/// A PC that answered the legacy protocol's search. Its address is its computer id.
class QuillcastServerInfo final : public RecordOf<QuillcastServerInfo, NetworkDeviceInfo>, public DlnaPathMap {
public:
    QuillcastServerInfo(const std::string& computerId, std::string ip, std::string port, std::string name,
                        std::vector<std::string> ips);
    void Set(const BaseFileInfo& source) override;

    std::string ServerComputerName;
    std::string Ip;  ///< The one of `Ips` that the session uses.
    std::vector<std::string> Ips;
    std::string Port;
    std::string VideoPort;
    bool PendingDelete = false;
    bool isDlnaQuillcast = false;
};

}  // namespace RidizuZO
