#pragma once

#include "foundation/Prelude.h"
#include "media/records/MediaFileInfo.h"

/// What every control of the player asks before it acts. Main thread only.
namespace RidizuZO::CurrentMedia {

/// Null while nothing is open, as when the play panel is first made.
const MediaPtr& Record();

/// A field of the record, or zero without one.
template <class T>
T Get(T MediaFields::* field) {
    return Record() ? Record().get()->*field : T{};
}

/// Sets a picture setting in the record and in its row of the library. Without a record it does nothing.
template <class T>
void Store(T MediaFields::* field, DBMediaTableColumn column, T value);

bool IsPicture();
bool IsFlat();

/// Another device pushed it here, so it has no play list.
bool IsCast();

/// The user is in a room whose owner alone may change playback.
bool IsRoomGuest();

/// Whether the user may choose what is repeated and what comes next: not as a guest, nor in presentation mode.
bool CanChangeOrder();

}  // namespace RidizuZO::CurrentMedia
