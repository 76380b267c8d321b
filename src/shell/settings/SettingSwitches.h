#pragma once

#include "foundation/settings/PlayerPrefsSetting.h"
#include "shell/settings/GlobalSliderSwitcher.h"

/// The switches of the settings panel, each for a button made by `Switch`.
namespace RidizuZO {

using PresentationModeSwitcher =
    StoredSwitcher<PlayerPrefsSetting::GetPresentationMode, PlayerPrefsSetting::SetPresentationMode>;

using HandTrackingSwitcher =
    StoredSwitcher<PlayerPrefsSetting::GetEnableHandTracking, PlayerPrefsSetting::SetEnableHandTracking>;

/// Whether the logs go with the user's feedback.
using AddAttachmentSwitcher =
    StoredSwitcher<PlayerPrefsSetting::GetIsAddAttachment, PlayerPrefsSetting::SetIsAddAttachment>;

class OverlaySwitcher final
    : public StoredSwitcher<PlayerPrefsSetting::GetOverlaySwitcher, PlayerPrefsSetting::SetOverlaySwitcher> {
    void Apply(bool isOn) override;
};

class ShowThumbnailSwitcher final
    : public StoredSwitcher<PlayerPrefsSetting::GetIsAllowGetTumbnail, PlayerPrefsSetting::SetIsAllowGetTumbnail> {
    void Apply(bool isOn) override;
};

class AudioEffectSwitcher final
    : public StoredSwitcher<PlayerPrefsSetting::GetEnableAudioEffect, PlayerPrefsSetting::SetEnableAudioEffect> {
    void Apply(bool isOn) override;
};

/// Whether onlookers see the view. It goes off behind a fade.
class ScreenMirroring final : public GlobalSliderSwitcher {
    void GetSwitcherValue() override;
    void SetSwitcherValue() override;

    RoutineHandle _switchingOff;
};

/// Lasts for the run, and follows the passthrough buttons.
class PassThroughSwitcher final : public GlobalSliderSwitcher {
    void Awake() override;
    void GetSwitcherValue() override;
    void SetSwitcherValue() override;
};

/// Shows the frame-rate overlay, for the run.
class ShowFPSSwitcher final : public GlobalSliderSwitcher {
    void GetSwitcherValue() override { _switcherValue = _overlay && _overlay->IsActiveSelf(); }
    void SetSwitcherValue() override;

    Ref<SceneObject> _overlay;
};

}  // namespace RidizuZO
