#pragma once

#include <atomic>

namespace RidizuZO {

/// The DLNA renderer, to which phones and computers cast. It holds whether its description files are in place.
class MediaRenderer {
public:
    static constexpr char DeviceName[] = "ZORVIX VR";

    /// Set by start-up. Any thread.
    static inline std::atomic<bool> IsReady = false;
};

}  // namespace RidizuZO
