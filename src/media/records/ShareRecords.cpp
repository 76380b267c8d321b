/*
 * Builds the address from which a WebDAV video plays, and compares and copies records of network
 * servers. The play address is made afresh on each call and the record stays as it was. The `Set`
 * methods copy the base class's fields before their own; those for DLNA videos and folders first
 * unwrap a record that holds a DLNA form.
 */
#include "media/records/ShareRecords.h"

#include "foundation/LogHelper.h"
#include "foundation/ShareAddress.h"
#include "library/DataBaseManager.h"
#include "media/records/QuillcastRecords.h"
#include "media/records/YoutubeRecords.h"
#include "platform/core/Strings.h"
#include "shares/NetworkDeviceInfo.h"
#include "shares/NetworkManager.h"

namespace RidizuZO {

// With a device id of `nas1`, `a/nas1/x.mkv` equals `b/nas1/x.mkv`, since both tails read
// `nas1/x.mkv`. With no current device, or without its id in both texts, even equal addresses give
// false.
bool IsSameOnCurrentDevice(std::string_view first, std::string_view second) {
    const NetworkManager* network = NetworkManager::Singleton();
    const auto device = network ? network->CurDeviceInfo() : nullptr;
    if (!device) return false;
    const size_t inFirst = first.find(device->PathOrUrl);
    const size_t inSecond = second.find(device->PathOrUrl);
    return inFirst != first.npos && inSecond != second.npos && first.substr(inFirst) == second.substr(inSecond);
}

std::string WebDavVideoFileInfo::GetPlayUrl() const {
    const auto address = ShareAddress::Parse(PathOrUrl);
    if (!address || address->IsSmb()) {
        LogHelper::Error("Get WebDav Play URL Failed: ${}", PathOrUrl);
        return PathOrUrl;
    }
    // The parsed path has to be the unaltered tail of `PathOrUrl`, because its length decides
    // where the part that stays unescaped ends.
    std::string url =
        PathOrUrl.substr(0, PathOrUrl.size() - address->path.size()) + strings::PercentEncode(address->path, "/");
    if (address->credentials) return url;  // An address of an earlier version, used as it is.
    // The login goes into the address that the player opens, and nowhere else.
    OptionalText user = User, password = Password;
    // User and password are replaced together, so a stored server's name is not paired with the
    // record's own password.
    if (user.value_or("").empty()) {
        auto* library = DataBaseManager::Singleton();
        if (const auto server =
                RecordCast<WebDavDeviceInfo>(library ? library->GetDeviceWithWebDavUrl(PathOrUrl) : nullptr)) {
            user = server->Username;
            password = server->Password;
        }
    }
    if (user.value_or("").empty()) return url;
    const auto hostStart = url.find("://") + 3;
    return url.insert(hostStart,
                      strings::PercentEncode(*user) + ":" + strings::PercentEncode(password.value_or("")) + "@");
}

bool DLNAVideoFileInfo::IsYoutube() const {
    return IsYoutubeAddress(PathOrUrl);
}

void DLNAVideoFileInfo::Set(const BaseFileInfo& source) {
    if (const auto* onPc = source.As<QuillcastVideoFileInfo>()) {
        if (onPc->DlnaVideoFileInfo) Set(*onPc->DlnaVideoFileInfo);
        return;
    }
    using Self = DLNAVideoFileInfo;
    VideoFileInfo::Set(source);
    TakeFields(*this, source, &Self::ServerItemID, &Self::Suffix, &Self::youtubeVideoFileInfo);
}

void DLNAPictureFileInfo::Set(const BaseFileInfo& source) {
    PictureFileInfo::Set(source);
    TakeFields(*this, source, &DLNAPictureFileInfo::ServerItemID, &DLNAPictureFileInfo::Suffix);
}

void DLNADirectoryInfo::Set(const BaseFileInfo& source) {
    if (const auto* onPc = source.As<QuillcastDirectoryFileInfo>()) {
        if (onPc->DlnaDirectoryInfo) Set(*onPc->DlnaDirectoryInfo);
        return;
    }
    DirectoryFileInfo::Set(source);
    TakeFields(*this, source, &DLNADirectoryInfo::ServerItemID);
}

}  // namespace RidizuZO
