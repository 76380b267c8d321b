#pragma once

#include "foundation/ActionManager.h"
#include "shell/widgets/SliderSwitcher.h"

namespace RidizuZO {

/// A switch of the settings panel. It reads its value again whenever `ActionManager::OnShowGlobalRefresh` is raised.
class GlobalSliderSwitcher : public SliderSwitcher {
protected:
    void Awake() override {
        SliderSwitcher::Awake();
        ActionManager::OnShowGlobalRefresh.Subscribe(this, &GlobalSliderSwitcher::Refresh);
    }

    void Refresh() {
        GetSwitcherValue();
        ShowSwitcherValue(false);
    }
};

/// The switch of a stored setting, given by its two accessors.
template <const auto& Get, const auto& Set>
class StoredSwitcher : public GlobalSliderSwitcher {
protected:
    /// For a setting that something has to be told about.
    virtual void Apply(bool /*isOn*/) {}

private:
    void GetSwitcherValue() final { _switcherValue = Get(); }
    void SetSwitcherValue() final {
        GlobalSliderSwitcher::SetSwitcherValue();
        Set(IsOn());
        Apply(IsOn());
    }
};

}  // namespace RidizuZO
