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

/// The panel in front of a PC's desktop: home, next monitor, cinema scene, stream settings, the control switch and the
/// PC-key keyboard, with the network delay as a number and as four bars. Its buttons are "BackToHome", "SwitchScreen",
/// "SwitchScene", "StreamSettings", "SwitchControl" and "OpenKeyboard"; the scene chooser, "SceneSelectPanel", and the
/// settings page, "SettingPanel", are made on first use, and at most one of them shows. A click on the panel's own
/// surface closes both. Main thread.
class PlayerAPIInterfacePanelScript final : public Component {
public:
    using Template = void (*)(SceneObject&);
    struct Slots {
        Ref<SpriteButton> backToHomeButton, switchScreenButton, switchSceneButton, playerAPISettingButton,
            switchControlButton, openKeyboardButton;
        Template sceneSelectPrefab = nullptr, settingPanelPrefab = nullptr;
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
    bool isSceneChoosePanelShow() const;
    void SetSceneChoosePanelShow(bool show);
    void ShowOrHideSwitchScene() { SetSceneChoosePanelShow(!isSceneChoosePanelShow()); }
    void ShowOrHidePlayerAPISettingPanel() { SetSettingPanelShow(!isSettingPanelShow()); }
    void DisableChildPanel();

    Color enableColor;
    Color disableColor;

private:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

    /// Makes a child panel on first use, over the panel, and shows or hides it.
    Ref<SceneObject> ShowChild(Ref<SceneObject> child, const char* name, Template build, bool show);
    void BackToHome();
    void SwitchScreen();
    void SwitchControl();
    void SwitchKeyboard();
    void JudgeNeedShowControlTutorial();
    Routine Timer();

    Slots _slots;
    Ref<SpriteButton> panelButton;
    Ref<SceneObject> _sceneSelectPanel, _settingPanel;
    int netDelayIconCount = 0;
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

/// The stream's volume: a slider from 0 to 100, a speaker button that mutes and unmutes, and step marks that light one
/// for each 12. A change within 0.2 s of the last one is put back. The selected look of the speaker means muted.
class PlayerAPIVolumeButtonScript final : public SpriteButtonBehaviour {
public:
    /// `marks` from the quietest to the loudest.
    PlayerAPIVolumeButtonScript(ZorvixSlider& slider, std::vector<Ref<SpriteButton>> marks)
        : _slider(slider), _volumeItemList(std::move(marks)) {}

    static int GetPlayerAPIVolume();
    static void SetPlayerAPIVolume(int volume);

private:
    void Awake() override;
    void OnButtonClicked() override;
    void OnValueChanged(float value);
    void RefreshIconState();
    void ApplyVolumeImage();

    Ref<ZorvixSlider> _slider;
    std::vector<Ref<SpriteButton>> _volumeItemList;
    double _lastChangedTime = -1;
    float _lastChangedValue = 0;
    bool _isVolumeOn = true;
};

/// One step mark of the stream's volume. Its place among its siblings gives its step: the first is the loudest.
class PlayerAPIVolumeButtonItemScript final : public SpriteButtonBehaviour {
public:
    explicit PlayerAPIVolumeButtonItemScript(ZorvixSlider& slider) : _slider(slider) {}

private:
    void OnButtonClicked() override;

    Ref<ZorvixSlider> _slider;
};

}  // namespace RidizuZO
