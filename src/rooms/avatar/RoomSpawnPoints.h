#pragma once

#include <vector>

#include "foundation/Prelude.h"
#include "platform/core/Maths.h"

namespace RidizuZO {

/// Where the members of a room sit, in the room's own space, by its scene: the first place is the middle seat, then
/// the seats right and left of it, and the next ones out. Each faces the screen. There are at least five, the most
/// members of any room.
std::vector<Pose> RoomSpawnPoints(SceneModelNames scene);

}  // namespace RidizuZO
