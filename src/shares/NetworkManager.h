#pragma once

#include <string>

#include "foundation/SceneSingleton.h"
#include "media/records/RecordFwd.h"

namespace RidizuZO {

/// Knows which network server is being browsed. Until one is entered there is none. Main thread.
class NetworkManager final : public SceneSingleton<NetworkManager> {
public:
    const DevicePtr& CurDeviceInfo() const { return _curDeviceInfo; }
    void SetCurDeviceInfo(DevicePtr device) { _curDeviceInfo = std::move(device); }

private:
    DevicePtr _curDeviceInfo;
};

}  // namespace RidizuZO
