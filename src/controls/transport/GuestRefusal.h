#pragma once

#include "foundation/Prelude.h"
#include "platform/ui/pointer/PointerEvent.h"

namespace RidizuZO {

/// Sits beside a control that a room guest finds disabled, and tells the guest who presses it why nothing happens.
/// The disabled control no longer takes the press, so this one does; for anyone else it lets the press be.
class GuestRefusal final : public Component, public IPointerClickHandler {
    void OnPointerClick(const PointerEvent&) override;
};

}  // namespace RidizuZO
