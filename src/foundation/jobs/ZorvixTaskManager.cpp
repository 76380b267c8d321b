/*
 * Keeps one worker thread for blocking tasks, so a caller pays only for a push. AddEventTask wakes
 * the thread through _wake, PopEventTask hands it a task, and a null from there ends its loop.
 */
#include "foundation/jobs/ZorvixTaskManager.h"

#include "foundation/LogHelper.h"

namespace RidizuZO {

void ZorvixTaskManager::SingletonAwake() {
    _loopEventThread = std::jthread(std::bind_front(&ZorvixTaskManager::UpdateEventThread, this));
}

void ZorvixTaskManager::SingletonDestroy() {
    // Assigning an empty jthread requests stop and then joins, so this blocks until the task in
    // progress returns.
    _loopEventThread = {};
}

void ZorvixTaskManager::AddEventTask(std::unique_ptr<BaseZorvixTask> task) {
    std::scoped_lock lock(_lock);
    _eventStack.push_back(std::move(task));
    LogHelper::Info("AddEventTask result, TaskType : {}EventSet Count:{}", _eventStack.back()->TaskType(),
                    _eventStack.size());
    _wake.notify_one();
}

std::unique_ptr<BaseZorvixTask> ZorvixTaskManager::PopEventTask(const std::stop_token& stop) {
    std::unique_lock lock(_lock);
    _wake.wait(lock, stop, [this] { return !_eventStack.empty(); });
    // Checked before the stack is touched, so a stop wins even when tasks are waiting.
    if (stop.stop_requested()) return nullptr;

    auto task = std::move(_eventStack.back());
    _eventStack.pop_back();
    LogHelper::Info("PopEventTask result, TaskType : {}EventSet Count:{}", task->TaskType(), _eventStack.size());
    return task;
}

void ZorvixTaskManager::UpdateEventThread(const std::stop_token& stop) {
    while (const auto task = PopEventTask(stop)) {
        try {
            // Runs without _lock held, so other threads can add tasks meanwhile.
            task->doTask();
        } catch (const std::exception& error) {
            LogHelper::Warning("UpdateEventThread Exception, Exception:{}", error.what());
        }
    }
}

}  // namespace RidizuZO
