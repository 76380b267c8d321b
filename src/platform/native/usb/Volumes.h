#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

/// A mounted file system on a drive that can be pulled.
struct Volume {
    std::string label;  ///< The last name of its mount point, which is where desktops put the label.
    std::filesystem::path root;

    bool operator==(const Volume&) const = default;
};

/// Where the kernel tells of its mounts and devices.
struct MountSources {
    std::filesystem::path mountTable = "/proc/self/mountinfo";
    std::filesystem::path blockDevices = "/sys/dev/block";
};

/// Every volume on a USB or otherwise removable device, and whatever a desktop has mounted below /media or
/// /run/media. Never one that the system itself runs from. This does not touch the volumes, so none can make it hang.
std::vector<Volume> MountedRemovableVolumes(const MountSources& sources = {});

/// The mounted removable volumes. When the environment variable ZORVIX_VOLUMES names a folder, each folder in that one
/// counts as a volume instead, so that moving one in or out plugs or pulls a drive.
std::vector<Volume> AttachedVolumes();

/// Tells whether `AttachedVolumes` may have changed, so that a watcher reads the mount table only after a mount came
/// or went: the kernel marks the table's file then. Where that cannot be had (ZORVIX_VOLUMES, or no mount table to
/// open), every look may have changed.
class VolumeChanges {
public:
    explicit VolumeChanges(const std::filesystem::path& mountTable = "/proc/self/mountinfo");
    ~VolumeChanges();
    VolumeChanges(const VolumeChanges&) = delete;
    VolumeChanges& operator=(const VolumeChanges&) = delete;

    /// True at the first look, and after any mount or unmount since the last look.
    bool MayHaveChanged();

private:
    int _table = -1;
    bool _isFirst = true;
};

}  // namespace platform
