#pragma once

#include "foundation/Prelude.h"
#include "platform/render/MeshRenderer.h"

namespace RidizuZO {

/// The drop that floats between thumb and index finger and points along z. A pinch squeezes it.
class PinchDrop final : public MeshRenderer {
public:
    PinchDrop();

    /// `openness` is 1 for fingers that are apart and 0 when they meet.
    void Show(float openness, bool isPinched);
};

}  // namespace RidizuZO
