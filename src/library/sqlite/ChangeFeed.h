#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "library/UpdateInfo.h"

namespace RidizuZO {

/// Carries committed changes to the library's one subscriber. Any thread.
///
/// A writer queues its changes while it still holds the write lock, which fixes their order, and delivers after it has
/// let go, so that the subscriber runs under no lock. A writer that finds another delivering leaves the job to it.
class ChangeFeed {
public:
    using Callback = std::function<void(const UpdateInfo&)>;

    /// Waits for a delivery on another thread to end.
    void Subscribe(Callback callback);
    bool HasSubscriber() const;

    void Queue(std::vector<UpdateInfo> changes);
    void Deliver();
    /// Whether every change that was queued has reached the subscriber, or there is none to take it. A writer's call
    /// can return while its changes still wait for the delivery of another thread.
    bool IsDelivered() const;

private:
    mutable std::mutex _lock;  // Guards all of the fields below.
    std::condition_variable _delivered;
    Callback _callback;
    std::vector<UpdateInfo> _queue;
    std::optional<std::thread::id> _deliverer;
};

}  // namespace RidizuZO
