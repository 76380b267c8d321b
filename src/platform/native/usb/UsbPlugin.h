#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/native/usb/UsbDriveStatus.h"
#include "platform/native/usb/Volumes.h"

namespace platform {

class FileServer;

struct UsbPartition {
    int index = 0;  ///< From 1. A partition keeps its index for as long as it stays attached.
    std::string label;
    std::uint16_t port = 0;  ///< Of the server, on loopback, that gives its files.
};

struct UsbEntry {
    std::string path;  ///< Inside the partition, from its "/".
    std::int64_t size = 0;
    std::int64_t lastModifiedMs = 0;  ///< Since the Unix epoch.
};

struct UsbListing {
    int index = 0;
    std::string directoryPath;  ///< As it was asked for.
    bool isReadable = true;     ///< When false, the entries say nothing of what the folder holds.
    std::vector<UsbEntry> directories;
    std::vector<UsbEntry> files;
};

/// Notices removable volumes coming and going, serves each over HTTP, and lists their folders. It touches drives only
/// on a thread of its own, so no call waits for one. Any thread may call.
class UsbPlugin {
public:
    /// Called on the plug-in's thread, with no lock held.
    struct Listener {
        /// A new drive gives PENDING and then SUCCESS or an error. A pulled one gives DETACH. Whenever partitions are
        /// usable after that, SUCCESS is the last word.
        std::function<void(UsbDriveStatus)> onStatus;
        std::function<void(UsbListing)> onListing;
    };

    /// Partition 1 is served on `firstPort`, 2 on the next, and so on; on any free port when that one is taken.
    UsbPlugin(Listener listener, std::uint16_t firstPort);
    ~UsbPlugin();

    /// Starts watching. Drives that could not be opened before are tried again.
    void GetUsbPermission();

    std::vector<UsbPartition> GetPartitionInfo() const;

    /// Asks for one listing, which always comes. `directory` is empty for the root. Entries are ordered by path, and
    /// nothing outside the volume is listed, whether by way of ".." or of a link.
    void GetUsbFileByDirectoryPath(std::string directory, int index);

private:
    struct Served {
        Volume volume;
        std::unique_ptr<FileServer> server;
    };

    void Watch(std::stop_token stop);
    void Reconcile(std::vector<Volume> attached);
    UsbDriveStatus Serve(const Volume& volume);
    void List(UsbListing listing);

    const Listener _listener;
    const std::uint16_t _firstPort;
    std::map<int, Served> _served;  // The plug-in's thread only.
    std::vector<Volume> _seen;      // Likewise: what was attached at the last look, usable or not.
    VolumeChanges _changes;         // Likewise.

    mutable std::mutex _lock;  // Guards everything below.
    std::condition_variable_any _wake;
    std::vector<UsbPartition> _partitions;
    std::deque<UsbListing> _wanted;
    bool _shouldRetry = false;
    std::jthread _thread;
};

}  // namespace platform
