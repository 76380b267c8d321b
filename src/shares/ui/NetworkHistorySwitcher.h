#pragma once

#include "shell/settings/GlobalSliderSwitcher.h"

namespace RidizuZO {

/// The switch of the settings panel that shows or leaves out films and pictures of network servers in the recently
/// played list. The list refilters at once and the choice is stored. Main thread.
class NetworkHistorySwitcher final : public GlobalSliderSwitcher {
private:
    void GetSwitcherValue() override;
    void SetSwitcherValue() override;
};

}  // namespace RidizuZO
