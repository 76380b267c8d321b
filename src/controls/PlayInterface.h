#pragma once

#include "foundation/Prelude.h"

namespace platform {
class SceneObject;
}

/// The templates of the player's controls, for the shell to place.
namespace RidizuZO {

/// "InterfacePlay", the play panel, for "PlayRoot". It sets its own size and is anchored at its parent's centre. Its
/// child "ManipulatorRoot", with a canvas group, holds the controls and the menus that open above them; its child
/// "MainButtonRootPlay" is the row of main buttons, with room for the global settings bar at y -210.
void BuildInterfacePlay(SceneObject& panel);

/// The centre tip and the loading spinner, for objects on a canvas that stays active while the play panel is hidden.
/// Both must be active when they are built: they hide themselves.
void BuildPlayControlTip(SceneObject& tip);
void BuildPlayLoadingImage(SceneObject& spinner);

}  // namespace RidizuZO
