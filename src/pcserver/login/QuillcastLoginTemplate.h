#pragma once

#include "platform/scene/SceneObject.h"

namespace RidizuZO {

/// The panel that adds a PC by its address: the address, an optional name, and the buttons to add or cancel.
void BuildQuillcastLoginPanel(platform::SceneObject& root);

}  // namespace RidizuZO
