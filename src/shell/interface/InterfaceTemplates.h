#pragma once

#include "foundation/Prelude.h"

namespace platform {
class SceneObject;
}

namespace RidizuZO {

/// "MainInterface", for the player canvas: `InterfaceAnimation`, its empty roots, and the tip and the spinners that
/// show over the picture while the play panel is hidden.
void BuildMainInterface(SceneObject& interface);

/// "InterfaceDirRoot", for "HomeRoot": the file browser, with the recentre button and "Global Settings Bar" below it.
void BuildHomeInterface(SceneObject& root);

}  // namespace RidizuZO
