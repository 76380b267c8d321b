#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/SceneSingleton.h"

namespace RidizuZO {

NAMED_ENUM(ZorvixTaskType, UpdateVideoTask, DeleteVedioTask, ChangeDirAttributeTask);

/// Blocking work for ZorvixTaskManager. It must not touch scene objects.
class BaseZorvixTask {
public:
    explicit BaseZorvixTask(ZorvixTaskType type) : _taskType(type) {}
    virtual ~BaseZorvixTask() = default;

    ZorvixTaskType TaskType() const { return _taskType; }

    /// Returns whether there was anything to do.
    virtual bool doTask() = 0;

private:
    ZorvixTaskType _taskType;
};

/// Runs tasks one at a time on a thread of its own, the newest first. Those still waiting are dropped with it.
class ZorvixTaskManager final : public SceneSingleton<ZorvixTaskManager> {
public:
    /// Any thread.
    void AddEventTask(std::unique_ptr<BaseZorvixTask> task);

private:
    void SingletonAwake() override;
    void SingletonDestroy() override;
    void UpdateEventThread(const std::stop_token& stop);

    /// Waits for a task; null once the thread is to stop.
    std::unique_ptr<BaseZorvixTask> PopEventTask(const std::stop_token& stop);

    std::mutex _lock;
    std::condition_variable_any _wake;
    std::vector<std::unique_ptr<BaseZorvixTask>> _eventStack;  // Guarded by _lock.
    std::jthread _loopEventThread;
};

}  // namespace RidizuZO
