#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace RidizuZO {

/// The dialog that says the PC's stream was lost, over the interface. It starts inactive. Its buttons are
/// "Box/ButtonBox/SureButton" (try again) and ".../CancelButton" (home).
void BuildConnectErrorUI(SceneObject& root);

}  // namespace RidizuZO
