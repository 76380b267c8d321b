#pragma once

#include "platform/scene/SceneObject.h"

namespace RidizuZO {

/// The room object, one a room server, carrying `RoomBehaviour`. Its instances are named "Room(Clone)".
extern const platform::Template RoomPrefab;

}  // namespace RidizuZO
