#pragma once

#include "foundation/Prelude.h"
#include "platform/core/Maths.h"

namespace RidizuZO {

/// The colour of one graphic of a button in each of its four states.
struct StateColors {
    Color normal = Color::White();
    Color hover = Color::White();
    Color pressed = Color::White();
    Color disabled = Color::White();
};

/// A colour preset for a `SpriteButton`. The theme holds those that the app uses.
struct SpriteButtonColorConfig {
    StateColors deselected;
    StateColors selected = deselected;
};

}  // namespace RidizuZO
