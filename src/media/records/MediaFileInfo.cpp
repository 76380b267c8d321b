#include "media/records/MediaFileInfo.h"

#include "foundation/helpers/RecordLists.h"

namespace RidizuZO {

bool MediaFileInfo::IsVRVideo() const {
    // Of each three classes the last is flat, except among the cubemaps and the 180° fisheyes.
    const int layoutClass = HelperScript::GetVideoRecognitionResult(*this);
    return (layoutClass >= 9 && layoutClass <= 13) || layoutClass % 3 == 0 || layoutClass % 3 == 1;
}

void MediaFileInfo::Set(const BaseFileInfo& source) {
    BaseFileInfo::Set(source);
    const auto* other = source.As<MediaFields>();
    if (!other) return;
    // The library does not store where a server offers a thumbnail, so its record of the same file, which a change of
    // the library brings, must not take the address from the listed one: the tile would never get its picture.
    OptionalText offered = std::move(ThumbnailPath);
    MediaFields::operator=(*other);
    if (!ThumbnailPath) ThumbnailPath = std::move(offered);
}

}  // namespace RidizuZO
