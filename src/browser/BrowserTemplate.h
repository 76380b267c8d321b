#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace RidizuZO {

/// Fills "InterfaceDirRoot": the channels on the left, the lists in the middle, favourites and recents on the right.
///
/// They lie in the child "InterfaceDir", which is `theme::HomeSize` large and sits at the centre of the root whatever
/// the root's own size. The managers that start-up adds before the interface must exist by the time it wakes.
void BuildInterfaceDirRoot(SceneObject& root);

}  // namespace RidizuZO
