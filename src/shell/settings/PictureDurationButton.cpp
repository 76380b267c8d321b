/*
 * Reads the slideshow's seconds from the player, and on a change hands them to the player before
 * storing them in the preferences.
 */
#include "shell/settings/PictureDurationButton.h"

#include "foundation/settings/PlayerPrefsSetting.h"
#include "playback/player/VideoPlayerCtrl.h"

namespace RidizuZO {

int PictureDurationButton::GetCurrentValue() {
    return VideoPlayerCtrl::Singleton()->PicturesDuration();
}

void PictureDurationButton::SetCurrentValue(int seconds) {
    VideoPlayerCtrl::Singleton()->SetPicturesDuration(seconds);
    PlayerPrefsSetting::SetPicturesDuration(seconds);
}

}  // namespace RidizuZO
