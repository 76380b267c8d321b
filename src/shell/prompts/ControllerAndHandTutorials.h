#pragma once

#include "foundation/Prelude.h"

namespace RidizuZO {

/// The pages that explain the controllers or the hands before the first medium opens. Main thread only.
class ControllerAndHandTutorials {
public:
    /// Whether the pages for the input in use are still to be shown.
    static bool NeedShowTutorial() { return false; }

    /// Run once, when the pages close.
    static inline Action OnComplete;
};

}  // namespace RidizuZO
