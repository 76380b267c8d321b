#pragma once

#include "shell/settings/GlobalSliderSwitcher.h"
#include "textentry/panel/InputPanelUIScript.h"

namespace RidizuZO {

class CastingPanelScript;
class SpriteButton;

/// The settings switch that allows casting. Turning it on opens the name panel, and only a name submitted there
/// turns it on; turning it off stops both receivers at once. Disabled, with its tip shown, in restricted mode.
/// Main thread.
class CastingSwitcher final : public GlobalSliderSwitcher {
public:
    explicit CastingSwitcher(Ref<SceneObject> disableTip) : _disableTip(std::move(disableTip)) {}

    void SetEnable(bool isEnable) override;

protected:
    void Awake() override;
    void OnButtonClicked() override;
    void GetSwitcherValue() override;
    void SetSwitcherValue() override;

private:
    void FlipOn();

    Ref<SceneObject> _castingPannelRootGo;
    Ref<CastingPanelScript> _castingPanel;
    Ref<SpriteButton> _iconSpriteButton;
    Ref<SceneObject> _disableTip;
};

/// The panel in which the user names the headset as senders will see it. It shows the stored name, and submitting
/// starts both receivers under the name typed, or the default one when the field is empty. When neither receiver
/// starts, casting stays off and a tip says so. Main thread.
class CastingPanelScript final : public InputPanelUIScript {
public:
    using InputPanelUIScript::InputPanelUIScript;

    /// Pops up with the stored name in the field, and the keyboard below.
    void Open();

    void OnInputFiledEnabled() override;
    void OnEnterKeyClick() override { OnSubmit(); }
    void OnSubmit() override;
};

/// The name panel, made once as "CastingPannel".
void BuildCastingPanel(SceneObject& root);

}  // namespace RidizuZO
