#pragma once

#include "shell/widgets/SpriteButtonWithTipBehaviour.h"

namespace RidizuZO {

/// The home interface's recentre button. The whole interface is out of sight while the countdown ring runs.
class HomeRecenter final : public SpriteButtonWithTipBehaviour {
private:
    void OnButtonClicked() override;
    void OnDisable() override;

    void IsRecentering(bool value);
    Routine EndRecentering();
};

}  // namespace RidizuZO
