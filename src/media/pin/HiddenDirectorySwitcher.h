#pragma once

#include "shell/settings/GlobalSliderSwitcher.h"

namespace RidizuZO {

class PopupAnimation;

/// The switch of the settings panel that shows or withholds hidden folders. Switching off opens the PIN pad to set a
/// PIN, and switching on opens it to ask for the PIN if there is one. The switch itself only follows the setting.
class HiddenDirectorySwitcher final : public GlobalSliderSwitcher {
private:
    void Awake() override;
    void OnButtonClicked() override;
    void GetSwitcherValue() override;

    void OnShowHiddenFileChanged();

    Ref<PopupAnimation> _pinPad;  // Made when it is first needed.
};

}  // namespace RidizuZO
