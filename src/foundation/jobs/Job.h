#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "platform/core/EnumNames.h"

namespace RidizuZO {

/// The waits of worker jobs have a namespace of their own, since frame routines have waits of the same names.
namespace CM {

NAMED_ENUM(CoroutineState, Inited, Waiting, Ready, Completed, Cancelled, ExceptionOccurred, Successed, Failed);

/// Higher runs first. A job without one has 0.
enum class CoroutinePriority : std::int64_t {
    LoadPicture = 600,
    LoadYoutubeVideo = 600,
    ReadDB = 500,
    SetHiddenFile = 500,
    GetYoutubeList = 500,
    GetPubRoomList = 500,
    GetYoutubeCustomThumbnail = 475,
    GetRestYoutubeList = 475,
    RequestSpriteData = 475,
    UpdateUIPos = 450,
    DeleteMedia = 450,
    Browse = 400,
    GetVideoTask = 350,
    GetVideoMeta = 300,
    UserStatEvent = 249,
    GetVideoThumbnail = 200,
    GetPictureThumbnail = 175,
    DownLoadThumbnail = 100,
};

/// Ends the job's step. The worker asks the predicate at each pass, and resumes the job once it holds.
struct [[nodiscard]] Wait {
    std::function<bool()> predicate;  ///< Empty: the job can go on at once.
};

/// Lets jobs of a higher rank run, and a stop request or time-out take effect.
inline Wait NextStep() {
    return {};
}

inline Wait WaitUntil(std::function<bool()> predicate) {
    return {std::move(predicate)};
}

/// Counts whole seconds of the clock, so it may end up to a second early.
Wait WaitForSeconds(float interval);

/// Where a job stands between two steps. The jobs that it awaits share it.
struct Progress {
    std::coroutine_handle<> next;
    Wait wait;
};

template <class T>
class Job;

/// The half of a job's promise that does not depend on its result.
class PromiseBase {
public:
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept { return BackToCaller{.caller = _caller}; }
    void unhandled_exception() { _failure = std::current_exception(); }

    std::suspend_always await_transform(Wait wait) {
        _progress->wait = std::move(wait);
        return {};
    }

    template <class T>
    auto await_transform(Job<T> inner) {
        return IntoInner<T>{.inner = std::move(inner), .progress = _progress};
    }

    const std::exception_ptr& Failure() const { return _failure; }

    /// Makes `self`, whose promise this is, the place where the next step starts.
    void Enter(std::coroutine_handle<> self, Progress& progress, std::coroutine_handle<> caller = {}) {
        _progress = &progress;
        _caller = caller;
        progress.next = self;
    }

private:
    struct BackToCaller : std::suspend_always {
        std::coroutine_handle<> caller;

        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) const noexcept {
            self.promise()._progress->next = caller;
            return caller ? caller : std::noop_coroutine();
        }
    };

    template <class T>
    struct IntoInner : std::suspend_always {
        Job<T> inner;
        Progress* progress;

        std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) {
            inner.Enter(*progress, caller);
            return progress->next;
        }
        T await_resume() { return inner.TakeResult(); }
    };

    Progress* _progress = nullptr;
    std::coroutine_handle<> _caller;
    std::exception_ptr _failure;
};

template <class T>
struct Outcome {
    std::optional<T> value;

    void return_value(T result) { value.emplace(std::move(result)); }
    T Take() { return std::move(*value); }
};

template <>
struct Outcome<void> {
    void return_void() {}
    void Take() {}
};

/// Background work that can pause, for CoroutineManager to run on its worker thread:
///
///     Job<Listing> Browse(std::string folder) {
///         auto reply = ThreadPool::Shared().Run([folder] { return AskServer(folder); });
///         co_await CM::WaitUntil([&] { return IsReady(reply); });
///         co_return co_await Merge(reply.get());  // Another job runs as part of this one.
///     }
///
/// Calling the function runs none of it. A job takes its arguments by value and is never a capturing lambda. It
/// must not block or touch scene objects. When it is stopped or times out, its locals are destroyed where it paused.
template <class T = void>
class [[nodiscard]] Job {
public:
    struct promise_type : PromiseBase, Outcome<T> {
        Job get_return_object() { return Job(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };

    Job(Job&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    ~Job() {
        if (_frame) _frame.destroy();
    }

    /// The rest is for whoever runs the job.
    void Enter(Progress& progress, std::coroutine_handle<> caller = {}) {
        _frame.promise().Enter(_frame, progress, caller);
    }

    void RethrowFailure() const {
        if (const auto& failure = _frame.promise().Failure()) std::rethrow_exception(failure);
    }

    T TakeResult() {
        RethrowFailure();
        return _frame.promise().Take();
    }

private:
    explicit Job(std::coroutine_handle<promise_type> frame) : _frame(frame) {}

    std::coroutine_handle<promise_type> _frame;
};

}  // namespace CM

using CM::CoroutinePriority;
using CM::CoroutineState;
using CM::Job;

}  // namespace RidizuZO
