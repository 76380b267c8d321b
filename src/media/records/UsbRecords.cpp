/*
 * Turns the address of a file on a USB drive into one on the local HTTP server of its partition.
 * Both kinds of file share one lookup, made on each call, so the port is the partition's current
 * one.
 */
#include "media/records/UsbRecords.h"

#include "foundation/LogHelper.h"
#include "foundation/helpers/Paths.h"
#include "media/usb/UsbDrivePlugin.h"
#include "platform/core/Strings.h"

namespace RidizuZO {
namespace {

std::string ServedAddress(const std::string& address) {
    const auto [volume, path] = HelperScript::SplitUSBPath(HelperScript::RemovePrefix(address, "USB:/"));
    const int index = HelperScript::ExtractNumberAndPrefix(volume).number;
    const UsbDrivePlugin* drives = UsbDrivePlugin::Singleton();
    if (const auto partition = drives ? drives->FindPartition(index) : std::nullopt) {
        return "http://localhost:" + partition->Port + EncodePath(path);
    }
    LogHelper::Error("Get USB Play URL Failed:{}", address);
    return {};
}

}  // namespace

std::string EncodePath(std::string_view path) {
    // The order matters: a real plus is escaped before spaces turn into pluses, so `/a b+c`
    // becomes `/a+b%2Bc`.
    return strings::ReplaceAll(strings::PercentEncode(path, "/ "), " ", "+");
}

std::string USBVideoFileInfo::GetPlayUrl() const {
    return ServedAddress(PathOrUrl);
}

std::string USBPictureFileInfo::GetPlayUrl() const {
    return ServedAddress(PathOrUrl);
}

}  // namespace RidizuZO
