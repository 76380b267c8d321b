#pragma once

#include "foundation/Prelude.h"
#include "platform/headset/Headset.h"

namespace RidizuZO {

/// The size at which each eye is drawn. Main thread.
class ResolutionScaleManager {
public:
    /// Applies a choice without storing it. A number that is no choice changes nothing.
    static void SetResolutionScale(ResolutionScale choice) {
        using enum ResolutionScale;
        constexpr std::pair<ResolutionScale, float> Scales[] = {{Auto, 1.8f},           {OneDotTwo, 1.2f},
                                                                {OneDotFive, 1.5f},     {NewOneDotEight, 1.8f},
                                                                {OldOneDotEight, 1.8f}, {TwoDotZero, 2.0f}};
        for (const auto& [candidate, scale] : Scales) {
            if (candidate == choice) Headset::Current().Settings().eyeScale = scale;
        }
    }
};

}  // namespace RidizuZO
