/*
 * Holds the naming rules of the root record and the base step of copying one record into another.
 * Setting a name derives the shown text, while `Set` carries over what the source already derived,
 * and overrides build on it.
 */
#include "media/records/BaseFileInfo.h"

#include <limits>

#include "platform/core/Strings.h"

namespace RidizuZO {

void BaseFileInfo::SetFileName(std::string name) {
    if (name == _fileName) return;
    _fileName = std::move(name);
    FormatedName = TidiesName() ? FormatFileName(_fileName) : _fileName;
}

std::string BaseFileInfo::FormatFileName(std::string_view name) {
    // A dot in first place starts no extension, so ".nomedia" stays whole here and reads "
    // nomedia" after the replacement. Without any dot, `substr` gets `npos` and keeps everything.
    const size_t dot = name.rfind('.');
    std::string tidy(dot == 0 ? name : name.substr(0, dot));
    std::ranges::replace_if(tidy, [](char c) { return c == '_' || c == '.'; }, ' ');
    return tidy;
}

int BaseFileInfo::GetFileNameStartNum(std::string_view name) {
    const std::string_view digits = name.substr(0, name.find_first_not_of("0123456789"));
    return strings::Parse<int>(digits).value_or(std::numeric_limits<int>::max());
}

bool BaseFileInfo::IsSameAs(const BaseFileInfo& other) const {
    return PathOrUrl == other.PathOrUrl && SortTime == other.SortTime;
}

void BaseFileInfo::Set(const BaseFileInfo& source) {
    // Other threads may be reading a shared record's address, so an equal one is not written again.
    if (PathOrUrl != source.PathOrUrl) PathOrUrl = source.PathOrUrl;
    Take(Location, source.Location);
    // The name and its shown form are copied as a pair. Going through `SetFileName` would apply
    // this class's `TidiesName` to a name that the source may treat as a title.
    _fileName = source._fileName;
    FormatedName = source.FormatedName;
    SortTime = source.SortTime;
    ConvertedVideoFileName = source.ConvertedVideoFileName;
    StartNum = source.StartNum;
    NameType = source.NameType;
}

}  // namespace RidizuZO
