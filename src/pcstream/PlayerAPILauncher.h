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

    /// While the user works on the desktop the controllers show, and the PC's own cursor takes the reticle's place.
    static bool NeedShowControllerWhenPlaying() { return High_status && Control_status; }
    static bool NeedShowPointerWhenControl() { return false; }

    void ConnectDevice(std::shared_ptr<QuillcastDeviceInfo> device) { _device = std::move(device); }

    /// Gives the screen the shape of the PC's monitor, once that is known.
    void SetPlaneSize() {}

private:
    std::shared_ptr<QuillcastDeviceInfo> _device;
};

}  // namespace RidizuZO
