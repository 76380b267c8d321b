#pragma once

#include "foundation/Prelude.h"
#include "platform/ui/pointer/Raycaster.h"

namespace RidizuZO {

/// The ray caster on every canvas. It passes by what lies behind the user's head, where the laser may well reach.
class ZorvixCanvasRaycaster final : public CanvasRaycaster {
public:
    PointerHit Cast(const Ray& ray) override;
};

}  // namespace RidizuZO
