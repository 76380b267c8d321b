/*
 * Looks the input module up afresh on each call, so that no answer about the pointer rests on a
 * module kept from earlier.
 */
#include "shell/widgets/Gaze.h"

#include "input/module/ZorvixInputMoudule.h"
#include "shell/MainProcedure.h"

namespace RidizuZO {

ZorvixInputMoudule* CurrentInputModule() {
    return MainProcedure::Singleton() ? MainProcedure::Singleton()->InputModule() : nullptr;
}

// The chain is a member of the module, so the pointer lasts no longer than the module does.
HandlerChain<>* TriggerUpChain() {
    ZorvixInputMoudule* input = CurrentInputModule();
    return input ? &input->OnTriggerUp : nullptr;
}

SceneObject* GazedObject() {
    const ZorvixInputMoudule* input = CurrentInputModule();
    return input && input->IsGazeOnCanvas() ? input->GazeOnTrans() : nullptr;
}

bool IsGazeWithin(const SceneObject& object) {
    const SceneObject* gazed = GazedObject();
    return gazed && gazed->IsWithin(object);
}

}  // namespace RidizuZO
