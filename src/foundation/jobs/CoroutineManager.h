#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/Prelude.h"
#include "foundation/jobs/Job.h"

namespace RidizuZO {
namespace CM {

template <class T>
struct SuccessCallback {
    using Type = std::function<void(T)>;
};

template <>
struct SuccessCallback<void> {
    using Type = Action;
};

/// How a job is run. Exactly one of the callbacks is called, once, on the worker thread. Capture in them whatever
/// they need to know of the request, and hand work on scene objects to UIThread.
template <class T>
struct JobOptions {
    typename SuccessCallback<T>::Type onSucceed;

    /// Gets what the job threw, "Cancel Manipulated" after a stop request, or "Timeout".
    std::function<void(const std::exception&)> onException;

    std::string name;  ///< For the log. Default: the function that queued the job.
    int timeout = -1;  ///< Seconds from being queued; 0 or less for none.
    CoroutinePriority priority{};
};

/// What the worker and a job's handles share.
struct Status {
    std::atomic<CoroutineState> state = CoroutineState::Inited;
    std::atomic<bool> isStopRequested = false;
};

/// A queued job, with the type of its result hidden.
class Coroutine {
public:
    virtual ~Coroutine() = default;
    virtual void RethrowFailure() const = 0;
    virtual void OnSucceed() = 0;

    Progress progress;
    std::function<void(const std::exception&)> onException;
    std::string name;
    int timeout = -1;
    CoroutinePriority priority{};
};

template <class T>
class TypedCoroutine final : public Coroutine {
public:
    TypedCoroutine(Job<T> job, JobOptions<T> options) : _job(std::move(job)), _onSucceed(std::move(options.onSucceed)) {
        _job.Enter(progress);
        onException = std::move(options.onException);
        name = std::move(options.name);
        timeout = options.timeout;
        priority = options.priority;
    }

private:
    void RethrowFailure() const override { _job.RethrowFailure(); }

    void OnSucceed() override {
        if (!_onSucceed) return;
        if constexpr (std::is_void_v<T>) {
            _onSucceed();
        } else {
            _onSucceed(_job.TakeResult());
        }
    }

    Job<T> _job;
    typename SuccessCallback<T>::Type _onSucceed;
};

/// The caller's hold on a queued job, or on none. Dropping it does not stop the job. Any thread.
class Handle {
public:
    Handle() = default;
    explicit Handle(std::shared_ptr<Status> status) : _status(std::move(status)) {}

    explicit operator bool() const { return _status != nullptr; }

    /// An empty handle reads as Inited.
    CoroutineState GetStatus() const { return _status ? _status->state.load() : CoroutineState::Inited; }

    /// True once the job's callback has returned.
    bool IsDone() const;

    /// Fails the job when the worker next reaches it, even if it has completed and only its callback is due. Does
    /// nothing to an empty handle or a job that is done.
    void SetCancel() const;

private:
    std::shared_ptr<Status> _status;
};

/// Whether a job's failure is only that it was asked to stop, which is no fault of what it did.
inline bool IsStopRequest(const std::exception& failure) {
    return std::string_view(failure.what()) == "Cancel Manipulated";
}

}  // namespace CM

using CM::Handle;
using CM::JobOptions;

/// Runs jobs (see Job.h) on one worker thread, a step at a time. Any thread.
///
///     _browse = CoroutineManager::StartCoroutine(Browse(folder), {
///         .onSucceed = [](Listing listing) { ... },
///         .priority = CoroutinePriority::Browse,
///     });
///
/// The next step always goes to the first job that is not paused, by priority and then newest first. Jobs further
/// down wait for it, and so do their stop requests, time-outs and callbacks.
class CoroutineManager {
public:
    /// Starts the worker; LogHelper does when it wakes. Jobs queued earlier wait until then.
    static void Initial();

    /// Waits for the step that is running, and drops all jobs without their callbacks.
    static void Final();

    template <class T>
    static Handle StartCoroutine(Job<T> job, std::type_identity_t<JobOptions<T>> options = {},
                                 std::source_location caller = std::source_location::current()) {
        if (options.name.empty()) options.name = caller.function_name();
        return Queue(std::make_unique<CM::TypedCoroutine<T>>(std::move(job), std::move(options)));
    }

    static void StopCoroutine(const Handle& handle) { handle.SetCancel(); }

    /// Any thread. A job that waits for what another thread has just done is asked at once, not after the pause
    /// that the worker takes while every job waits.
    static void Wake();

private:
    static Handle Queue(std::unique_ptr<CM::Coroutine> coroutine);
};

}  // namespace RidizuZO
