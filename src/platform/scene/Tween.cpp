/*
 * Moves values to their goals by calling a step function with eased progress. The functions that
 * make tweens hand a shared state to the scene's runner, while handles hold it weakly and go empty
 * once it is dropped. Step advances the tweens outside sequences through Seek, which begins, moves
 * and completes them; a sequence passes its own time on to its members. Killing only marks a state
 * as ended, and the next Step removes it.
 */
#include "platform/scene/Tween.h"

#include <cmath>
#include <numbers>

#include "platform/scene/Scene.h"
#include "platform/scene/TweenRunner.h"

namespace platform {

// It can give out weak pointers to itself because TakeOver gets a plain reference and has to
// record the tween as the mover of its value.
struct TweenState : std::enable_shared_from_this<TweenState> {
    Ref<const Trackable> target;
    std::string property;
    std::function<void(float)> step;
    Action onComplete;
    std::vector<std::shared_ptr<TweenState>> members;  // Of a sequence, which keeps their time.
    double time = 0;
    double delay = 0;
    double duration = 0;
    Ease ease = Ease::OutQuad;
    bool inSequence = false;
    bool begun = false;
    bool superseded = false;
    bool ended = false;

    bool IsActive() const { return !ended && target; }
    double EndTime() const { return delay + duration; }

    // Nothing is erased and no callback runs, so this may be called from a step or a callback
    // while the runner is looping.
    void Kill() {
        ended = true;
        for (const auto& member : members) member->Kill();
    }
};

namespace {

constexpr double Rounding = 1e-6;

float Apply(Ease ease, float t) {
    const float rest = 1 - t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - rest * rest;
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * rest * rest;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - rest * rest * rest;
        case Ease::OutSine: return std::sin(t * std::numbers::pi_v<float> / 2);
        case Ease::InOutSine: return (1 - std::cos(t * std::numbers::pi_v<float>)) / 2;
        // Goes past the goal and comes back: at t = 0.5 it gives about 1.09, so a step function
        // must accept progress above 1.
        case Ease::OutBack: return 1 - rest * rest * (2.70158f * rest - 1.70158f);
    }
    return t;
}

float Progress(const TweenState& tween, double time, bool atEnd) {
    // Exactly 1, which TweenValue tests for to set the goal itself instead of an interpolated
    // value. It also avoids dividing by a duration of 0.
    if (atEnd || tween.duration <= 0) return 1;
    return Apply(tween.ease, float(std::max(time - tween.delay, 0.0) / tween.duration));
}

Tween TweenLocalAxis(SceneObject& object, std::string_view property, int axis, float goal, float seconds) {
    const auto get = [&object, axis] { return object.LocalPosition()[axis]; };
    const auto set = [&object, axis](float value) {
        // The position is read afresh at each step and one axis replaced, so tweens of x and y can
        // run side by side.
        Vector3 position = object.LocalPosition();
        position[axis] = value;
        object.SetLocalPosition(position);
    };
    return TweenValue(object, property, get, set, goal, seconds);
}

template <class T>
Tween TweenTransform(SceneObject& object, std::string_view property, T (Transform::*get)() const,
                     void (Transform::*set)(T), T goal, float seconds) {
    return TweenValue(object, property, std::bind_front(get, &object), std::bind_front(set, &object), goal, seconds);
}

}  // namespace

Tween TweenRunner::Add(std::shared_ptr<TweenState> tween) {
    return Tween(_tweens.emplace_back(std::move(tween)));
}

void TweenRunner::Step(float seconds) {
    // Callbacks may add tweens. The count taken beforehand leaves those for the next step, and the
    // index stays good when the vector grows.
    for (size_t i = 0, count = _tweens.size(); i < count; ++i) {
        TweenState& tween = *_tweens[i];
        if (!tween.inSequence) Seek(tween, tween.time + seconds);
    }
    for (const auto& tween : _tweens) {
        if (!tween->target) tween->Kill();  // With its members, whose own targets may live on.
    }
    std::erase_if(_tweens, [](const auto& tween) { return tween->ended; });
    std::erase_if(_movers, [](const auto& mover) { return mover.second.expired(); });
}

void TweenRunner::KillAll(const Trackable& target) {
    for (const auto& tween : _tweens) {
        if (tween->target == &target) tween->Kill();
    }
}

void TweenRunner::Seek(TweenState& tween, double time) {
    tween.time = time;
    // Time is stored even while the delay runs, so that Step can add to it.
    if (!tween.IsActive() || time < tween.delay - Rounding) return;
    if (!std::exchange(tween.begun, true)) TakeOver(tween);

    const bool atEnd = time >= tween.EndTime() - Rounding;
    // Members count from the end of the sequence's delay: with a delay of 1, a sequence at time 2
    // puts them at 1. They go before its own completion, so its callback comes after theirs.
    for (size_t i = 0; i < tween.members.size(); ++i) Seek(*tween.members[i], time - tween.delay);
    if (tween.step && !tween.superseded) console::Guard([&] { tween.step(Progress(tween, time, atEnd)); });
    // The step may have killed the tween or destroyed its target, and then there is no completion.
    if (!atEnd || !tween.IsActive()) return;

    // Set before the callback runs, so that calling Complete from inside it does not run it again,
    // and OnComplete cannot replace it meanwhile.
    tween.ended = true;
    if (tween.onComplete) console::Guard(tween.onComplete);
}

void TweenRunner::TakeOver(TweenState& tween) {
    if (tween.property.empty()) return;
    auto& mover = _movers[{tween.target.Get(), tween.property}];
    // The map holds weak pointers, so a mover that has since been dropped gives null here and
    // needs no handling.
    if (const auto previous = std::exchange(mover, tween.weak_from_this()).lock()) {
        previous->superseded = true;
        if (!previous->onComplete) previous->Kill();  // Nothing is left for it to do.
    }
}

Tween Tween::SetEase(Ease ease) const {
    if (const auto state = _state.lock()) state->ease = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    // This replaces the delay, in which a member of a sequence also keeps its start, so set it
    // before joining.
    if (const auto state = _state.lock()) state->delay = seconds;
    return *this;
}

Tween Tween::OnComplete(Action callback) const {
    if (const auto state = _state.lock(); state && !state->ended) state->onComplete = std::move(callback);
    return *this;
}

bool Tween::IsActive() const {
    const auto state = _state.lock();
    return state && state->IsActive();
}

void Tween::Kill() const {
    if (const auto state = _state.lock()) state->Kill();
}

void Tween::Complete() const {
    // A tween still in its delay begins here as well, and a sequence brings its members to their
    // ends.
    if (const auto state = _state.lock()) Scene::Current().Tweens().Seek(*state, state->EndTime());
}

Sequence::Sequence(const Trackable& target) : Tween(TweenProgress(target, {}, 0, {})) {}

Sequence& Sequence::Append(const Tween& tween) {
    // Tweens of 1 and 2 seconds appended in turn start at 0 and 1; one joined next also starts at
    // 1, and the duration is 3.
    if (const auto sequence = _state.lock()) _lastStart = float(sequence->duration);
    return Join(tween);
}

Sequence& Sequence::Join(const Tween& tween) {
    const auto sequence = _state.lock();
    const auto member = tween._state.lock();
    if (!sequence || !member) return *this;
    // Step now passes it over, so its time is not counted twice. It stays in the runner's list,
    // where KillAll can still find it.
    member->inSequence = true;
    // Its own delay is kept: 0.2 on a tween appended at 1 makes it begin at 1.2.
    member->delay += _lastStart;
    sequence->duration = std::max(sequence->duration, member->EndTime());
    sequence->members.push_back(member);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (const auto sequence = _state.lock())
        _lastStart = float(std::exchange(sequence->duration, sequence->duration + seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(Action callback) {
    const auto sequence = _state.lock();
    return sequence && sequence->target ? Append(DelayedCall(*sequence->target, 0, std::move(callback))) : *this;
}

Tween TweenProgress(const Trackable& target, std::string_view property, float seconds,
                    std::function<void(float)> step) {
    auto tween = std::make_shared<TweenState>();
    tween->target = target;
    tween->property = property;
    tween->duration = std::max(seconds, 0.0f);
    tween->step = std::move(step);
    // No step runs yet, so an ease or delay set on the returned handle still counts from the
    // start.
    return Scene::Current().Tweens().Add(std::move(tween));
}

Tween DelayedCall(const Trackable& target, float seconds, Action callback) {
    return TweenProgress(target, {}, seconds, {}).OnComplete(std::move(callback));
}

Tween TweenLocalX(SceneObject& object, float goal, float seconds) {
    return TweenLocalAxis(object, "x", 0, goal, seconds);
}

Tween TweenLocalY(SceneObject& object, float goal, float seconds) {
    return TweenLocalAxis(object, "y", 1, goal, seconds);
}

Tween TweenLocalZ(SceneObject& object, float goal, float seconds) {
    return TweenLocalAxis(object, "z", 2, goal, seconds);
}

Tween TweenPosition(SceneObject& object, Vector3 goal, float seconds) {
    return TweenTransform(object, "position", &Transform::Position, &Transform::SetPosition, goal, seconds);
}

Tween TweenLocalRotation(SceneObject& object, Quaternion goal, float seconds) {
    return TweenTransform(object, "rotation", &Transform::LocalRotation, &Transform::SetLocalRotation, goal, seconds);
}

Tween TweenRotation(SceneObject& object, Quaternion goal, float seconds) {
    // Shares its property name with TweenLocalRotation, as both write the local rotation;
    // whichever begins later takes over.
    return TweenTransform(object, "rotation", &Transform::Rotation, &Transform::SetRotation, goal, seconds);
}

Tween TweenScale(SceneObject& object, Vector3 goal, float seconds) {
    return TweenTransform<Vector3>(object, "scale", &Transform::LocalScale, &Transform::SetLocalScale, goal, seconds);
}

void KillTweens(const Trackable& target) {
    Scene::Current().Tweens().KillAll(target);
}

}  // namespace platform
