/*
 * Tests the USB code without hardware: a made-up mount table for the list of volumes, real mounts
 * in a private namespace for noticing changes, and folders moved in and out of a watched one for
 * the plugin. The plugin reports through two callbacks, which append to lists under a lock. Take
 * waits until enough messages are there and empties the list, so each step sees what came since
 * the last. Files are then read over HTTP from the port that a partition names.
 */
#include "platform/native/usb/UsbPlugin.h"

#include <cstdlib>

#include <gmock/gmock.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/net/HttpClient.h"
#include "support/Files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using enum UsbDriveStatus;
using testing::ElementsAre;
using testing::Field;

TEST(Volumes, AreTheMountsOfRemovableDevicesThatTheSystemDoesNotRunFrom) {
    const test::TempFolder root;
    // Builds the links by which a device number leads to its disk: block/8:18 points to the
    // partition's folder, and removable lies one level up, in the disk's.
    const auto device = [&](const char* number, const fs::path& disk, const char* removable) {
        test::WriteFile(root / disk / "removable", removable);
        fs::create_directories(root / disk / number);
        fs::create_directories(root / "block");
        fs::create_directory_symlink(root / disk / number, root / "block" / number);
    };
    device("8:1", "pci/ata1/sda", "0\n");
    device("8:17", "pci/usb2/sdb", "0\n");
    device("8:18", "pci/usb2/sdb", "0\n");
    device("179:1", "pci/mmc0/card", "1\n");
    // Left out are the system's own /, /data on a disk neither removable nor on USB, /srv/again as
    // a second mount of 8:18, and the autofs entry. My Films counts although its removable flag is
    // 0, its disk being under usb2, and PHONE counts with no block device at all.
    test::WriteFile(root / "mountinfo",
                    "1 0 8:17 / / rw - ext4 /dev/sdb1 rw\n"
                    "2 1 8:1 / /data rw - ext4 /dev/sda1 rw\n"
                    "3 1 8:18 / /mnt/My\\040Films rw - exfat /dev/sdb2 rw\n"
                    "4 1 8:18 / /srv/again rw - exfat /dev/sdb2 rw\n"
                    "5 1 179:1 / /mnt/card rw - vfat /dev/mmcblk0p1 rw\n"
                    "6 1 0:50 / /run/media/ada/PHONE rw - fuse x rw\n"
                    "7 1 0:51 / /media/waiting rw - autofs systemd-1 rw\n");
    EXPECT_THAT(MountedRemovableVolumes({root / "mountinfo", root / "block"}),
                ElementsAre(Volume{"My Films", "/mnt/My Films"}, Volume{"card", "/mnt/card"},
                            Volume{"PHONE", "/run/media/ada/PHONE"}));
}

/// In a mount namespace of its own, so that its mounts reach nothing else: 0 when each look saw what it should.
int LookAtMounts(const fs::path& mountPoint) {
    // The new user namespace gives the right to mount without being root, and the private flag
    // stops mounts from spreading back. 77 means that the system does not allow it, which the
    // caller turns into a skip.
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return 77;
    }
    VolumeChanges changes;
    // The first look has to say yes, so that a fresh watcher leads to a first reading.
    if (!changes.MayHaveChanged()) return 1;
    if (changes.MayHaveChanged()) return 2;  // Nothing came or went.
    if (mount("none", mountPoint.c_str(), "tmpfs", 0, nullptr) != 0) return 77;
    if (!changes.MayHaveChanged()) return 3;
    if (changes.MayHaveChanged()) return 4;
    if (umount(mountPoint.c_str()) != 0 || !changes.MayHaveChanged()) return 5;
    return 0;
}

TEST(Volumes, AreReadAgainOnlyAfterAMountCameOrWent) {
    const test::TempFolder folder;
    const pid_t child = fork();
    // _exit ends the child without running destructors, which would delete the folder under the
    // parent. The exit code carries the number of the look that failed.
    if (child == 0) _exit(LookAtMounts(folder.Path()));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "No mount namespace can be made here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the look that went wrong";
}

class UsbPluginTest : public testing::Test {
protected:
    UsbPluginTest() {
        fs::create_directory(folder / "attached");
        setenv("ZORVIX_VOLUMES", (folder / "attached").c_str(), 1);
        test::WriteFile(folder / "DATA/Films/a b+c.mp4", "0123456789");
        test::WriteFile(folder / "OTHER/x.mp4", "x");
        plugin.GetUsbPermission();
    }

    // A rename brings the drive in with all its files at once, so it is never seen half filled.
    void Plug(const char* label) { fs::rename(folder / label, folder / "attached" / label); }
    void Pull(const char* label) { fs::rename(folder / "attached" / label, folder / label); }

    template <class Message>
    std::vector<Message> Take(std::vector<Message>& heard, std::size_t count) {
        EXPECT_TRUE(test::Eventually([&] {
            const std::scoped_lock guard(lock);
            return heard.size() >= count;
        }));
        const std::scoped_lock guard(lock);
        return std::exchange(heard, {});
    }

    UsbListing List(const char* directory) {
        // Partition 1 is the first drive plugged in. The listing comes back through the callback,
        // not as a return value.
        plugin.GetUsbFileByDirectoryPath(directory, 1);
        return Take(listings, 1).at(0);
    }

    template <class Message>
    std::function<void(Message)> NoteIn(std::vector<Message>& heard) {
        return [&](Message message) {
            const std::scoped_lock guard(lock);
            heard.push_back(std::move(message));
        };
    }

    test::TempFolder folder;
    std::mutex lock;
    std::vector<UsbDriveStatus> statuses;
    std::vector<UsbListing> listings;
    // Declared last and so destroyed first, while the lock and the lists that its callbacks use
    // still exist.
    UsbPlugin plugin{{NoteIn(statuses), NoteIn(listings)}, 8080};
};

TEST_F(UsbPluginTest, NoticesDrivesComingAndGoingAndServesEachWhileItIsThere) {
    const auto get = [](const UsbPartition& partition, std::string_view path) {
        return HttpClient().Get(fmt::format("http://localhost:{}{}", partition.port, path)).body;
    };
    Plug("DATA");
    EXPECT_THAT(Take(statuses, 2), ElementsAre(PENDING, SUCCESS));
    Plug("OTHER");
    EXPECT_THAT(Take(statuses, 2), ElementsAre(PENDING, SUCCESS));
    const std::vector<UsbPartition> both = plugin.GetPartitionInfo();
    ASSERT_THAT(both, ElementsAre(Field(&UsbPartition::label, "DATA"), Field(&UsbPartition::label, "OTHER")));
    // In the path + stands for a space and %2B for a plus, which gives "a b+c.mp4".
    EXPECT_EQ(get(both[0], "/Films/a+b%2Bc.mp4"), "0123456789");

    Pull("DATA");
    // One drive is left, so SUCCESS follows DETACH; once the last has gone, DETACH stands alone.
    // OTHER keeps its index 2 and its port.
    EXPECT_THAT(Take(statuses, 2), ElementsAre(DETACH, SUCCESS));
    EXPECT_THAT(plugin.GetPartitionInfo(), ElementsAre(Field(&UsbPartition::index, 2)));
    EXPECT_EQ(get(both[1], "/x.mp4"), "x");
    Pull("OTHER");
    EXPECT_THAT(Take(statuses, 1), ElementsAre(DETACH));
}

TEST_F(UsbPluginTest, ListsNothingOutsideTheVolumeAndTellsUnreadableFromEmpty) {
    // "out" leads off the volume and must be neither listed nor opened, while "in" stays within it
    // and is listed as a directory.
    fs::create_directory_symlink(folder / "OTHER", folder / "DATA/out");
    fs::create_directory_symlink("Films", folder / "DATA/in");
    Plug("DATA");
    Take(statuses, 2);

    EXPECT_THAT(List("").directories, ElementsAre(Field(&UsbEntry::path, "/Films"), Field(&UsbEntry::path, "/in")));
    EXPECT_THAT(List("/Films").files, ElementsAre(testing::FieldsAre("/Films/a b+c.mp4", 10, testing::Gt(1.6e12))));
    for (const char* directory : {"/out", "/..", "/Films/../../../OTHER", "/missing"}) {
        EXPECT_FALSE(List(directory).isReadable) << directory;
    }
    Pull("DATA");
    EXPECT_FALSE(List("/Films").isReadable);
}

}  // namespace
}  // namespace platform
