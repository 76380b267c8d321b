#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace RidizuZO {

/// The template of "HomeModel", the room around the home interface. The eyes are at its origin, facing forward.
void BuildHomeModel(SceneObject& home);

}  // namespace RidizuZO
