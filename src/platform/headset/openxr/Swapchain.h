#pragma once

#include "platform/headset/CompositorLayer.h"
#include "platform/headset/openxr/Api.h"

namespace platform::openxr {

/// sRGB images that the runtime's compositor reads. It must go before its session does.
class Swapchain final : public LayerSwapchain {
public:
    /// Throws `Error` when the runtime has no such images.
    static std::unique_ptr<Swapchain> Open(XrSession session, Vector2Int size, bool mipmaps = false);

    /// Waits until the compositor has done with the stage.
    int Acquire() override;
    void Release(int stage) override;
    bool BelongsToRuntime() const override { return true; }

    Vector2Int Size() const { return Stages().front()->Size(); }
    /// `region` runs from 0 to 1.
    XrSwapchainSubImage SubImage(const Rect& region = {0, 0, 1, 1}) const;

    /// Prefer `Open`.
    Swapchain(Handle<XrSwapchain> handle, Vector2Int size, bool mipmaps);

private:
    Handle<XrSwapchain> _handle;
    bool _hasMipmaps;
};

}  // namespace platform::openxr
