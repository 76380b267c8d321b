#pragma once

#include <array>
#include <vector>

#include "foundation/Prelude.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "shell/settings/GlobalSliderSwitcher.h"
#include "shell/widgets/GroupSpriteButtonBehaviour.h"
#include "shell/widgets/ZorvixSlider.h"

namespace RidizuZO {

class SpriteButton;
class ZorvixSlider;

/// The panel in front of a PC's desktop: home, next monitor, stream settings, the control switch and the PC-key
/// keyboard, with the network delay as a number and as four bars. Its buttons are "BackToHome", "SwitchScreen",
/// "StreamSettings", "SwitchControl" and "OpenKeyboard"; the settings page, "SettingPanel", is made on first use.
/// Main thread.
class PlayerAPIInterfacePanelScript final : public Component {
public:
    struct Slots {
        Ref<SpriteButton> backToHomeButton, switchScreenButton, playerAPISettingButton, switchControlButton,
            openKeyboardButton;
        Ref<Text> streamingDelayText;
        std::vector<Ref<Image>> netDelayIcons;
        Ref<SceneObject> controlTutorialPanel;
        Ref<SpriteButton> controlTutorialPanelOkButton;
    };
    explicit PlayerAPIInterfacePanelScript(Slots slots) : _slots(std::move(slots)) {}

    /// Lights the first bars for a delay in milliseconds: all four below 25, then one fewer at 25, 50 and 75.
    void SetNetDelayIconStatusByDelay(int delay);
    /// How many bars a delay lights.
    static int LitBars(int delay);

    bool isSettingPanelShow() const;
    void SetSettingPanelShow(bool show);
    void DisableChildPanel() { SetSettingPanelShow(false); }

    Color enableColor;
    Color disableColor;

private:
    void Start() override;
    void OnEnable() override;

    void BackToHome();
    void SwitchScreen();
    void SwitchControl();
    void SwitchKeyboard();
    void JudgeNeedShowControlTutorial();
    Routine Timer();

    Slots _slots;
    Ref<SceneObject> _settingPanel;
    bool hasShowControlTutorial = false;
    int enableTime = 0;
};

/// One value of a stream setting, in a radio group of the settings page. `E` is the setting's enumeration.
template <class E>
class StreamSettingButton final : public GroupSpriteButtonBehaviour<E> {
public:
    using Read = E (*)();
    using Write = void (*)(E);
    StreamSettingButton(E value, Read read, Write write)
        : GroupSpriteButtonBehaviour<E>(value), _read(read), _write(write) {}

private:
    E GetCurrentType() override { return _read(); }
    void SetCurrentType() override { _write(this->_currentButtonType); }

    Read _read;
    Write _write;
};

/// Whether the PC keeps its own sound while it streams.
class PCMuteSwitcher final : public GlobalSliderSwitcher {
private:
    void GetSwitcherValue() override;
    void SetSwitcherValue() override;
};

/// The stream's volume: a slider from 0 to 100 and a speaker button that mutes and unmutes. A change within 0.2 s of
/// the last one is put back.
class PlayerAPIVolumeButtonScript final : public SpriteButtonBehaviour {
public:
    explicit PlayerAPIVolumeButtonScript(ZorvixSlider& slider) : _slider(slider) {}

private:
    void Awake() override;
    void OnButtonClicked() override;
    void OnValueChanged(float value);
    void RefreshIconState();

    Ref<ZorvixSlider> _slider;
    double _lastChangedTime = -1;
    float _lastChangedValue = 0;
    bool _isVolumeOn = true;
};

}  // namespace RidizuZO
