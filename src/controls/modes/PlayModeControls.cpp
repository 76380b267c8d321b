/*
 * The controls hold no mode or speed of their own: they read the player when they appear and write
 * to it when used. After a change the mode buttons take their caption from the player again. The
 * speed slider also listens to the room, whose changes reach the player through
 * `SetVideoPlaybackSpeed` and not through the slider's event.
 */
#include "controls/modes/PlayModeControls.h"

#include "controls/CurrentMedia.h"
#include "controls/bases/RowLook.h"
#include "foundation/ConstValue.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "rooms/MultiPlayerManager.h"
#include "shell/theme/Controls.h"

namespace RidizuZO {
namespace {

VideoPlayerCtrl& Player() {
    return *VideoPlayerCtrl::Singleton();
}

}  // namespace

void PlayModeButton::OnEnable() {
    const bool isUsable = CurrentMedia::CanChangeOrder() && !CurrentMedia::IsCast();
    _spriteButton->SetDisabled(!isUsable);
    SetRowLook(*Object().Parent(), isUsable);
    RefreshButtonText();
}

void PlayModeButton::RefreshButtonText() {
    CaptionOf(*this).SetText(CurrentTerm());
}

void VideoLoopTypeButton::Reset() {
    Player().SetCurrentVideoLoopType(VideoLoopType::ListLoop);
    RefreshButtonText();
}

void VideoLoopTypeButton::OnButtonClicked() {
    using enum VideoLoopType;
    const VideoLoopType current = Player().CurrentVideoLoopType();
    // Goes from list to single to none and back to list.
    Player().SetCurrentVideoLoopType(current == ListLoop ? SingleLoop : current == SingleLoop ? NoLoop : ListLoop);
    RefreshButtonText();
}

Term VideoLoopTypeButton::CurrentTerm() const {
    switch (Player().CurrentVideoLoopType()) {
        case VideoLoopType::SingleLoop: return "AdvancedSettings Play Loop One"_term;
        case VideoLoopType::NoLoop: return "AdvancedSettings Play Loop No"_term;
        // Covers `ListLoop`, and gives any other value a caption as well.
        default: return "AdvancedSettings Play Loop List"_term;
    }
}

void VideoNextTypeButton::Reset() {
    Player().SetCurrentVideoNextType(VideoNextType::SequentialLoop);
    RefreshButtonText();
}

void VideoNextTypeButton::OnButtonClicked() {
    using enum VideoNextType;
    Player().SetCurrentVideoNextType(Player().CurrentVideoNextType() == DisorderNext ? SequentialLoop : DisorderNext);
    RefreshButtonText();
}

Term VideoNextTypeButton::CurrentTerm() const {
    return Player().CurrentVideoNextType() == VideoNextType::DisorderNext ? "AdvancedSettings Play Loop Shuffle"_term
                                                                          : "AdvancedSettings Play Loop Order"_term;
}

// Copies the speed table in its order, so a slider position is also the index that the player
// takes.
PlaySpeedSliderScript::PlaySpeedSliderScript()
    : AdvancedSettingSliderControlScript(
          std::vector(ConstValue::VideoPlaybackSpeedDic.begin(), ConstValue::VideoPlaybackSpeedDic.end())) {}

void PlaySpeedSliderScript::Awake() {
    AdvancedSettingSliderControlScript::Awake();
    MultiPlayerManager::Singleton()->OnRoomVideoPlaybackSpeedChanged.Subscribe(
        this, &PlaySpeedSliderScript::SetVideoPlaybackSpeed);
}

void PlaySpeedSliderScript::Refresh() {
    // Shown without notifying, since the index comes from the player and need not be set there
    // again.
    SetUIValue(Player().CurrentVideoPlaybackSpeedIndex());
    const MultiPlayerManager& rooms = *MultiPlayerManager::Singleton();
    // In a room the right to control playback decides, whatever the medium is. Outside one, only a
    // picture turns the slider off.
    SetUsable(rooms.IsInRoom() ? rooms.CanChangeVideoPlay() : !CurrentMedia::IsPicture());
}

void PlaySpeedSliderScript::OnValueChanged(float value) {
    AdvancedSettingSliderControlScript::OnValueChanged(value);
    // `value` is the position, not the speed: position 2 passes index 2, whatever speed that entry
    // holds.
    Player().SetPlaybackSpeed(int(value));
}

// Sets the player directly, so the room's speed is applied even if the slider already stands at
// that position, and also while the row is disabled.
void PlaySpeedSliderScript::SetVideoPlaybackSpeed(int index) {
    SetUIValue(index);
    Player().SetPlaybackSpeed(index);
}

}  // namespace RidizuZO
