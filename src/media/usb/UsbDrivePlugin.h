#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "media/records/RecordFwd.h"
#include "platform/core/Event.h"
#include "platform/native/usb/UsbDriveStatus.h"

namespace platform {
class UsbPlugin;
struct UsbListing;
}  // namespace platform

namespace RidizuZO {

/// The app's side of the USB plug-in. It knows the status and the partitions of the attached drives, and has each
/// folder listing that it is asked for stored in the library and shown.
///
/// A partition is named "LABEL_INDEX". The USB view's path is "/", that name and the folder inside the partition; the
/// library's address is "USB:/" and the view's path.
class UsbDrivePlugin final : public SceneSingleton<UsbDrivePlugin> {
public:
    using UsbDriveStatus = platform::UsbDriveStatus;

    struct PartitionInfo {
        int Index = 0;
        std::string Label;
        std::string Port;   ///< Of its file server, in decimal.
        DirectoryPtr Info;  ///< Its root, a shared record.
    };

    UsbDrivePlugin();
    ~UsbDrivePlugin() override;

    /// Raised on the main thread: after the partitions have been read for SUCCESS, before they go for DETACH.
    Event<UsbDriveStatus> OnUsbStatusChanged;

    // Any thread.

    UsbDriveStatus usbDriveStatus() const { return _status; }
    std::map<int, PartitionInfo> PartitionMap() const;
    std::optional<PartitionInfo> FindPartition(int index) const;

    /// Whether the listing of this path of the view has been asked for and is not stored yet.
    bool IsBrowseing(const std::string& viewPath) const;

    // Main thread.

    /// Starts looking for drives. Call it once at start-up; from then on they are noticed by themselves.
    void AndroidPlugin_GetUsbPermission();

    /// Asks for the listing of `directory`, which is empty for the partition's root.
    void AndroidPlugin_GetUsbFileByDirectory(const std::string& directory, int index, const std::string& viewPath);

private:
    void SingletonAwake() override;
    void SingletonDestroy() override;

    void AndroidPlugin_SetUsbDriveStatus(UsbDriveStatus status);
    void AndroidPlugin_GetPartitionInfo();
    void AndroidPlugin_ReceiveUsbDirectoryPath(UsbListing listing);
    void EndBrowsing(const std::string& viewPath);
    void Clear();

    std::unique_ptr<UsbPlugin> _plugin;
    std::atomic<UsbDriveStatus> _status = UsbDriveStatus::DETACH;

    mutable std::mutex _lock;  // Guards both.
    std::map<int, PartitionInfo> _partitionMap;
    std::vector<std::string> _isBrowseingList;
};

}  // namespace RidizuZO
