#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/Maths.h"

/// Tweens move a value to a goal over time. Main thread only.
///
/// One begins in the frame in which it was made, or after its delay, from the value that it finds then. It goes on
/// while its target is inactive and dies with it. When it begins it takes the value over from any tween that was
/// moving it; that one moves nothing more, but still completes on time.
namespace platform {

class SceneObject;
struct TweenState;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, OutSine, InOutSine, OutBack };

/// A handle on a tween. Dropping it changes nothing, and every call on an empty or finished one does nothing.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenState> state) : _state(std::move(state)) {}

    /// `Ease::OutQuad` unless set.
    Tween SetEase(Ease ease) const;
    Tween SetDelay(float seconds) const;
    /// When it has run its time; never when it is killed or its target is destroyed.
    Tween OnComplete(Action callback) const;

    bool IsActive() const;
    /// Leaves the value where it is.
    void Kill() const;
    /// Jumps to the goal and completes now.
    void Complete() const;

private:
    friend class Sequence;

    std::weak_ptr<TweenState> _state;
};

/// Lines tweens up in time. Kept as a `Tween`, it kills or completes them all together.
///
///     _toast = Sequence(*this).Append(FadeIn()).AppendInterval(2).Append(FadeOut()).OnComplete(...);
class Sequence : public Tween {
public:
    explicit Sequence(const Trackable& target);

    /// After everything so far.
    Sequence& Append(const Tween& tween);
    /// Together with what was last appended.
    Sequence& Join(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Action callback);

private:
    float _lastStart = 0;
};

/// The general form: `step` gets the eased progress, from 0 to 1. `property` is a literal that names the value within
/// the target; a tween with an empty one competes with none.
Tween TweenProgress(const Trackable& target, std::string_view property, float seconds, std::function<void(float)> step);

/// Moves anything that has a `Lerp`.
template <class T, class Get, class Set>
Tween TweenValue(const Trackable& target, std::string_view property, Get get, Set set, T goal, float seconds) {
    return TweenProgress(target, property, seconds, [=, from = std::optional<T>()](float progress) mutable {
        if (!from) from = get();
        set(progress == 1 ? goal : Lerp(*from, goal, progress));
    });
}

/// Calls back after a time, unless the target is destroyed first.
Tween DelayedCall(const Trackable& target, float seconds, Action callback);

Tween TweenLocalX(SceneObject& object, float goal, float seconds);
Tween TweenLocalY(SceneObject& object, float goal, float seconds);
Tween TweenLocalZ(SceneObject& object, float goal, float seconds);
Tween TweenPosition(SceneObject& object, Vector3 goal, float seconds);
/// Rotations take the shortest way.
Tween TweenLocalRotation(SceneObject& object, Quaternion goal, float seconds);
Tween TweenRotation(SceneObject& object, Quaternion goal, float seconds);
Tween TweenScale(SceneObject& object, Vector3 goal, float seconds);

/// Kills every tween of this very target: those of an object are not those of its components.
void KillTweens(const Trackable& target);

}  // namespace platform
