#pragma once

#include <memory>

#include "foundation/SceneSingleton.h"

namespace RidizuZO {

class QuillcastDeviceInfo;

/// One session with a PC's desktop. It holds which PC that is, and whether it is connected and under the user's
/// control. `Singleton()` is null until a PC has been paired. Main thread only.
class PlayerAPILauncher final : public SceneSingleton<PlayerAPILauncher> {
public:
    static inline bool High_status = false;     ///< The stream is connected.
    static inline bool Control_status = false;  ///< The pointer and the keys go to the PC.

    void ConnectDevice(std::shared_ptr<QuillcastDeviceInfo> device) { _device = std::move(device); }

    /// Gives the screen the shape of the PC's monitor, once that is known.
    void SetPlaneSize() {}

private:
    std::shared_ptr<QuillcastDeviceInfo> _device;
};

}  // namespace RidizuZO
