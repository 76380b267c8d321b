#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace RidizuZO {

struct ScreenObjects;

/// Adds to the screen's template what the laser grabs it by: a sheet over the flat picture, and a sphere round the
/// viewer for the others.
void BuildDragHandles(const ScreenObjects& screen, SceneObject& textureMesh);

}  // namespace RidizuZO
