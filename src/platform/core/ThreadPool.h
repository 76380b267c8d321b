#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace platform {

/// Threads for work that blocks. Tasks start in the order given, and threads are made as they are needed. Any thread.
class ThreadPool {
public:
    /// What each of a pool's threads is called, as a profile or the process's list of threads shows it.
    static constexpr const char* PoolThreadName = "pool worker";

    explicit ThreadPool(std::size_t maxThreads) : _maxThreads(maxThreads) {}

    /// Waits for the tasks that are running and drops the rest.
    ~ThreadPool();

    /// The pool for everything that needs no limit of its own. The end of the process does not wait for it.
    static ThreadPool& Shared();

    /// The future holds what the task returned or threw. Dropping it neither waits nor cancels.
    template <class Task>
    auto Run(Task task) {
        auto packaged = std::make_shared<std::packaged_task<std::invoke_result_t<Task&>()>>(std::move(task));
        auto future = packaged->get_future();
        Post([packaged] { (*packaged)(); });
        return future;
    }

    /// For a task whose end nobody awaits. Its failure goes to the console.
    void Post(std::function<void()> task);

private:
    void Work();

    const std::size_t _maxThreads;
    std::mutex _lock;  // Guards everything below, and is never held while a task runs.
    std::condition_variable _wake;
    std::deque<std::function<void()>> _tasks;
    std::vector<std::thread> _threads;
    std::size_t _idleThreads = 0;
    bool _isClosing = false;
};

/// Whether `get()` would return at once: what a frame routine or a job polls.
template <class Future>
bool IsReady(const Future& future) {
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace platform
