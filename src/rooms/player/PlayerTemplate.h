#pragma once

#include "platform/scene/SceneObject.h"

namespace RidizuZO {

/// The player template: the object that the room server makes for each member, and every headset builds again.
extern const platform::Template PlayerPrefab;

}  // namespace RidizuZO
