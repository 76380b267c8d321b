/*
 * Runs routines as chains of coroutines that share one `RoutineState`. Awaiting another routine
 * enters it at once, while awaiting a `FrameWait` records the innermost frame and its condition
 * and returns control to the runner. `Step` later resumes that innermost frame directly, and a
 * routine that ends hands control back to its caller.
 */
#include "platform/scene/Routine.h"

#include <optional>

#include "platform/core/Clock.h"
#include "platform/core/Console.h"
#include "platform/scene/RoutineRunner.h"

namespace platform {

/// A started routine, with the chain of routines that it is waiting for.
struct RoutineState {
    std::optional<Routine> outermost;
    Routine::Frame innermost;
    FrameWait wait;
    int64_t waitFrame = 0;
    bool executing = false;
    bool stopped = false;

    /// Frames are destroyed only while none of their code is on the stack.
    void Stop() {
        // While the routine is executing only the mark is set; `Resume` calls `Stop` again once
        // the code has left the stack.
        stopped = true;
        if (executing) return;
        wait = {};
        // The optional is emptied before the frame dies, so a local's destructor that calls `Stop`
        // again finds nothing left to destroy.
        std::exchange(outermost, std::nullopt);
    }
};

Routine::Frame Routine::await_suspend(Frame caller) {
    _frame.promise().state = caller.promise().state;
    _frame.promise().caller = caller;
    return _frame;
}

// Passes a failure on to whoever waited: the calling routine, or `Resume` for the outermost one.
void Routine::await_resume() const {
    if (_frame.promise().failure) std::rethrow_exception(_frame.promise().failure);
}

void FrameWait::await_suspend(Routine::Frame frame) {
    RoutineState& state = *frame.promise().state;
    state.innermost = frame;
    state.wait = *this;
    state.waitFrame = Clock::FrameCount();
}

FrameWait NextFrame() {
    return {};
}

FrameWait EndOfFrame() {
    return {.atEndOfFrame = true};
}

FrameWait Delay(double seconds) {
    constexpr double Rounding = 1e-6;
    return Until([due = Clock::FrameTime() + seconds - Rounding] { return Clock::FrameTime() >= due; });
}

FrameWait Until(std::function<bool()> condition) {
    return {.condition = std::move(condition)};
}

bool RoutineHandle::IsRunning() const {
    const auto state = _state.lock();
    return state && !state->stopped;
}

void RoutineHandle::Stop() const {
    if (const auto state = _state.lock()) state->Stop();
}

FrameWait RoutineHandle::Finished() const {
    return Until([handle = *this] { return !handle.IsRunning(); });
}

RoutineHandle RoutineRunner::Add(Routine routine) {
    const auto& state = _routines.emplace_back(std::make_shared<RoutineState>());
    routine._frame.promise().state = state.get();
    state->innermost = routine._frame;
    state->outermost = std::move(routine);
    return RoutineHandle(state);
}

void RoutineRunner::Begin(const RoutineHandle& handle) {
    Resume(*handle._state.lock());
}

void RoutineRunner::Step(bool atEndOfFrame) {
    // Resumed code may start routines. They land beyond `count` and have already had their first
    // step, so they are left for a later one.
    for (size_t i = 0, count = _routines.size(); i < count; ++i) {
        RoutineState& state = *_routines[i];
        if (state.stopped || state.wait.atEndOfFrame != atEndOfFrame) continue;
        // A routine that began its wait during this frame's `Update` is held back until the next
        // frame. End-of-frame waits may end in the frame they began.
        if (atEndOfFrame || state.waitFrame < Clock::FrameCount()) Resume(state);
    }
    std::erase_if(_routines, [](const auto& state) { return state->stopped; });
}

void RoutineRunner::Resume(RoutineState& state) {
    state.executing = true;
    try {
        const bool due = !state.wait.condition || state.wait.condition();
        // The condition itself may have stopped the routine.
        if (due && !state.stopped) state.innermost.resume();
        if (state.outermost->_frame.done()) {
            state.stopped = true;
            state.outermost->await_resume();
        }
    } catch (...) {
        state.stopped = true;
        console::Report(std::current_exception());
    }
    state.executing = false;
    if (state.stopped) state.Stop();
}

}  // namespace platform
