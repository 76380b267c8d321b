/*
 * Hands queued row changes to one callback on the thread of whichever writer delivers first.
 * `_deliverer` names that thread, which takes the queue batch by batch, with the mutex released
 * around the calls, until no new changes have come in.
 */
#include "library/sqlite/ChangeFeed.h"

#include "foundation/LogHelper.h"

namespace RidizuZO {
namespace {

void Tell(const ChangeFeed::Callback& subscriber, const UpdateInfo& change) {
    try {
        subscriber(change);
    } catch (const std::exception& error) {
        LogHelper::Warning("UpdateHookCallback exception :{}", error.what());
    }
}

}  // namespace

void ChangeFeed::Subscribe(Callback callback) {
    std::unique_lock lock(_lock);
    // A callback may replace itself: waiting here for its own delivery to end would never finish.
    _delivered.wait(lock, [&] { return !_deliverer || _deliverer == std::this_thread::get_id(); });
    _callback = std::move(callback);
}

bool ChangeFeed::HasSubscriber() const {
    const std::lock_guard lock(_lock);
    return _callback != nullptr;
}

void ChangeFeed::Queue(std::vector<UpdateInfo> changes) {
    const std::lock_guard lock(_lock);
    std::ranges::move(changes, std::back_inserter(_queue));
}

bool ChangeFeed::IsDelivered() const {
    const std::lock_guard lock(_lock);
    return !_deliverer && (_queue.empty() || !_callback);
}

void ChangeFeed::Deliver() {
    std::unique_lock lock(_lock);
    if (_deliverer) return;
    _deliverer = std::this_thread::get_id();
    while (!_queue.empty()) {
        const auto changes = std::exchange(_queue, {});
        const Callback subscriber = _callback;
        // With nobody subscribed, the batch just taken is dropped, not put back.
        if (!subscriber) break;
        lock.unlock();
        for (const UpdateInfo& change : changes) Tell(subscriber, change);
        lock.lock();
    }
    _deliverer.reset();
    _delivered.notify_all();
}

}  // namespace RidizuZO
