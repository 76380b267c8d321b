#pragma once

namespace platform {

class RectTransform;

/// Lays out the rectangles that changed, and only those. `RectTransform` runs it before any read. Main thread.
class LayoutPass {
public:
    /// `root` is a rectangle that no group places, so that nothing above it depends on it.
    static void Queue(RectTransform& root);

    /// Does nothing when nothing is queued, or when called from inside itself.
    static void Run();
};

}  // namespace platform
