#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace RidizuZO {

/// The VR text keyboard: the pre-edit line and the candidates over 42 keys, a language list, an accent pop-up and a
/// drag handle.
void BuildTextKeyboard(SceneObject& root);

/// The PC-key keyboard: a whole PC keyboard, with function keys, the editing block and arrows.
void BuildPcKeyboard(SceneObject& root);

}  // namespace RidizuZO
