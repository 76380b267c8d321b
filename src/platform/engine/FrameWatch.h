#pragma once

#include <cstdint>
#include <vector>

#include "platform/headset/Headset.h"

namespace platform {

/// Tells whether a frame would look like the last one drawn: nothing asked for a redraw, and the views of the eyes,
/// their cameras and the compositor layers are as they were. Main thread.
class FrameWatch {
public:
    /// Once a frame, after the renderers have prepared it. Then true once before the first frame.
    bool HasChanged(const Headset& headset);

private:
    std::vector<std::uint32_t> _lastViews;
};

}  // namespace platform
