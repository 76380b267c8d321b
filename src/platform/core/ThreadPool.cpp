#include "platform/core/ThreadPool.h"

#include <pthread.h>

#include "platform/core/Console.h"

namespace platform {

ThreadPool::~ThreadPool() {
    {
        std::scoped_lock lock(_lock);
        _isClosing = true;
    }
    _wake.notify_all();
    for (std::thread& thread : _threads) thread.join();
}

ThreadPool& ThreadPool::Shared() {
    // Its tasks wait for servers and drives rather than compute, so the limit has nothing to do with the cores.
    constexpr std::size_t MaxThreads = 32;
    static ThreadPool* const pool = std::make_unique<ThreadPool>(MaxThreads).release();
    return *pool;
}

void ThreadPool::Post(std::function<void()> task) {
    std::scoped_lock lock(_lock);
    if (_isClosing) return;
    _tasks.push_back(std::move(task));
    if (_tasks.size() > _idleThreads && _threads.size() < _maxThreads) _threads.emplace_back(&ThreadPool::Work, this);
    _wake.notify_one();
}

void ThreadPool::Work() {
    // A pool's threads stay once made, up to its limit: the name tells them apart from threads that may not.
    pthread_setname_np(pthread_self(), PoolThreadName);
    std::unique_lock lock(_lock);
    while (true) {
        ++_idleThreads;
        _wake.wait(lock, [this] { return _isClosing || !_tasks.empty(); });
        --_idleThreads;
        if (_isClosing) return;

        auto task = std::move(_tasks.front());
        _tasks.pop_front();
        lock.unlock();
        console::Guard(std::exchange(task, nullptr));
        lock.lock();
    }
}

}  // namespace platform
