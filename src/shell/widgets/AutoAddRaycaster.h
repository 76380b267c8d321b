#pragma once

#include "input/pointer/ZorvixCanvasRaycaster.h"

namespace RidizuZO {

/// Equips its canvas for the laser when it wakes, and removes itself.
class AutoAddRaycaster final : public Component {
    void Awake() override {
        Object().Add<ZorvixCanvasRaycaster>();
        Destroy();
    }
};

}  // namespace RidizuZO
