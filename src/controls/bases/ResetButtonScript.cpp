/*
 * Looks the controls up at each click, so those added below the objects later are reset too.
 */
#include "controls/bases/ResetButtonScript.h"

#include "controls/bases/IResetInterface.h"

namespace RidizuZO {

void ResetButtonScript::OnButtonClicked() {
    for (const Ref<SceneObject>& object : _resetList) {
        for (IResetInterface* control : object->GetAllInChildren<IResetInterface>()) control->Reset();
    }
}

}  // namespace RidizuZO
