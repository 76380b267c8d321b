#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace RidizuZO {

/// The size of the browser in canvas units. Its three columns fill the child "InterfaceDir", which has this size and
/// sits at the centre of the root whatever the root's own size. The menu bar goes below them, at y -440.
inline const Vector2 BrowserSize{1760, 784};

/// Fills "InterfaceDirRoot": the channels on the left, the lists in the middle, favourites and recents on the right.
/// `VideoFileManager` and the library must exist by the time it wakes.
void BuildInterfaceDirRoot(SceneObject& root);

}  // namespace RidizuZO
