/*
 * Copies fields between device records, base class first and then what each kind adds, and keeps a
 * media server's table from folder path to object id. The table can be written out as text for one
 * path and read back from it.
 */
#include "shares/NetworkDeviceInfo.h"

#include "platform/core/Strings.h"

namespace RidizuZO {
namespace {

constexpr std::string_view Separator = "\\";

void TakeLogin(LoginFields& device, const BaseFileInfo& source) {
    TakeFields(device, source, &LoginFields::Username, &LoginFields::Password, &LoginFields::IsNeedToSave);
}

}  // namespace

void SMBDeviceInfo::Set(const BaseFileInfo& source) {
    NetworkDeviceInfo::Set(source);
    TakeLogin(*this, source);
    TakeFields(*this, source, &SMBDeviceInfo::VersionCode);
}

void WebDavDeviceInfo::Set(const BaseFileInfo& source) {
    NetworkDeviceInfo::Set(source);
    TakeLogin(*this, source);
}

void DLNADeviceInfo::Set(const BaseFileInfo& source) {
    NetworkDeviceInfo::Set(source);
    TakeFields(*this, source, &DLNADeviceInfo::controlURL, &DLNADeviceInfo::Manufacturer);
}

SearchingDeviceInfo::SearchingDeviceInfo() {
    PathOrUrl = "Searching...";
    SetFileName(PathOrUrl);
}

void DlnaPathMap::AddDLNAPath2ItemID(std::string path, std::string itemId) {
    _ids.insert_or_assign(std::move(path), std::move(itemId));
}

OptionalText DlnaPathMap::GetItemIDByDLNAPath(std::string_view path) const {
    const auto known = _ids.find(path);
    return known == _ids.end() ? OptionalText() : known->second;
}

std::string DlnaPathMap::GetDLNAPath2ItemIDMapStr(std::string_view path) const {
    std::string mapText;
    size_t end = 0;
    for (const std::string& segment : strings::Split(path, Separator)) {
        // Here end covers the path up to this segment: for "A\B" it is 1 and then 3, so the ids
        // looked up are those of "A" and "A\B".
        end += segment.size();
        mapText +=
            fmt::format("{1}{0}{2}{0}", Separator, segment, GetItemIDByDLNAPath(path.substr(0, end)).value_or(""));
        end += Separator.size();
    }
    return mapText;
}

void DlnaPathMap::AddDLNAPaths2ItemIDs(std::string_view mapText) {
    const auto parts = strings::Split(mapText, Separator);
    std::string path;
    // Parts are taken in pairs, and a last part without a partner is ignored. "A\7\B\9\" records
    // "A" as 7 and "A\B" as 9.
    for (size_t index = 0; index + 1 < parts.size(); index += 2) {
        if (index > 0) path += Separator;
        path += parts[index];
        AddDLNAPath2ItemID(path, parts[index + 1]);
    }
}

}  // namespace RidizuZO
