/*
 * Turns scroll and double-click gestures into seeking, stepping through the play list, and play or
 * pause, and shows a short tip for each. A sideways scroll starts one coroutine, which repeats its
 * step until the scroll ends, a drag begins or the home interface appears. _fastForwardCoroutine
 * marks that a run exists and blocks a second one; only StopFastForwardBackward clears it. Each
 * path ends in ShowTips, which owns the fade.
 */
#include "controls/transport/PlayControlTip.h"

#include "controls/CurrentMedia.h"
#include "controls/PlayInterface.h"
#include "controls/transport/ProgressBarEvent.h"
#include "foundation/ActionManager.h"
#include "foundation/helpers/Formatting.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "input/module/ZorvixInputMoudule.h"
#include "media/VideoFileManager.h"
#include "pcstream/PlayerAPILauncher.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/InterfaceAnimation.h"
#include "shell/MainProcedure.h"
#include "shell/theme/Builders.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {
namespace {

constexpr float FadeSeconds = 0.2f;

/// By tip. The first two tips are named after the state that was left, and show the one that was entered.
constexpr IconName TipIcons[] = {"pause"_icon, "play_arrow"_icon, "replay"_icon, "fast_forward"_icon,
                                 "fast_rewind"_icon};

const ZorvixInputMoudule& Input() {
    return *MainProcedure::Singleton()->InputModule();
}

// Gestures are ignored while a tutorial or the thumbstick message is up, for a room guest, and
// when there is no medium. The null check comes first, as the later tests read through the
// pointer.
bool AreGesturesRefused() {
    const InterfaceAnimation* shell = InterfaceAnimation::Singleton();
    return !shell || shell->IsControllerTutorialsShow || shell->IsThumbStickMessageIsShow ||
           CurrentMedia::IsRoomGuest() || !CurrentMedia::Record();
}

void StepThroughPlayList(bool forward) {
    const VideoplayerState state = VideoPlayerCtrl::Singleton()->CurrentState();
    // In any other state the step is skipped, so a held stick does not skip on while a file is not
    // yet playing.
    if (state != VideoplayerState::PLAYING && state != VideoplayerState::PAUSED) return;
    forward ? VideoFileManager::Singleton()->PlayNextVideoFile()
            : VideoFileManager::Singleton()->PlayPreviousVideoFile();
    ZorvixEventTrackManager::UploadEventWithoutValue(forward ? "next" : "previous");
}

}  // namespace

void PlayControlTip::SingletonAwake() {
    const int stored = PlayerPrefsSetting::GetFastFowardInterval();
    // A stored value outside 1 to 60 is replaced by the default: both 0 and 90 give 5.
    FastForwardInterval = stored >= MinInterval && stored <= MaxInterval ? stored : DefaultInterval;

    ActionManager::OnScroll.Subscribe(this, &PlayControlTip::OnScroll);
    ActionManager::OnScrollEnd.Subscribe(this, &PlayControlTip::StopFastForwardBackward);
    ActionManager::OnBeginDrag.Subscribe(this, &PlayControlTip::StopFastForwardBackward);
    ActionManager::OnDoubleClick.Subscribe(this, &PlayControlTip::OnDoubleClick);
}

void PlayControlTip::OnScroll(ScrollDirection direction) {
    const InterfaceAnimation* shell = InterfaceAnimation::Singleton();
    if (!shell || shell->IsInHomeInterface() || Input().IsHandsPalmup()) return;
    if (PlayerAPILauncher::High_status && PlayerAPILauncher::Control_status) return;

    if (direction == ScrollDirection::Right || direction == ScrollDirection::Left) {
        FastForwardBackward(direction == ScrollDirection::Right);
    } else {
        // Scrolling up or down also ends a run, so a stick that rolls away from the side stops
        // seeking.
        StopFastForwardBackward();
    }
}

void PlayControlTip::FastForwardBackward(bool forward) {
    // The scroll event may repeat while the stick is held, so a run that exists is left alone.
    if (AreGesturesRefused() || _fastForwardCoroutine) return;
    const VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
    if (player.Duration() == 0) return;

    // The room is what is left in the direction of travel. At 3 seconds with a step of 5, seeking
    // backward does not start. With the grip held it does, since stepping through the play list
    // needs no room.
    const double room = forward ? double(player.Duration()) - player.CurrentPosition() : player.CurrentPosition();
    if (room < FastForwardInterval && !Input().IsGripButtonDown()) return;
    _fastForwardCoroutine =
        StartRoutine(FastForwardCoroutine(forward ? PlayControlTipType::Forward : PlayControlTipType::Backward));
}

void PlayControlTip::StopFastForwardBackward() {
    if (!_fastForwardCoroutine) return;
    // The member is emptied before the handle is stopped, so it already reads as no run from then
    // on.
    std::exchange(_fastForwardCoroutine, std::nullopt)->Stop();
    ShowTips(PlayControlTipType::None);
}

Routine PlayControlTip::FastForwardCoroutine(PlayControlTipType type) {
    const bool forward = type == PlayControlTipType::Forward;
    _curSeekPos = std::int64_t(VideoPlayerCtrl::Singleton()->CurrentPosition());
    while (!InterfaceAnimation::Singleton()->IsInHomeInterface()) {
        // The grip is read anew in each round, so pressing or releasing it in mid-run switches
        // between files and seconds.
        if (Input().IsGripButtonDown()) {
            StepThroughPlayList(forward);
            co_await Delay(1);
        } else if (const auto target = NextSeekTarget(forward, _curSeekPos)) {
            // Set before ShowTips, which prints _curSeekPos as the target time.
            _curSeekPos = *target;
            ShowTips(type);
            VideoPlayerCtrl::Singleton()->Seek(double(*target));
            co_await Delay(0.5);
        } else {
            // The run ends here, but its handle stays set. A stick that is still held therefore
            // cannot start over at the end of the medium; it must be released first.
            ShowTips(PlayControlTipType::None);
            co_return;
        }
    }
    StopFastForwardBackward();
}

std::optional<std::int64_t> PlayControlTip::NextSeekTarget(bool forward, std::int64_t lastTarget) const {
    const VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
    const auto position = std::int64_t(player.CurrentPosition());
    // Position 0 after an earlier target means that the medium has begun again from the start, and
    // a forward run must not carry on into it.
    if (forward && position == 0 && lastTarget != 0) return std::nullopt;

    // The A-B loop limits the target first. In a loop from 10 to 20 seconds, a step of 5 from 18
    // gives 23 and is held at 20. Without a loop, a step back from 3 gives -2, which is outside
    // the medium and yields nothing.
    const std::int64_t target =
        ProgressBarEvent::Singleton()->ClampValueByABLoop(position + (forward ? 1 : -1) * FastForwardInterval);
    return target >= 0 && target <= player.Duration() ? std::optional(target) : std::nullopt;
}

void PlayControlTip::OnDoubleClick() {
    // With hands as input, a double click is ignored while the palm is up or the input is locked.
    if (Input().IsHandsPalmup() || (Input().IsHandsActive() && Input().IsLocked())) return;
    VideoPlayPause();
}

void PlayControlTip::VideoPlayPause() {
    if (AreGesturesRefused()) return;
    VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
    switch (const VideoplayerState state = player.CurrentState()) {
        case VideoplayerState::READY:
        // Nothing is running in these states, so the current medium is loaded again instead of
        // toggled.
        case VideoplayerState::CLOSED: player.Load(CurrentMedia::Record()); return ShowTips(PlayControlTipType::Replay);
        case VideoplayerState::PLAYING:
        case VideoplayerState::PAUSED:
            // Dragging the seek bar pauses the player and toggles it back on release. A toggle in
            // between would leave it in the opposite state.
            if (ProgressBarEvent::Singleton()->IsProgressBarDragging()) return;
            ShowTips(state == VideoplayerState::PLAYING ? PlayControlTipType::Play : PlayControlTipType::Pause);
            return player.PlayPause();
        default: return;
    }
}

// Shows a tip, or fades out the current one for None. While the play panel is visible every type
// is treated as None.
void PlayControlTip::ShowTips(PlayControlTipType type) {
    InterfaceAnimation& shell = *InterfaceAnimation::Singleton();
    if (shell.IsPlayUIShow()) type = PlayControlTipType::None;
    const bool isSeeking = type == PlayControlTipType::Forward || type == PlayControlTipType::Backward;
    CanvasGroup& group = *_slots.canvasGroup;

    _slots.forwardControlTip->SetActive(isSeeking);
    // A fade that is cut short is reset to invisible, so the next one does not start from a
    // half-faded picture.
    if (_sequence.IsActive()) group.SetAlpha(0);
    _sequence.Kill();
    if (type == PlayControlTipType::None) {
        _sequence = TweenAlpha(group, 0, FadeSeconds);
        return;
    }

    shell.ResetInterface();  // Turns the tip towards the viewer.
    // None has returned above. It has no entry in TipIcons, and its index 5 would be past the end.
    _slots.image->SetSprite(TipIcons[size_t(type)]);
    Sequence fade(group);
    fade.Append(TweenAlpha(group, 1, FadeSeconds));
    if (isSeeking) {
        _slots.controlTipText->SetText(HelperScript::GetFormatSecond(_curSeekPos, true));
        // Half a turn about the vertical axis mirrors the arrow, so it points left for seeking
        // backward.
        _slots.controlTipImage->SetLocalEulerAngles({0, type == PlayControlTipType::Forward ? 0 : 180, 0});
    } else {
        // The other tips fade themselves out: 0.2 seconds in, 0.2 shown, 0.2 out. A seeking tip
        // has no such end and stays until ShowTips is called with None.
        fade.AppendInterval(FadeSeconds).Append(TweenAlpha(group, 0, FadeSeconds));
    }
    _sequence = fade;
}

void BuildPlayControlTip(SceneObject& tip) {
    Size(tip, {144, 144});
    Box(tip, "Disc", Whole, {.color = theme::Scrim, .radius = theme::Round});
    auto& image = Icon(tip, "Image", TipIcons[0], {.size = {theme::IconHuge}});

    auto& target = Box(tip, "ForwardControlTip", {.size = {Fit, theme::Target}, .offset = {0, -120}},
                       {.color = theme::Scrim, .radius = theme::Round});
    AsRow(target, {.gap = theme::GapSmall, .padding = {theme::Gap, 0, theme::GapLarge, 0}});
    auto& arrow = Icon(target, "Arrow", "arrow_forward"_icon);
    auto& time = Label(target, "Time", {}, {}, {.style = theme::Heading, .tabularFigures = true});

    // The group starts with alpha 0, so the tip is invisible until the first ShowTips.
    tip.Add<PlayControlTip>(PlayControlTip::Slots{.canvasGroup = tip.Add<CanvasGroup>(0.0f),
                                                  .image = image,
                                                  .forwardControlTip = target.Object(),
                                                  .controlTipImage = arrow.Object(),
                                                  .controlTipText = time});
}

}  // namespace RidizuZO
