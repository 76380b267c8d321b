/*
 * Runs queued jobs on one worker thread, by rank and a step at a time. Queue wraps a job in an
 * Entry and puts it into a pending map under a lock; the worker moves that map into its own, which
 * it alone touches, and makes passes over it. A pass applies stops and time-outs, asks the
 * predicates of paused jobs, and resumes or calls back what is due. Handles share just the Status
 * with the worker, and wake it after a stop request.
 */
#include "foundation/jobs/CoroutineManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "foundation/LogHelper.h"
#include "platform/core/Clock.h"
#include "platform/core/Ticks.h"

namespace RidizuZO {
namespace {

constexpr double WaitMaxTime = 100;           // Milliseconds between two passes while every job is paused.
constexpr double ExecuteTimeThresHold = 500;  // Milliseconds after which job code is reported as blocking.

/// A job in the scheduler's hands.
struct Entry {
    std::unique_ptr<CM::Coroutine> job;
    std::shared_ptr<CM::Status> status = std::make_shared<CM::Status>();
    double queuedAt = Clock::Now();
    // Once set, no further step of the job runs; the next pass that reaches it hands this to
    // onException.
    std::exception_ptr failure;

    CoroutineState State() const { return status->state; }

    void Fail(CoroutineState state, std::exception_ptr reason) {
        failure = std::move(reason);
        status->state = state;
    }
};

/// Priority, then the number in the order of queueing. The greater runs first.
using Rank = std::pair<CoroutinePriority, std::uint64_t>;
using Jobs = std::map<Rank, Entry, std::greater<>>;

/// Calls `use` with the failure as a standard exception.
template <class Use>
auto WithException(const std::exception_ptr& failure, Use use) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return use(error);
    } catch (...) {
        return use(std::runtime_error("Unknown exception"));
    }
}

std::string TextOf(const std::exception_ptr& failure) {
    return WithException(failure, [](const std::exception& error) { return std::string(error.what()); });
}

/// Runs a piece of a job's code, and returns what it threw.
template <class Code>
std::exception_ptr Run(const Entry& entry, std::string_view what, Code code) {
    const auto start = std::chrono::steady_clock::now();
    try {
        code();
    } catch (...) {
        return std::current_exception();
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    if (spent.count() >= ExecuteTimeThresHold) {
        LogHelper::Warning("Coroutine {} {} spend {:.0f}ms", entry.job->name, what, spent.count());
    }
    return nullptr;
}

// Also applies to a job that has completed or thrown and only awaits its callback: the new reason
// then replaces the result or the earlier failure. If both checks hold, "Timeout" wins, being set
// last. With a timeout of 5, a job at exactly 5 seconds still goes on.
void ApplyStopAndTimeout(Entry& entry) {
    const CM::Coroutine& job = *entry.job;
    if (entry.status->isStopRequested) {
        LogHelper::Debug("Coroutine {} Canceled: Manipulated", job.name);
        entry.Fail(CoroutineState::Cancelled, std::make_exception_ptr(std::runtime_error("Cancel Manipulated")));
    }
    if (job.timeout > 0 && Clock::Now() - entry.queuedAt > job.timeout) {
        LogHelper::Debug("Coroutine {} Canceled: Timeout({})", job.name, job.timeout);
        entry.Fail(CoroutineState::Cancelled, std::make_exception_ptr(std::runtime_error("Timeout")));
    }
}

void CallBack(Entry& entry) {
    CM::Coroutine& job = *entry.job;
    const bool succeeded = !entry.failure;
    const std::string_view callback = succeeded ? "OnSucceed" : "OnException";
    LogHelper::Debug("Coroutine {} {}: Calling {}", job.name, entry.State(), callback);

    const auto thrown = Run(entry, callback, [&] {
        if (succeeded) return job.OnSucceed();
        if (job.onException) WithException(entry.failure, job.onException);
    });
    if (thrown) {
        return LogHelper::LogFormat(succeeded ? LogLevel::Error : LogLevel::Warning,
                                    "Coroutine {} ExceptionOccurred while {}Callback: {}", job.name, callback,
                                    TextOf(thrown));
    }
    // Set after the callback, so that a handle which reads as done means the callback has
    // returned. When the callback throws, this is not reached and the state stays as it was.
    entry.status->state = succeeded ? CoroutineState::Successed : CoroutineState::Failed;
}

// A job with no predicate, such as one not yet begun, may run with its state unchanged. A
// predicate that throws fails the job without resuming it.
bool IsRunnable(Entry& entry) {
    const auto& predicate = entry.job->progress.wait.predicate;
    if (!predicate) return true;

    const auto thrown = Run(entry, "TryPredicate", [&] {
        entry.status->state = predicate() ? CoroutineState::Ready : CoroutineState::Waiting;
    });
    if (thrown) {
        LogHelper::Error("ErrorOccurred while predicate: {}", TextOf(thrown));
        entry.Fail(CoroutineState::ExceptionOccurred, thrown);
    }
    return entry.State() == CoroutineState::Ready;
}

void Step(Entry& entry) {
    CM::Coroutine& job = *entry.job;
    LogHelper::Debug("Coroutine {} MoveNext: ", job.name);
    job.progress.wait = {};
    const auto thrown = Run(entry, "MoveNext", [&] {
        // Resumes the innermost awaited job, which may run on into its callers before the next
        // pause. An awaited job's failure is rethrown in its caller, so checking the outermost job
        // is enough.
        job.progress.next.resume();
        job.RethrowFailure();
    });
    // Tested first, because a job that threw has also reached its end and left `next` empty.
    if (thrown) {
        LogHelper::Error("Coroutine {} ExceptionOccurred while executing: {}", job.name, TextOf(thrown));
        entry.Fail(CoroutineState::ExceptionOccurred, thrown);
    } else if (!job.progress.next) {
        LogHelper::Debug("Coroutine {} got result", job.name);
        entry.status->state = CoroutineState::Completed;
    }
}

/// Goes down the ranks until it has run one callback, or comes to a job that needs a second step. Returns whether
/// anything happened.
bool RunPass(Jobs& jobs, const std::stop_token& stop) {
    bool hasStepped = false;
    bool hasFailed = false;
    for (auto place = jobs.begin(); place != jobs.end() && !stop.stop_requested(); ++place) {
        Entry& entry = place->second;
        ApplyStopAndTimeout(entry);
        if (entry.failure || entry.State() == CoroutineState::Completed) {
            CallBack(entry);
            jobs.erase(place);
            return true;
        }
        // Say A has just stepped and B is below it. If B has completed, it still got its callback
        // above; if not, the pass ends here, so that A is looked at again before B gets a step.
        if (hasStepped) break;
        if (IsRunnable(entry)) {
            Step(entry);
            // A step that threw does not count, so the next job gets its turn in this same pass.
            // hasFailed then keeps the worker from sleeping while the callback is due.
            hasStepped = !entry.failure;
        }
        if (entry.failure) hasFailed = true;
    }
    return hasStepped || hasFailed;
}

class Scheduler {
public:
    /// Never destroyed, since other threads may queue jobs while the process ends.
    static Scheduler& Instance() {
        static Scheduler* const scheduler = std::make_unique<Scheduler>().release();
        return *scheduler;
    }

    void Start() {
        if (!_worker.joinable()) _worker = std::jthread(std::bind_front(&Scheduler::Execute, this));
    }

    void Stop() {
        // Assigning an empty jthread asks the old worker to stop and joins it, and the jobs it
        // held are destroyed with its local map. TakePending then drops those it had not taken.
        _worker = {};
        TakePending();
    }

    void Add(Entry entry) {
        {
            std::scoped_lock lock(_lock);
            // Read before the move empties `entry`. Counting under the lock makes each rank
            // unique, so neither the emplace nor the later merge leaves a job out.
            const Rank rank(entry.job->priority, ++_queuedCount);
            _pending.emplace(rank, std::move(entry));
        }
        Wake();
    }

    void Wake() {
        std::scoped_lock lock(_lock);
        // Remembers a wake that comes during a pass, when nobody is waiting, so that the sleep
        // after it ends at once.
        _hasNews = true;
        _wake.notify_one();
    }

private:
    void Execute(const std::stop_token& stop) {
        Jobs jobs;
        int idlePasses = 0;
        while (!stop.stop_requested()) {
            jobs.merge(TakePending());
            if (jobs.empty()) {
                LogHelper::Debug("Waiting for new task...");
                std::unique_lock lock(_lock);
                _wake.wait(lock, stop, [this] { return _hasNews; });
            } else if (RunPass(jobs, stop) || Sleep(idlePasses++, stop)) {
                idlePasses = 0;
            }
        }
    }

    /// Sleeps the longer, the more passes found nothing to do. True when a new job or a stop request cut it short.
    bool Sleep(int idlePasses, const std::stop_token& stop) {
        // Grows as a power of 1.1: 1 ms at first, 2 ms from pass 8, 17 ms at pass 30 and 100 ms
        // from pass 49 on. The cap comes before the cast, so the value fits an int.
        const std::chrono::milliseconds time(static_cast<int>(std::min(std::pow(1.1, idlePasses), WaitMaxTime)));
        std::unique_lock lock(_lock);
        return _wake.wait_for(lock, stop, time, [this] { return _hasNews; });
    }

    Jobs TakePending() {
        std::scoped_lock lock(_lock);
        _hasNews = false;
        return std::exchange(_pending, {});
    }

    std::mutex _lock;  // Guards the next three, and is never held while a job's code runs.
    Jobs _pending;
    std::uint64_t _queuedCount = 0;
    bool _hasNews = false;
    std::condition_variable_any _wake;
    std::jthread _worker;
};

}  // namespace

void CoroutineManager::Initial() {
    Scheduler::Instance().Start();
}

void CoroutineManager::Final() {
    Scheduler::Instance().Stop();
}

Handle CoroutineManager::Queue(std::unique_ptr<CM::Coroutine> coroutine) {
    coroutine->name = fmt::format("\"{}\"[{}]", coroutine->name, ticks::UtcNow());
    LogHelper::Debug("Add Coroutine: {}", coroutine->name);

    Entry entry{.job = std::move(coroutine)};
    // Made before the entry is moved away. The worker may even finish the job before this function
    // returns.
    Handle handle(entry.status);
    Scheduler::Instance().Add(std::move(entry));
    return handle;
}

void CoroutineManager::Wake() {
    Scheduler::Instance().Wake();
}

bool Handle::IsDone() const {
    const CoroutineState state = GetStatus();
    return state == CoroutineState::Successed || state == CoroutineState::Failed;
}

void Handle::SetCancel() const {
    if (!_status) return;
    _status->isStopRequested = true;
    Scheduler::Instance().Wake();
}

CM::Wait CM::WaitForSeconds(float interval) {
    // Both ends are rounded down: an interval of 1 begun at 10.9 ends at 11.0, and one of 0.5
    // begun at 10.2 ends at 11.0 too.
    return WaitUntil(
        [interval, start = std::floor(Clock::Now())] { return std::floor(Clock::Now()) - start >= interval; });
}

}  // namespace RidizuZO
