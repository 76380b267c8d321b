/*
 * Copies the shared and the PC-specific fields of one record into another. Set first lets the base
 * class take its part, then passes its own members to TakeFields; TakeNode does the same for the
 * three node fields that the device, folder, video and picture records have in common. A member
 * that is added to a record has to be added to its list here as well, or this code does not pass
 * it on.
 */
#include "pcserver/PcServerRecords.h"

namespace RidizuZO {
namespace {

void TakeNode(QuillcastNode& record, const BaseFileInfo& source) {
    TakeFields(record, source, &QuillcastNode::ip, &QuillcastNode::id, &QuillcastNode::quillcastType);
}

}  // namespace

QuillcastDeviceInfo::QuillcastDeviceInfo() : QuillcastNode{.id = "zorvix", .quillcastType = "dir_node"} {}

void QuillcastDeviceInfo::Set(const BaseFileInfo& source) {
    NetworkDeviceInfo::Set(source);
    TakeNode(*this, source);
    TakeFields(*this, source, &QuillcastDeviceInfo::port, &QuillcastDeviceInfo::isLocked);
}

std::string QuillcastDeviceInfo::GetHighSignalingSeverAddress() const {
    return fmt::format("ws://{}:{}/v1/ws/signaling", ip.value_or(""), port);
}

void QuillcastNewDirectoryInfo::Set(const BaseFileInfo& source) {
    using Self = QuillcastNewDirectoryInfo;
    DirectoryFileInfo::Set(source);
    TakeNode(*this, source);
    TakeFields(*this, source, &Self::parentId, &Self::localfs_path, &Self::shortCutMap);
}

void QuillcastNewVideoInfo::Set(const BaseFileInfo& source) {
    using Self = QuillcastNewVideoInfo;
    VideoFileInfo::Set(source);
    TakeNode(*this, source);
    TakeFields(*this, source, &Self::channelId, &Self::channeltitle, &Self::viewCount, &Self::customTumbnailUrl,
               &Self::localfs_path);
}

void QuillcastNewPictureInfo::Set(const BaseFileInfo& source) {
    PictureFileInfo::Set(source);
    TakeNode(*this, source);
}

// VideoPort starts as a copy of the member Port, not of the parameter, which has been moved from
// by then. This relies on Port being declared before VideoPort in the class, since members are
// initialised in the order of declaration.
QuillcastServerInfo::QuillcastServerInfo(const std::string& computerId, std::string ip, std::string port,
                                         std::string name, std::vector<std::string> ips)
    : DlnaPathMap(computerId),
      ServerComputerName(std::move(name)),
      Ip(std::move(ip)),
      Ips(std::move(ips)),
      Port(std::move(port)),
      VideoPort(Port) {
    // These belong to base classes, so they are set in the body rather than in the initialiser
    // list.
    PathOrUrl = computerId;
    SetFileName(ServerComputerName);
}

void QuillcastServerInfo::Set(const BaseFileInfo& source) {
    using Self = QuillcastServerInfo;
    NetworkDeviceInfo::Set(source);
    TakeFields(*this, source, &Self::ServerComputerName, &Self::Ip, &Self::Ips, &Self::Port, &Self::VideoPort,
               &Self::PendingDelete, &Self::isDlnaQuillcast);
}

}  // namespace RidizuZO
