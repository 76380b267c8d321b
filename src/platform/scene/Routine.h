#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace platform {

struct RoutineState;

/// A frame routine: main-thread work that spans frames, started by `Component::StartRoutine`.
///
///     Routine Toast::ShowFor(float seconds) {
///         Show();
///         co_await Delay(seconds);
///         co_await FadeOut();  // Another routine, whose exception arrives here.
///     }
///
/// It takes its arguments by value and is never a capturing lambda, since it outlives the call that made it.
/// A routine that is stopped never resumes, and its locals are destroyed.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Frame = std::coroutine_handle<promise_type>;

    struct promise_type {
        struct ReturnToCaller : std::suspend_always {
            std::coroutine_handle<> await_suspend(Frame frame) noexcept { return frame.promise().caller; }
        };

        Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        ReturnToCaller final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }

        RoutineState* state = nullptr;
        std::coroutine_handle<> caller = std::noop_coroutine();
        std::exception_ptr failure;
    };

    Routine(Routine&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    Routine& operator=(Routine other) noexcept {
        std::swap(_frame, other._frame);
        return *this;
    }
    ~Routine() {
        if (_frame) _frame.destroy();
    }

    bool await_ready() const { return false; }
    Frame await_suspend(Frame caller);
    void await_resume() const;

private:
    friend class RoutineRunner;

    explicit Routine(Frame frame) : _frame(frame) {}

    Frame _frame;
};

/// What a routine can wait for, besides another routine. Made by the functions below.
struct [[nodiscard]] FrameWait {
    std::function<bool()> condition;
    bool atEndOfFrame = false;

    bool await_ready() const { return false; }
    void await_suspend(Routine::Frame frame);
    void await_resume() const {}
};

/// Resumes in the next frame, after the `Update` hooks.
FrameWait NextFrame();
/// Resumes when this frame has been drawn.
FrameWait EndOfFrame();
/// Resumes in the first frame that begins at least so much later.
FrameWait Delay(double seconds);
/// Resumes in the first frame, from the next one on, in which the condition holds.
FrameWait Until(std::function<bool()> condition);

/// Watches or stops a routine that was started. Dropping it changes nothing; an empty one is not running.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool IsRunning() const;
    /// A routine that stops itself runs on to its next wait.
    void Stop() const;
    /// For another routine to wait on.
    FrameWait Finished() const;

private:
    friend class RoutineRunner;

    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}

    std::weak_ptr<RoutineState> _state;
};

}  // namespace platform
