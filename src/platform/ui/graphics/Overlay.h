#pragma once

#include "platform/scene/Component.h"

namespace platform {

/// Has its object, with all below it, drawn and hit on top of the rest of the canvas and outside any mask above it.
/// For lists and tips that pop out of a control. Add it in the template.
class Overlay final : public Component {};

}  // namespace platform
