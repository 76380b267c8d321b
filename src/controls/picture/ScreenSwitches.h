#pragma once

#include "controls/bases/AdvancedSliderSwitcher.h"
#include "shell/widgets/SpriteButtonWithTipBehaviour.h"

namespace RidizuZO {

/// A button that turns something about the screen on and off, and is selected while that is on. Off is the default.
class ScreenToggleButton : public SpriteButtonWithTipBehaviour, public IResetInterface {
public:
    void Reset() override { Switch(false); }

protected:
    virtual bool IsOn() const = 0;
    virtual void SetOn(bool isOn) = 0;
    /// While it is not usable it is disabled.
    virtual bool IsUsable() const { return true; }

    /// An override calls this first.
    void Awake() override;

private:
    void OnEnable() override;
    void OnButtonClicked() override { Switch(!IsOn()); }
    void Switch(bool isOn);
    void Refresh();
};

/// Crosses the two pictures of a stereo medium. It is kept with the medium.
class ExchangeEyeButton final : public ScreenToggleButton {
    bool IsOn() const override;
    void SetOn(bool isOn) override;
    bool IsUsable() const override;
};

/// Shows one picture of a stereo medium to both eyes. It is kept with the medium.
class MonoscopicButton final : public ScreenToggleButton {
    bool IsOn() const override;
    void SetOn(bool isOn) override;
    bool IsUsable() const override;
};

/// Bends the flat screen. The screen keeps the choice.
class CurveScreenButton final : public ScreenToggleButton {
    bool IsOn() const override;
    void SetOn(bool isOn) override;
};

/// Has the flat screen follow the head, until a picture comes that surrounds the viewer.
class FrameLockerButton final : public ScreenToggleButton {
    void Awake() override;
    bool IsOn() const override;
    void SetOn(bool isOn) override;
};

/// Says that each half of a flat stereo frame is a picture of full size. It is kept with the medium, and its row shows
/// only for a flat one.
class FullScreenSBSSwitcher final : public AdvancedSliderSwitcher {
    void Awake() override;
    void GetSwitcherValue() override;
    void SetSwitcherValue() override;
    void OnTextureDirectionChanged(TextureDirection direction);
    void NeedShowButton();
};

}  // namespace RidizuZO
