/*
 * Keeps the latest answer about the interfaces in an atomic flag, which a background thread
 * refreshes and callers only read. The first call builds the watcher, which asks the kernel in the
 * caller's own thread before the background one starts.
 */
#include "platform/net/Reachability.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace platform {
namespace {

bool AskTheKernel() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    bool isReachable = false;
    for (const ifaddrs* entry = interfaces; entry && !isReachable; entry = entry->ifa_next) {
        // An interface can be listed without an address, so the pointer is checked before the
        // family is read.
        isReachable = entry->ifa_addr && (entry->ifa_flags & IFF_UP) && !(entry->ifa_flags & IFF_LOOPBACK) &&
                      (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
    }
    freeifaddrs(interfaces);
    return isReachable;
}

class Watcher {
public:
    /// The first answer is asked for at once, so that the first call has it.
    Watcher() : _isReachable(AskTheKernel()), _thread([this](std::stop_token stop) { Watch(stop); }) {}

    bool IsReachable() const { return _isReachable.load(std::memory_order_relaxed); }

private:
    void Watch(const std::stop_token& stop) {
        std::mutex lock;
        std::condition_variable_any stopped;
        std::unique_lock held(lock);
        for (;;) {
            // The predicate never holds, so each wait lasts the full second unless a stop request
            // ends it early.
            stopped.wait_for(held, stop, std::chrono::seconds(1), [] { return false; });
            if (stop.stop_requested()) return;
            _isReachable.store(AskTheKernel(), std::memory_order_relaxed);
        }
    }

    // Declared before the thread, so it is set before `Watch` can store to it and outlives the
    // joined thread.
    std::atomic<bool> _isReachable;
    std::jthread _thread;
};

}  // namespace

bool IsNetworkReachable() {
    static Watcher watcher;
    return watcher.IsReachable();
}

}  // namespace platform
