#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace RidizuZO {

/// The PIN panel of pairing with a PC, a dialog over the interface. It starts inactive; its script opens it.
void BuildQuillcastPinUI(SceneObject& root);

}  // namespace RidizuZO
