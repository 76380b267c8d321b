#pragma once

#include "foundation/Prelude.h"
#include "platform/core/Maths.h"

namespace RidizuZO {

/// All that decides the shape of the flat screen.
struct PlaneAspect {
    static inline const Vector2 OrdinaryMaxSize{1.7778f, 1};
    static inline const Vector2 GiantMaxSize{1.9555f, 1.3675f};

    /// Of the frame as it stands on the screen, so swapped when it is quarter-turned. 0 when unknown.
    Vector2Int frameSize;
    bool isQuarterTurned = false;

    /// How the frame holds two pictures of full size; `Same` when it does not.
    TextureDirection fullSizePacking = TextureDirection::Same;

    /// `Default` keeps the picture's own shape, and any other stretches it.
    VideoRatio ratio = VideoRatio::Default;
    Vector2 maxSize = OrdinaryMaxSize;

    /// Width and height as multiples of the screen's base size: as large as fits `maxSize`.
    Vector2 Fit() const;
};

bool IsQuarterTurn(float degrees);

}  // namespace RidizuZO
