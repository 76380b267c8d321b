#pragma once

#include <atomic>
#include <mutex>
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

private:
    std::atomic<BrellonAddDeviceCallback> _onAdd = nullptr;
    std::atomic<BrellonRemoveDeviceCallback> _onRemove = nullptr;
    std::atomic<bool> _isRunning = false;
};

}  // namespace platform::smb
