/*
 * Stores whether the sound may be boosted and gives the player BoostGain or 0 to match.
 */
#include "controls/volume/VolumeGainSwitcher.h"

#include "foundation/settings/PlayerPrefsSetting.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {

void VolumeGainSwitcher::GetSwitcherValue() {
    _switcherValue = PlayerPrefsSetting::GetVolumeExceedOperate();
}

void VolumeGainSwitcher::SetSwitcherValue() {
    AdvancedSliderSwitcher::SetSwitcherValue();
    PlayerPrefsSetting::SetVolumeExceedOperate(IsOn());
    VideoPlayerCtrl::Singleton()->SetVideoVolumeGain(IsOn() ? VideoPlayerCtrl::BoostGain : 0);
    // The tips open at each change, to on or to off, until the stored flag says they have been
    // shown.
    if (!PlayerPrefsSetting::GetVolumeGainTipHadShow()) {
        InterfaceAnimation::Singleton()->ShowOrHideSettingRoot(true, SettingRootType::VolumeGainTips);
    }
}

}  // namespace RidizuZO
