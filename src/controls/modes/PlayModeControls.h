#pragma once

#include "controls/bases/AdvancedSettingSliderControlScript.h"
#include "shell/widgets/SpriteButtonBehaviour.h"

// How playback goes on. The player keeps all three values.

namespace RidizuZO {

/// A text button in a `SettingRow` that shows one mode and goes on to the next. It is disabled for what is cast to us,
/// for a guest and in presentation mode.
class PlayModeButton : public SpriteButtonBehaviour, public IResetInterface {
protected:
    virtual Term CurrentTerm() const = 0;
    void RefreshButtonText();

private:
    void OnEnable() override;
};

/// Repeats the list, one medium, or nothing.
class VideoLoopTypeButton final : public PlayModeButton {
    void Reset() override;
    void OnButtonClicked() override;
    Term CurrentTerm() const override;
};

/// Plays the list in order, or shuffled.
class VideoNextTypeButton final : public PlayModeButton {
    void Reset() override;
    void OnButtonClicked() override;
    Term CurrentTerm() const override;
};

/// The speed. A guest's follows the room's.
class PlaySpeedSliderScript final : public AdvancedSettingSliderControlScript {
public:
    PlaySpeedSliderScript();

private:
    void Awake() override;
    void Refresh() override;
    void OnValueChanged(float value) override;
    void SetVideoPlaybackSpeed(int index);
};

}  // namespace RidizuZO
