/*
 * Connects the play panel's simpler controls to the player and the play list. Clicks go out
 * through OnButtonClicked; the icon and the name follow events subscribed to in Awake, while the
 * length is worked out afresh in each Update. Play, next and previous do nothing without a current
 * record.
 */
#include "controls/transport/TransportButtons.h"

#include "controls/CurrentMedia.h"
#include "foundation/ActionManager.h"
#include "foundation/helpers/Formatting.h"
#include "foundation/helpers/TextFitting.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "media/VideoFileManager.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/theme/Controls.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {

void ButtonPlayPauseScript::Awake() {
    SpriteButtonBehaviour::Awake();
    ActionManager::OnVideoplayerStateChanged.Subscribe(this, &ButtonPlayPauseScript::ShowState);
}

void ButtonPlayPauseScript::OnEnable() {
    _spriteButton->SetDisabled(CurrentMedia::IsRoomGuest());
}

// A state other than these three, CLOSED among them, leaves the last icon in place.
void ButtonPlayPauseScript::ShowState(VideoplayerState state) {
    if (state == VideoplayerState::READY) IconOf(*this).SetSprite("replay"_icon);
    if (state == VideoplayerState::PLAYING) IconOf(*this).SetSprite("pause"_icon);
    if (state == VideoplayerState::PAUSED) IconOf(*this).SetSprite("play_arrow"_icon);
}

void ButtonPlayPauseScript::OnButtonClicked() {
    if (!CurrentMedia::Record()) return;
    VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
    switch (player.CurrentState()) {
        case VideoplayerState::PLAYING:
        case VideoplayerState::PAUSED: return player.PlayPause();
        // Both load the current record anew, while states not named here ignore the click.
        case VideoplayerState::READY:
        case VideoplayerState::CLOSED: return player.Load(CurrentMedia::Record());
        default: return;
    }
}

void NextMediaButtonScript::OnEnable() {
    SpriteButtonWithTipBehaviour::OnEnable();
    _spriteButton->SetDisabled(CurrentMedia::IsCast() || CurrentMedia::IsRoomGuest());
}

void NextMediaButtonScript::OnButtonClicked() {
    // A refused click leaves _lastClickTime alone, so the second runs from the last accepted one:
    // after a click at 10.0, one at 10.8 is dropped and one at 11.1 counts.
    if (!CurrentMedia::Record() || Clock::Now() - _lastClickTime <= 1) return;
    _lastClickTime = Clock::Now();
    VideoFileManager& playList = *VideoFileManager::Singleton();
    _isNextButton ? playList.PlayNextVideoFile() : playList.PlayPreviousVideoFile();
    ZorvixEventTrackManager::UploadEventWithoutValue(_isNextButton ? "next" : "previous");
}

void VideoNameScript::Awake() {
    ActionManager::OnCurrentMediaFileChanged.Subscribe(this, &VideoNameScript::ShowName);
}

void VideoNameScript::ShowName() {
    // With no record the old name stays.
    if (const MediaPtr& media = CurrentMedia::Record()) {
        HelperScript::AddEllipsisToTextEnd(Object().Require<Text>(), media->FormatedName, 1);
    }
}

void VideoLengthTextScript::Update() {
    if (!CurrentMedia::Record()) return;
    const VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
    const bool showsRemaining = !CurrentMedia::IsPicture() && PlayerPrefsSetting::GetShowRemainingTime();
    // The position is cut to whole seconds first: 40.7 s into 100 s leaves 60. A picture shows its
    // full duration whatever the setting.
    const std::int64_t seconds = player.Duration() - (showsRemaining ? std::int64_t(player.CurrentPosition()) : 0);
    // A position past the end would give a negative time, so it stops at 0.
    Object().Require<Text>().SetText(HelperScript::GetFormatSecond(std::max<std::int64_t>(seconds, 0), true));
}

void VideoLengthTextScript::OnButtonClicked() {
    PlayerPrefsSetting::SetShowRemainingTime(!PlayerPrefsSetting::GetShowRemainingTime());
}

void PlayPanelScripts::OnButtonClicked() {
    ActionManager::OnSettingPanelShow.Raise(SettingPanelType::PlayPanel);
}

}  // namespace RidizuZO
