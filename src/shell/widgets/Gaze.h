#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

/// What widgets ask of the input module. All of it may be called before there is one. Main thread.
namespace RidizuZO {

class ZorvixInputMoudule;

/// Null until start-up has made it.
ZorvixInputMoudule* CurrentInputModule();
HandlerChain<>* TriggerUpChain();

/// The interface object under the pointer. Unlike `GazeOnTrans`, null while the pointer is on no canvas.
SceneObject* GazedObject();

/// Whether the pointer is on an object or on something below it.
bool IsGazeWithin(const SceneObject& object);

}  // namespace RidizuZO
