#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/native/smb/Brellon.h"

namespace platform::smb {

/// Finds SMB hosts on the local network through the WS-Discovery that they announce, and tells when they leave.
/// Any thread.
class Discovery {
public:
    static Discovery& Instance();

    void SetAddCallback(BrellonAddDeviceCallback callback) { _onAdd = callback; }
    void SetRemoveCallback(BrellonRemoveDeviceCallback callback) { _onRemove = callback; }

    void Start();
    void Refresh();
    void Stop();
    /// Before `Start`: where probes go and announcements are heard, for a test's private network. 3702 otherwise.
    void SetPort(std::uint16_t port);

private:
    void Run(std::stop_token stop);

    std::mutex _lock;  // Guards _thread.
    std::jthread _thread;
    std::atomic<bool> _probeNow = false;
    std::atomic<std::uint16_t> _port = 0;
    std::atomic<BrellonAddDeviceCallback> _onAdd = nullptr;
    std::atomic<BrellonRemoveDeviceCallback> _onRemove = nullptr;
};

}  // namespace platform::smb
