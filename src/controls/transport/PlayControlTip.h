#pragma once

#include <cstdint>

#include "foundation/SceneSingleton.h"
#include "platform/scene/Tween.h"

namespace platform {
class CanvasGroup;
class Image;
class Text;
}  // namespace platform

namespace RidizuZO {

enum class PlayControlTipType { Play, Pause, Replay, Forward, Backward, None };

/// Playback without the panel: a double click plays and pauses, the stick seeks, and with the grip it steps through
/// the play list. A tip in the middle of the view shows what happened, unless the panel is there to show it.
class PlayControlTip final : public SceneSingleton<PlayControlTip> {
public:
    struct Slots {
        Ref<CanvasGroup> canvasGroup;
        Ref<Image> image;
        Ref<SceneObject> forwardControlTip;  ///< The seek target, which holds the next two.
        Ref<SceneObject> controlTipImage;    ///< An arrow that points forwards.
        Ref<Text> controlTipText;
    };

    static constexpr int MinInterval = 1;
    static constexpr int MaxInterval = 60;
    static constexpr int DefaultInterval = 5;

    explicit PlayControlTip(Slots slots) : _slots(std::move(slots)) {}

    /// Starts a run of steps that lasts until it is stopped. One that has reached an end of the medium must be stopped
    /// too, before the next can start.
    void FastForwardBackward(bool forward);
    void StopFastForwardBackward();

    /// Plays, pauses, or starts a finished medium again.
    void VideoPlayPause();

    void ShowTips(PlayControlTipType type);

    /// The seconds of one step. Whoever sets it stores the setting.
    int FastForwardInterval = DefaultInterval;

private:
    void SingletonAwake() override;

    void OnScroll(ScrollDirection direction);
    void OnDoubleClick();
    Routine FastForwardCoroutine(PlayControlTipType type);
    /// Absent when the step would leave the medium, or the medium has started over.
    std::optional<std::int64_t> NextSeekTarget(bool forward, std::int64_t lastTarget) const;

    Slots _slots;
    Tween _sequence;
    std::int64_t _curSeekPos = 0;
    std::optional<RoutineHandle> _fastForwardCoroutine;
};

}  // namespace RidizuZO
