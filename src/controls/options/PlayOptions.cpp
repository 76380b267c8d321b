/*
 * Connects the option controls to the settings. The two offset buttons work on a live value in a
 * singleton and write each change to the settings as well, so playback code can use it at once.
 * The thumb stick menu has no such live value and reads the settings each time.
 */
#include "controls/options/PlayOptions.h"

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "controls/transport/PlayControlTip.h"
#include "playback/player/VideoPlayerCtrl.h"

namespace RidizuZO {

int FastFowardOffsetButton::GetCurrentValue() {
    return PlayControlTip::Singleton()->FastForwardInterval;
}

int FastFowardOffsetButton::GetMaxValue() {
    return PlayControlTip::MaxInterval;
}

int FastFowardOffsetButton::GetMinValue() {
    return PlayControlTip::MinInterval;
}

int FastFowardOffsetButton::GetDefaultValue() {
    return PlayControlTip::DefaultInterval;
}

void FastFowardOffsetButton::SetText() {
    _text->SetText(fmt::format("{}s", GetCurrentValue()));
}

// The live value has to be set here, because the `SetText` that follows reads it and not the
// stored one.
void FastFowardOffsetButton::SetCurrentValue(int value) {
    PlayControlTip::Singleton()->FastForwardInterval = value;
    PlayerPrefsSetting::SetFastFowardInterval(value);
}

int BlueToothAudioDelayButton::GetCurrentValue() {
    return VideoPlayerCtrl::Singleton()->BlueToothAudioDelayTime;
}

void BlueToothAudioDelayButton::SetText() {
    // Kept in milliseconds but shown in seconds; dividing by a double keeps the fraction, so 1500
    // reads "1.5s" and -100 reads "-0.1s".
    _text->SetText(fmt::format("{}s", GetCurrentValue() / 1000.0));
}

void BlueToothAudioDelayButton::SetCurrentValue(int value) {
    VideoPlayerCtrl::Singleton()->BlueToothAudioDelayTime = value;
    PlayerPrefsSetting::SetBlueToothAudioDelay(value);
}

void ContinueWatchSwitcher::Apply(bool) {
    // Tiles show how far a video was watched only while this is on.
    FileScrollViewManager::Singleton()->SetAllViewDataDirty(ScrollViewManager::Singleton()->CurScrollViewType());
}

void ThumbStickMenuManager::ChangeType(ThumbStickOperate changedType) {
    BasePopdownMenuManager::ChangeType(changedType);
    // `GetCurrentType` reads this back, so the choice must be stored for the menu to show it
    // later.
    PlayerPrefsSetting::SetThumbStickOperate(changedType);
}

ThumbStickOperate ThumbStickMenuManager::GetCurrentType() {
    return PlayerPrefsSetting::GetThumbStickOperate();
}

// Any value but `ZoomAndVolume` gets the second caption, so a third mode would need a case of its
// own.
Caption ThumbStickMenuManager::ConvertEnumToString(ThumbStickOperate value) {
    return value == ThumbStickOperate::ZoomAndVolume ? "Global Settings Controller Settings Op1"_term
                                                     : "Global Settings Controller Settings Op2"_term;
}

}  // namespace RidizuZO
