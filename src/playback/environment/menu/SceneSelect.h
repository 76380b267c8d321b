#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace RidizuZO {

/// The template of "SceneSelect": the choice of environment and seat, and the sliders of the room's light. It sets its
/// own size, is anchored at its parent's centre and has a canvas group.
void BuildSceneSelect(SceneObject& panel);

}  // namespace RidizuZO
