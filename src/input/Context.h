#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

namespace RidizuZO {

class ZorvixInputMoudule;

/// Short names for what the input code asks all the time. They hold from the end of start-up on.
namespace input {

ZorvixInputMoudule& Module();
SceneObject& Head();

bool IsAtHome();
bool IsCustomDragging();
/// True also before the first medium has opened.
bool IsFlatContent();

/// The play panel, and that of a PC's desktop.
void HidePanels();

}  // namespace input
}  // namespace RidizuZO
