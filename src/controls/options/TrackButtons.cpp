/*
 * Works on the player's own audio offset without keeping a copy here, and closes a track page
 * together with the settings root.
 */
#include "controls/options/TrackButtons.h"

#include "playback/player/VideoPlayerCtrl.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {

void AudioTrackOffsetButton::Awake() {
    BaseOffsetButton::Awake();
    // A reset button alone listens, so that the other buttons of this class do not clear the
    // offset as well.
    if (IsResetButton()) VideoPlayerCtrl::OnCurAudioTrackIdChanged.Subscribe(this, [this] { ClearOffset(); });
}

void AudioTrackOffsetButton::SetCurVideoOffset(float value) {
    VideoPlayerCtrl::Singleton()->SetAudioTrackOffsetTime(value);
}

float AudioTrackOffsetButton::GetCurVideoOffset() {
    return VideoPlayerCtrl::Singleton()->AudioTrackOffsetTime();
}

void CloseTrackButton::OnButtonClicked() {
    _page->SetActive(false);
    InterfaceAnimation::Singleton()->ShowOrHideSettingRoot(false, SettingRootType::None);
}

}  // namespace RidizuZO
