#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace RidizuZO {

/// The PIN pad, a dialog over the browser, for a child of the player canvas. It starts inactive; its `PopupAnimation`
/// opens it. The keys are "PinKey0" to "PinKey9", "PinClear", "PinBackSpace", "PinCancel" and "PinOK".
void BuildFileHiderPwdRoot(SceneObject& root);

}  // namespace RidizuZO
