#pragma once

#include "controls/bases/AdvancedSliderSwitcher.h"

namespace RidizuZO {

/// Lets the player amplify the sound beyond its own level. It explains itself until the user has confirmed that.
class VolumeGainSwitcher final : public AdvancedSliderSwitcher {
    void GetSwitcherValue() override;
    void SetSwitcherValue() override;
};

}  // namespace RidizuZO
