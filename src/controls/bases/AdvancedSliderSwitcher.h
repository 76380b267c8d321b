#pragma once

#include "controls/bases/IResetInterface.h"
#include "shell/widgets/SliderSwitcher.h"

namespace RidizuZO {

/// An on/off switch of the advanced settings. It is off by default.
class AdvancedSliderSwitcher : public SliderSwitcher, public IResetInterface {
public:
    /// Clicks it if it is on, which does nothing while it is disabled.
    void Reset() override {
        GetSwitcherValue();
        if (IsOn()) OnButtonClicked();
    }
};

}  // namespace RidizuZO
