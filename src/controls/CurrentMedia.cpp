/*
 * Answers the controls' questions about the open media by asking the managers afresh on each call,
 * so no state is kept here. Most answers start from Record() and test it for null first, while
 * IsFlat asks the screen and IsRoomGuest the room.
 */
#include "controls/CurrentMedia.h"

#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "media/records/CastRecords.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "playback/screen/VideoTextureManager.h"
#include "rooms/MultiPlayerManager.h"

namespace RidizuZO::CurrentMedia {

const MediaPtr& Record() {
    return VideoPlayerCtrl::Singleton()->CurrentMediaFileInfo();
}

template <class T>
void Store(T MediaFields::* field, DBMediaTableColumn column, T value) {
    if (!Record()) return;
    Record().get()->*field = value;
    DataBaseManager::Singleton()->UpdateMediaMeta(*Record(), column, value);
}

// The body of Store is in this source file, so only these three types link from elsewhere. A field
// of another type needs its own line here.
template void Store(bool MediaFields::*, DBMediaTableColumn, bool);
template void Store(int MediaFields::*, DBMediaTableColumn, int);
template void Store(float MediaFields::*, DBMediaTableColumn, float);

bool IsPicture() {
    return Record() && Record()->Is<PictureFileInfo>();
}

bool IsFlat() {
    return VideoTextureManager::Singleton()->CurTextureAngleType() == TextureAngleType::NoVR;
}

bool IsCast() {
    return Record() && (Record()->Is<DlnaCastVideoFileInfo>() || Record()->Is<AirPlayVideoFileInfo>());
}

bool IsRoomGuest() {
    const MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
    return rooms.IsInRoom() && !rooms.CanChangeVideoPlay();
}

bool CanChangeOrder() {
    return !IsRoomGuest() && !PlayerPrefsSetting::GetPresentationMode();
}

}  // namespace RidizuZO::CurrentMedia
