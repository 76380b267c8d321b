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
    if (const auto* other = source.As<MediaFields>()) MediaFields::operator=(*other);
}

}  // namespace RidizuZO
